// Numbered states with enter, step and leave handlers.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvel/scene/StateMachine.h"

using QuorvelLib::StateMachine;

namespace {

// The handlers and initMachine add a line to calls, so that a test can compare their order as one
// list. State 11 has no leave handler.
class Flow : public StateMachine {
public:
    void registerStateSolvers() override {
        registerStateSolver(10, kPhaseEnter, &Flow::enter10);
        registerStateSolver(10, kPhaseStep, &Flow::step10);
        registerStateSolver(10, kPhaseLeave, &Flow::leave10);
        registerStateSolver(11, kPhaseEnter, &Flow::enter11);
        registerStateSolver(11, kPhaseStep, &Flow::step11);
    }
    void initMachine() override {
        calls.push_back("init");
        switchState(10);
    }
    void enter10() { calls.push_back("enter10"); }
    void step10() {
        calls.push_back("step10");
        if (advance) switchState(11);
    }
    void leave10() { calls.push_back("leave10"); }
    void enter11() {
        // Hundredths as a whole number keep float digits out of the compared text: 0.5 s gives
        // t=50.
        calls.push_back("enter11 t=" + std::to_string(static_cast<int>(getStateTime() * 100)));
    }
    void step11() { calls.push_back("step11"); }

    std::vector<std::string> calls;
    bool advance = false;
};

// State 65539 loses its 65536 and gives the key of state 3, so states that far apart would share
// handlers.
TEST(StateMachineTest, KeysCombineStateAndPhase) {
    EXPECT_EQ(StateMachine::solverKey(3, StateMachine::kPhaseStep), 818u);
    EXPECT_EQ(StateMachine::solverKey(3, StateMachine::kPhaseLeave), 868u);
    EXPECT_EQ(StateMachine::solverKey(0, StateMachine::kPhaseEnter), 0u);
    // The state counts as 16 bits.
    EXPECT_EQ(StateMachine::solverKey(65536 + 3, StateMachine::kPhaseStep), 818u);
}

TEST(StateMachineTest, FirstStepInitialisesOnceAndSkipsTheStartStatesEnter) {
    Flow flow;
    // Registers the handlers, runs initMachine and then the step handler, all in this one call,
    // and counts its 0.5 s.
    flow.doStep(0.5f);
    flow.doStep(0.5f);
    EXPECT_EQ(flow.calls, (std::vector<std::string>{"init", "step10", "step10"}));
    EXPECT_TRUE(flow.isInitialised());
    EXPECT_FLOAT_EQ(flow.getStateTime(), 1.0f);
}

TEST(StateMachineTest, ASwitchInsideAStepResetsTheStateTime) {
    Flow flow;
    flow.doStep(0.25f);
    flow.advance = true;
    // The 0.25 s is added before step10 runs, so enter11 still sees 0.5. step11 has to wait for
    // the next doStep.
    flow.doStep(0.25f);
    // The enter handler of 11 ran inside the switch, before the reset.
    EXPECT_EQ(flow.calls,
              (std::vector<std::string>{"init", "step10", "step10", "leave10", "enter11 t=50"}));
    EXPECT_EQ(flow.getState(), 11);
    EXPECT_FLOAT_EQ(flow.getStateTime(), 0.f);
    flow.doStep(0.1f);
    EXPECT_EQ(flow.calls.back(), "step11");
}

TEST(StateMachineTest, SwitchesOutsideAStepKeepCountingAndSameStateDoesNothing) {
    Flow flow;
    flow.initManual();
    flow.doStep(0.5f);
    // Outside a step nothing resets the time, so 11 goes on from the 0.5 s that 10 had reached.
    flow.switchState(11, false);
    EXPECT_FALSE(flow.getSwitchFlag());
    EXPECT_FLOAT_EQ(flow.getStateTime(), 0.5f);
    flow.calls.clear();
    // 11 is already current, so no handler runs and even the flag passed here is not taken over.
    flow.switchState(11, true);
    EXPECT_TRUE(flow.calls.empty());
    EXPECT_FALSE(flow.getSwitchFlag());
}

TEST(StateMachineTest, FirstSwitchFromNoStateRunsOnlyTheEnterHandler) {
    Flow flow;
    // Registering by hand leaves out initMachine, so no state is current and there is none to
    // leave.
    flow.registerStateSolvers();
    flow.switchState(10);
    EXPECT_EQ(flow.calls, (std::vector<std::string>{"enter10"}));
    // A state without handlers is entered silently.
    flow.switchState(99);
    EXPECT_EQ(flow.getState(), 99);
    EXPECT_EQ(flow.calls, (std::vector<std::string>{"enter10", "leave10"}));
}

}  // namespace
