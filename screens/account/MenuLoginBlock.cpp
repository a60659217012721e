#include "screens/account/MenuLoginBlock.h"

#include <cmath>
#include <string>

#include "core/base/ScreenHelpers.h"
#include "engine/Director.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuLoginBlock::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

void MenuLoginBlock::registerCallBackFuncs() { MenuCommon::registerCallBackFuncs(); }

void MenuLoginBlock::startTimer(float seconds) { remaining_ = std::fabs(seconds); }

void MenuLoginBlock::onUpdate(float dt) {
    // A pop waits for the end of the frame; the screen must not pop twice.
    if (popped_) return;
    if (auto* label = getControlByName<QuorvelLib::ZelkLabel>("time"))
        label->setString(std::to_string(static_cast<int>(remaining_)) + "s");
    remaining_ -= dt;
    if (remaining_ > 0.f) return;
    popped_ = true;
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
