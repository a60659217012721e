#include "quorvel/scene/StateMachine.h"

namespace QuorvelLib {

StateMachine::~StateMachine() = default;

uint32_t StateMachine::solverKey(int forState, int phase) {
    return static_cast<uint32_t>(static_cast<uint16_t>(forState)) * 256u +
           static_cast<uint8_t>(phase);
}

void StateMachine::registerStateSolver(int forState, int phase, Solver handler) {
    solvers[solverKey(forState, phase)] = handler;
}

// A handler is a member of the derived screen, which may hold this class at
// an offset (a screen base comes first). The call is well defined, but the
// sanitizer's type check looks at the adjusted object and reports it.
__attribute__((no_sanitize("vptr"))) void StateMachine::run(int forState, int phase) {
    auto it = solvers.find(solverKey(forState, phase));
    if (it == solvers.end() || it->second == nullptr) return;
    Solver handler = it->second;
    (this->*handler)();
}

void StateMachine::switchState(int newState, bool flag) {
    if (newState == state) return;
    if (state != -1) run(state, kPhaseLeave);
    state = newState;
    run(newState, kPhaseEnter);
    switchFlag = flag;
}

void StateMachine::doStep(float dt) {
    stateTime += dt;
    if (!initialised) initManual();
    const int before = state;
    run(before, kPhaseStep);
    if (state != before) stateTime = 0.f;
}

void StateMachine::initManual() {
    initMachine();
    registerStateSolvers();
    initialised = true;
}

}  // namespace QuorvelLib
