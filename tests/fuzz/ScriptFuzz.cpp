// Script text as the engine runs it from server data and packs: typed inputs
// and outputs, twice on the same engine (the second run finds what the first
// left), then a probe run that needs every built-in the way the sandbox
// opened it.
//
// Besides a crash, a hang or a sanitizer report it fails when a run takes
// more memory than a state's cap allows, or when a script has broken the
// built-ins, the string metatable or the globals table for the scripts after
// it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "quorvel/script/ScriptEngine.h"

using QuorvelLib::ScriptEngine;
using QuorvelLib::ScriptState;
using QuorvelLib::ScriptValueMap;
using QuorvelLib::Variant;

namespace {

const char* const kProbe =
    "probe = (string.find('abc', 'b') == 2 and ('x'):rep(2) == 'xx' and tostring(1) == '1' and "
    "type(print) == 'function' and type(pcall) == 'function' and math.floor(1.5) == 1 and "
    "table.concat({1, 2}, ',') == '1,2' and getmetatable('') == false and "
    "getmetatable(_G) == nil and _G == getfenv(0) and SKEY(0) == true and newproxy == nil) "
    "and 1 or 0";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Errors are what the fuzzer provokes; they need not be printed.
    ScriptEngine::setLogHandler([](const std::string&) {});
    QuorvelLib::setScriptKey(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), size);
    ScriptEngine engine;
    engine.initSharedState();
    for (int run = 0; run < 2; ++run) {
        ScriptValueMap input{{"a", Variant::create(3)},
                             {"b", Variant::create(0.5f)},
                             {"c", Variant::create("text")},
                             {"d", Variant::create(true)}};
        ScriptValueMap output{{"result", Variant::create(0)},
                              {"f", Variant::create(0.f)},
                              {"text", Variant::create("")},
                              {"flag", Variant::create(false)}};
        // The state's cap, the source, and the engine's own values.
        fuzz::MemoryWatch watch(
            "script engine",
            ScriptState::kMemoryLimit + 4 * static_cast<uint64_t>(size) + 2 * 1024 * 1024);
        engine.excute(source.c_str(), &input, &output);
    }
    ScriptValueMap probe{{"probe", Variant::create(0)}};
    engine.excute(kProbe, nullptr, &probe);
    if (probe["probe"]->getIntValue() != 1 || engine.getDepth() != 0) {
        std::fprintf(stderr, "script engine: a script broke the built-ins for the next one\n");
        std::abort();
    }
    return 0;
}
