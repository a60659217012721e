/*
 * Gives a script state the library's own setup first and the game's functions from
 * scriptFunctions() second, and hands the engine one instance, made on first use, to do so.
 */
#include "match/PeScriptEngineInitor.h"

#include "match/ScriptFunctions.h"

namespace ferv {

void PeScriptEngineInitor::extraInit(QuorvelLib::ScriptState* state) {
    if (state == nullptr) return;
    QuorvelLib::ScriptEngineInitor::extraInit(state);
    for (const ScriptFunctionEntry& entry : scriptFunctions())
        state->registerFunction(entry.name, entry.function);
}

PeScriptEngineInitor* PeScriptEngineInitor::shared() {
    static PeScriptEngineInitor* initor = new PeScriptEngineInitor();
    return initor;
}

void PeScriptEngineInitor::install() { QuorvelLib::ScriptEngine::setInitor(shared()); }

}  // namespace ferv
