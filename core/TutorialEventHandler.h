// The game's tutorial delegate: what the game does when tutorial steps
// switch, show text, load their pointer layout and finish. Installed by the
// intro screen on the first start of the process.
#pragma once

#include <string>

#include "quorvel/controls/ZelkTutorialDelegate.h"

namespace ferv {

class TutorialEventHandler : public QuorvelLib::ZelkTutorialDelegate {
public:
    // The delegate of the program, made on first use and never freed.
    static TutorialEventHandler* sharedTutorialEventHandler();

    void onSwitchStep(int previousStep, int newStep) override;
    std::string onFormatString(const std::string& text) override;
    void onInitCCB(QuorvelLib::Actor* actor) override;
    void onFinish() override;
};

}  // namespace ferv
