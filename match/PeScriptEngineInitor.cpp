#include "match/PeScriptEngineInitor.h"

namespace ferv {

PeScriptEngineInitor* PeScriptEngineInitor::sharedPeScriptEngineInitor() {
    static PeScriptEngineInitor* const instance = new PeScriptEngineInitor();
    return instance;
}

void PeScriptEngineInitor::extraInit(QuorvelLib::ScriptState* state) {
    QuorvelLib::ScriptEngineInitor::extraInit(state);
}

}  // namespace ferv
