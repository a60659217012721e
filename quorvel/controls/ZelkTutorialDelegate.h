#pragma once
// What the game does when tutorial steps switch, show text, load their
// pointer layout and finish.
#include <string>

#include "engine/Ref.h"

namespace QuorvelLib {

class Actor;

class ZelkTutorialDelegate : public engine::Ref {
public:
    virtual void onSwitchStep(int previousStep, int newStep) = 0;
    virtual std::string onFormatString(const std::string& text) = 0;
    virtual void onInitCCB(Actor* actor) = 0;
    virtual void onFinish() = 0;
};

}  // namespace QuorvelLib
