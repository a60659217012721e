// Enter, step and leave handlers per numbered state, for screens whose work
// is a sequence of steps. The screen calls doStep(dt) from its onUpdate and
// the handlers switch the state.
#pragma once

#include <cstdint>
#include <map>

namespace QuorvelLib {

class StateMachine {
public:
    static constexpr uint8_t kPhaseEnter = 0;
    static constexpr uint8_t kPhaseStep = 50;
    static constexpr uint8_t kPhaseLeave = 100;

    // A handler is a member function of the derived class without arguments.
    using Solver = void (StateMachine::*)();

    StateMachine() = default;
    virtual ~StateMachine();
    // The derived class registers its handlers here.
    virtual void registerStateSolvers() = 0;
    // The derived class sets its starting state here. It runs before the
    // handlers are registered, so the starting state's enter handler never runs.
    virtual void initMachine() = 0;

    // state taken as 16 bits, phase as 8: state * 256 + phase.
    static uint32_t solverKey(int state, int phase);

    void registerStateSolver(int state, int phase, Solver handler);
    template <class T>
    void registerStateSolver(int stateId, int phase, void (T::*handler)()) {
        registerStateSolver(stateId, phase, static_cast<Solver>(handler));
    }
    void switchState(int newState, bool flag = true);
    void doStep(float dt);
    void initManual();

    int getState() const { return state; }
    float getStateTime() const { return stateTime; }
    bool getSwitchFlag() const { return switchFlag; }
    bool isInitialised() const { return initialised; }
    const std::map<uint32_t, Solver>& getSolvers() const { return solvers; }

protected:
    std::map<uint32_t, Solver> solvers;
    float stateTime = 0.f;
    bool initialised = false;
    int state = -1;
    bool switchFlag = true;

private:
    void run(int forState, int phase);
};

}  // namespace QuorvelLib
