// The formation editor's work per user action: the line-up strength that
// every drop recomputes, and the automatic line-up, for squads of 200 and 500
// cards with a factor and a Lua passive skill each, beside a squad of just
// the eleven placed cards. A drop should stay well under 2 ms.
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include "core/state/GlobalData.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "quorvel/scene/LayoutLoader.h"
#include "screens/squad/MenuFormation.h"
#include "support/TempDir.h"

namespace ks = kickvale::structs;

namespace {

const int16_t kCodes[] = {10, 20, 30, 31, 40, 80, 60, 61, 100, 150, 151};
constexpr int16_t kFactorSkill = 1;
constexpr int16_t kLuaSkill = 2;

ks::Skill skill(int16_t id) {
    ks::Skill s;
    s.__set_Id(id);
    s.__set_Level(1);
    return s;
}

// A squad of n cards, all suited everywhere, with the first eleven placed.
void prepare(int n) {
    static testsupport::TempDir dir;
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir.path());
    QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    ks::SkillSystem skills;
    ks::PassiveSkillInfo factor;
    factor.__set_ID(kFactorSkill);
    factor.__set_EffectScript("a:1,c:0.5");
    factor.__set_EffectValus({10, 20, 30});
    skills.PassiveSkills[kFactorSkill] = factor;
    ks::PassiveSkillInfo lua;
    lua.__set_ID(kLuaSkill);
    lua.__set_EffectScript("Attack = Attack * 1.1");
    lua.__set_EffectValus({0});
    lua.__set_IsLua(true);
    skills.PassiveSkills[kLuaSkill] = lua;
    data->setSkillSystem(skills);

    ks::FormationSystem system;
    ks::DefaultFormation layout;
    layout.__set_UID(1);
    layout.__set_Name("4-4-2");
    for (int16_t code : kCodes) {
        layout.FormPoses.push_back(code);
        layout.Pos2Weights[code] = ks::PosExtraWeights();
    }
    system.Id2DefaultFormations[1] = layout;
    data->setFormationSystem(system);

    ks::Userteam team;
    for (int id = 1; id <= n; ++id) {
        ks::Player p;
        p.__set_PlayerId(id);
        p.__set_UniqueID(id);
        p.__set_Attack(40 + id % 50);
        p.__set_Defence(30 + id % 40);
        p.__set_Control(50 + id % 30);
        p.__set_GKAbility(20 + id % 60);
        p.__set_Rank(1 + id % 5);
        p.__set_Level(id % 60);
        p.__set_GK(1);
        p.__set_DL(1);
        p.__set_DC(1);
        p.__set_DR(1);
        p.__set_ML(1);
        p.__set_MC(1);
        p.__set_MR(1);
        p.__set_ST(1);
        p.PassiveSkills = {skill(kFactorSkill), skill(kLuaSkill)};
        team.Players[id] = p;
    }
    ks::TeamFormation formation;
    formation.__set_FormationId(1);
    for (int i = 0; i < 11; ++i) formation.TeamPositions.position2players[kCodes[i]] = i + 1;
    formation.__set_Captain(1);
    team.Formations[1] = formation;
    team.__set_CurrentFormationId(1);
    data->setUserTeam(team);
}

void BM_StrengthPerDrop(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)));
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    ks::TeamFormation formation = data->getUserTeam().Formations[1];
    auto& positions = formation.TeamPositions.position2players;
    for (auto _ : state) {
        // A drop swaps two positions and shows the strength again.
        std::swap(positions[60], positions[61]);
        benchmark::DoNotOptimize(data->getTeamStrength(data->getUserTeam(), formation));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrengthPerDrop)->Arg(11)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_AutoSetFormation(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)));
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    engine::AutoreleasePool pool;
    // Without a pitch layout the editor has no docks: only the choice is measured.
    ferv::MenuFormation* editor = ferv::MenuFormation::create();
    if (editor == nullptr) {
        state.SkipWithError("the editor could not be created");
        return;
    }
    editor->retain();
    for (auto _ : state) {
        ks::TeamFormation formation = data->getUserTeam().Formations[1];
        editor->autoSetFormation(data->getUserTeam(), formation, true);
        benchmark::DoNotOptimize(formation.Captain);
    }
    editor->release();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AutoSetFormation)->Arg(11)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
