// The game's script engine initor: every Lua state the engine makes gets the
// library's own functions and then the game's (ScriptFunctions.h), so the
// chunks of match rounds, skills, tactics, tutorials and achievements reach
// the client only through them. The intro screen installs it before the
// first script runs.
#pragma once

#include "quorvel/script/ScriptEngine.h"

namespace ferv {

class PeScriptEngineInitor : public QuorvelLib::ScriptEngineInitor {
public:
    void extraInit(QuorvelLib::ScriptState* state) override;

    // Makes one initor, kept for the life of the process, the shared
    // engine's, and registers the functions on all its states.
    static void install();
    static PeScriptEngineInitor* shared();
};

}  // namespace ferv
