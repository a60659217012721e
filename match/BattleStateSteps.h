// The state machine of a match scene that holds it beside its scene base:
// every state's step is registered as one entry, which hands the state to
// the scene, so no handler of the scene is called through a member pointer
// converted across the two bases.
#pragma once

#include "quorvel/scene/StateMachine.h"

namespace ferv {

class BattleStateSteps : public QuorvelLib::StateMachine {
protected:
    void stepCurrentState() { stepState(getState()); }
    virtual void stepState(int state) = 0;
};

}  // namespace ferv
