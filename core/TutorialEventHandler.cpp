/*
 * Provides the one tutorial delegate of the process. Its hooks leave the tutorial as it is: text
 * comes back unchanged and the others do nothing.
 */
#include "core/TutorialEventHandler.h"

namespace ferv {

TutorialEventHandler* TutorialEventHandler::sharedTutorialEventHandler() {
    static TutorialEventHandler* const instance = new TutorialEventHandler();
    return instance;
}

void TutorialEventHandler::onSwitchStep(int, int) {}

std::string TutorialEventHandler::onFormatString(const std::string& text) { return text; }

void TutorialEventHandler::onInitCCB(QuorvelLib::Actor*) {}

void TutorialEventHandler::onFinish() {}

}  // namespace ferv
