// The squad strength of a full side: eleven players with two passive skills
// each and a captain with two lead skills, so 44 skill effects per call.
// With Lua effects each one is a script run; the same squad with factor
// lists ("a:1,c:0.5") is the baseline.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "core/state/GlobalData.h"

namespace ks = kickvale::structs;

namespace {

constexpr int16_t kCodes[11] = {10, 20, 30, 40, 60, 80, 90, 100, 140, 150, 160};

struct Squad {
    ks::Userteam team;
    ks::TeamFormation formation;
};

// Skills 1 to 4 are defined, as Lua or as factor lists.
void defineSkills(ferv::GlobalData& data, bool lua) {
    const char* scripts[4] = {
        "Attack = Attack * (100 + $v) / 100", "Control = Control + $v; Keep = Keep + $v",
        "Defence = Defence * 1.05", "Attack = Attack + $v; Control = Control + $v"};
    const char* factors[4] = {"a:1", "c:1,k:0.5", "d:0.5", "a:0.2,c:0.2"};
    for (int16_t id = 1; id <= 4; ++id) {
        ks::PassiveSkillInfo& info = data.getSkillSystem().PassiveSkills[id];
        info.ID = id;
        info.IsLua = lua;
        info.EffectScript = lua ? scripts[id - 1] : factors[id - 1];
        info.EffectValus = {5, 10, 15, 20};
    }
}

Squad fullSide() {
    Squad s;
    for (int i = 0; i < 11; ++i) {
        ks::Player p;
        p.PlayerId = 100 + i;
        p.Level = static_cast<int16_t>(10 + i);
        p.Rank = i % 5;
        p.AttackBase = 40 + i;
        p.ControlBase = 45 + i;
        p.DefenceBase = 50 - i;
        p.GKAbilityBase = i == 0 ? 70 : 10;
        p.GK = i == 0;
        p.DC = p.DL = p.DR = p.MC = p.ML = p.MR = p.ST = p.LFR = p.RFR = 1;
        for (int16_t id : {1, 2}) {
            ks::Skill skill;
            skill.Id = id;
            skill.Level = static_cast<int8_t>(i % 4);
            p.PassiveSkills.push_back(skill);
        }
        s.team.Players[p.PlayerId] = p;
        s.formation.TeamPositions.position2players[kCodes[i]] = p.PlayerId;
    }
    ks::Player& captain = s.team.Players[108];
    for (int16_t id : {3, 4}) {
        ks::Skill skill;
        skill.Id = id;
        skill.Level = 2;
        captain.LeadSkills.push_back(skill);
    }
    s.formation.Captain = 108;
    return s;
}

void run(benchmark::State& state, bool lua) {
    ferv::GlobalData data;
    defineSkills(data, lua);
    Squad squad = fullSide();
    for (auto _ : state) {
        int strength = data.getTeamStrength(squad.team, squad.formation);
        benchmark::DoNotOptimize(strength);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TeamStrengthLuaSkills(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_TeamStrengthLuaSkills)->Unit(benchmark::kMicrosecond);

void BM_TeamStrengthFactorListSkills(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_TeamStrengthFactorListSkills)->Unit(benchmark::kMicrosecond);

}  // namespace
