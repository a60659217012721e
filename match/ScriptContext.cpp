#include "match/ScriptContext.h"

namespace ferv {

namespace {

APlayer* s_workingPlayer = nullptr;

}  // namespace

void setWorkingPlayer(APlayer* player) { s_workingPlayer = player; }

APlayer* getWorkingPlayer() { return s_workingPlayer; }

}  // namespace ferv
