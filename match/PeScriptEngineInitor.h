// The game's script initialiser: the native functions the game's scripts
// may call, on top of the library's own. Installed by the intro screen on
// the first start of the process.
#pragma once

#include "quorvel/script/ScriptEngine.h"

namespace ferv {

class PeScriptEngineInitor : public QuorvelLib::ScriptEngineInitor {
public:
    // The initialiser of the program, made on first use and never freed.
    static PeScriptEngineInitor* sharedPeScriptEngineInitor();

    void extraInit(QuorvelLib::ScriptState* state) override;
};

}  // namespace ferv
