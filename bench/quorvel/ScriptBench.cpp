// One script run with three inputs and one output, on the first state and
// nested five levels deep, next to the bare compile-and-call sequence and
// the raw C API doing the same with the same value maps.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "quorvel/script/ScriptEngine.h"

namespace {

using QuorvelLib::ScriptEngine;
using QuorvelLib::ScriptValueMap;
using QuorvelLib::Variant;

const char* const kScript = "result = a * b + c";

benchmark::State* g_state = nullptr;
int g_targetDepth = 1;

void runMeasuredLoop() {
    ScriptEngine* engine = ScriptEngine::sharedScriptEngine();
    ScriptValueMap input{
        {"a", Variant::create(3)}, {"b", Variant::create(2.5f)}, {"c", Variant::create(7)}};
    ScriptValueMap output{{"result", Variant::create(0)}};
    for (auto _ : *g_state) {
        engine->excute(kScript, &input, &output);
        benchmark::DoNotOptimize(output["result"]->getIntValue());
    }
}

// Descends one nesting level per call until the measured run would sit at
// the target depth, then measures there.
int descend(lua_State*) {
    ScriptEngine* engine = ScriptEngine::sharedScriptEngine();
    if (engine->getDepth() + 1 >= g_targetDepth) {
        runMeasuredLoop();
    } else {
        engine->excute("benchDescend()", nullptr, nullptr);
    }
    return 0;
}

class BenchInitor : public QuorvelLib::ScriptEngineInitor {
public:
    void extraInit(QuorvelLib::ScriptState* state) override {
        ScriptEngineInitor::extraInit(state);
        state->registerFunction("benchDescend", descend);
    }
};

void BM_ExcuteAtDepth(benchmark::State& state) {
    static BenchInitor initor;
    ScriptEngine::setInitor(&initor);
    g_state = &state;
    g_targetDepth = static_cast<int>(state.range(0));
    if (g_targetDepth <= 1) {
        runMeasuredLoop();
    } else {
        ScriptEngine::sharedScriptEngine()->excute("benchDescend()", nullptr, nullptr);
    }
    g_state = nullptr;
}
BENCHMARK(BM_ExcuteAtDepth)->Arg(1)->Arg(5);

void BM_RawLoadBufferAndPcall(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    for (auto _ : state) {
        lua_pushinteger(L, 3);
        lua_setglobal(L, "a");
        lua_pushnumber(L, 2.5);
        lua_setglobal(L, "b");
        lua_pushinteger(L, 7);
        lua_setglobal(L, "c");
        if (luaL_loadbuffer(L, kScript, 18, kScript) == 0) lua_pcall(L, 0, LUA_MULTRET, 0);
        lua_settop(L, 0);
        lua_getglobal(L, "result");
        benchmark::DoNotOptimize(lua_tointeger(L, -1));
        lua_pop(L, 1);
    }
    lua_close(L);
}
BENCHMARK(BM_RawLoadBufferAndPcall);

// The raw C API doing what one engine run does: the same three inputs taken
// from the same value map, the chunk compiled and called, the one output
// read back into its map.
void BM_BareLuaLoadAndCall(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    ScriptValueMap input{
        {"a", Variant::create(3)}, {"b", Variant::create(2.5f)}, {"c", Variant::create(7)}};
    ScriptValueMap output{{"result", Variant::create(0)}};
    for (auto _ : state) {
        for (const auto& entry : input) {
            const Variant* value = entry.second.get();
            if (value->getType() == Variant::TYPE_INT) {
                lua_pushinteger(L, value->getIntValue());
            } else {
                lua_pushnumber(L, value->getFloatValue());
            }
            lua_setglobal(L, entry.first.c_str());
        }
        if (luaL_loadbuffer(L, kScript, 18, kScript) == 0) lua_pcall(L, 0, LUA_MULTRET, 0);
        lua_settop(L, 0);
        for (auto& entry : output) {
            lua_getglobal(L, entry.first.c_str());
            entry.second = Variant::create(static_cast<int>(lua_tonumber(L, -1)));
            lua_pop(L, 1);
        }
        benchmark::DoNotOptimize(output["result"]->getIntValue());
    }
    lua_close(L);
}
BENCHMARK(BM_BareLuaLoadAndCall);

}  // namespace
