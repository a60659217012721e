// One passive skill applied to four stats, as the squad strength does it 44
// times per call: as a factor list ("a:1,c:0.5"), and as a Lua effect run
// through the shared script engine with its four typed inputs and outputs.
// The baseline is a bare luaL_loadbuffer and lua_pcall of the same chunk on
// a plain Lua state, which is what the engine adds its globals and checks
// to.
#include <string>

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "match/PassiveSkillEffect.h"

namespace ks = kickvale::structs;

namespace {

constexpr const char* kLuaEffect = "Attack = Attack * (100 + $v) / 100; Keep = Keep + $v";
// The chunk as the effect runs it, "$v" written out.
constexpr const char* kLuaChunk =
    "Attack = Attack * (100 + 20.000000 ) / 100; Keep = Keep + 20.000000 ";

ks::PassiveSkillInfo skill(bool lua) {
    ks::PassiveSkillInfo info;
    info.ID = 1;
    info.IsLua = lua;
    info.EffectScript = lua ? kLuaEffect : "a:1,c:0.5";
    info.EffectValus = {10, 20, 30};
    return info;
}

void run(benchmark::State& state, bool lua) {
    const ks::PassiveSkillInfo info = skill(lua);
    for (auto _ : state) {
        double attack = 1000, defence = 900, control = 800, keep = 700;
        ferv::calcPassiveSkillEffect(&attack, &defence, &control, &keep, info, 1);
        benchmark::DoNotOptimize(attack);
        benchmark::DoNotOptimize(keep);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PassiveSkillFactorList(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_PassiveSkillFactorList);

void BM_PassiveSkillLua(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_PassiveSkillLua);

void BM_BareLuaLoadAndCall(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    lua_pushnumber(L, 1000);
    lua_setglobal(L, "Attack");
    lua_pushnumber(L, 700);
    lua_setglobal(L, "Keep");
    const std::string chunk = kLuaChunk;
    for (auto _ : state) {
        if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "effect") != 0 ||
            lua_pcall(L, 0, 0, 0) != 0) {
            state.SkipWithError("the chunk did not run");
            break;
        }
    }
    lua_close(L);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareLuaLoadAndCall);

}  // namespace
