// The in-match objects, skill texts and card faces read the program's one
// client state. This fixture runs each test over a fresh engine with the
// parts of that state the tests fill saved and put back afterwards, and
// builds the skill catalogue most tests share from the records.
#pragma once

#include <string>
#include <vector>

#include "core/state/GlobalData.h"
#include "engine/Random.h"
#include "match/ScriptContext.h"
#include "quorvel/scene/LayoutLoader.h"
#include "support/EngineFixture.h"

namespace matchtest {

namespace ks = kickvale::structs;

// Skill ids of the shared catalogue.
constexpr int16_t kFactorPassive = 1;  // "a:1,c:0.5" over 10, 20, 30
constexpr int16_t kLuaPassive = 2;     // Attack = Attack * 1.1
constexpr int16_t kPassLong = 200;     // active, KeyString "pass,long", normal
constexpr int16_t kPassShort = 201;    // active, KeyString "pass,short", normal
constexpr int16_t kSpecialLong = 202;  // active, KeyString "long", special

inline ks::Skill skill(int16_t id, int8_t level = 0) {
    ks::Skill s;
    s.Id = id;
    s.Level = level;
    return s;
}

inline ks::PassiveSkillInfo passive(int16_t id, const std::string& script,
                                    std::vector<double> values, bool isLua = false,
                                    bool isAbs = false) {
    ks::PassiveSkillInfo info;
    info.ID = id;
    info.EffectScript = script;
    info.EffectValus = std::move(values);
    info.IsLua = isLua;
    info.IsAbs = isAbs;
    return info;
}

inline ks::ActiveSkillInfo active(int16_t id, const std::string& keys,
                                  ks::SkillType::type type = ks::SkillType::TP_NORMAL) {
    ks::ActiveSkillInfo info;
    info.ID = id;
    info.Name = "skill " + std::to_string(id);
    info.KeyString = keys;
    info.SType = type;
    info.EffectValus = {1};
    return info;
}

inline ks::SkillSystem sharedCatalogue() {
    ks::SkillSystem skills;
    skills.PassiveSkills[kFactorPassive] = passive(kFactorPassive, "a:1,c:0.5", {10, 20, 30});
    skills.PassiveSkills[kLuaPassive] = passive(kLuaPassive, "Attack = Attack * 1.1", {0}, true);
    skills.ActiveSkills[kPassLong] = active(kPassLong, "pass,long");
    skills.ActiveSkills[kPassShort] = active(kPassShort, "pass,short");
    skills.ActiveSkills[kSpecialLong] = active(kSpecialLong, "long", ks::SkillType::TP_SPECIAL);
    return skills;
}

class SharedStateFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
        ferv::GlobalData* data = state();
        savedSkills_ = data->getSkillSystem();
        savedValues_ = data->getGlobalVals();
        savedPlayers_ = data->getPlayersDic();
        savedTeam_ = data->getUserTeam();
        savedTactics_ = data->getTacticsSystem();
        savedFormations_ = data->getFormationSystem();
        data->setSkillSystem(sharedCatalogue());
        engine::Random::seed(2024);
    }
    void TearDown() override {
        ferv::GlobalData* data = state();
        data->setSkillSystem(savedSkills_);
        data->setGlobalVals(savedValues_);
        data->setPlayersDic(savedPlayers_);
        data->setUserTeam(savedTeam_);
        data->setTacticsSystem(savedTactics_);
        data->setFormationSystem(savedFormations_);
        ferv::setWorkingPlayer(nullptr);
        ferv::setWorkingOppoPlayer(nullptr);
        ferv::setWorkingActiveSkill(nullptr);
        ferv::setActiveSkillFilter("");
        EngineFixture::TearDown();
    }

    static ferv::GlobalData* state() { return ferv::GlobalData::sharedGlobalData(); }

private:
    ks::SkillSystem savedSkills_;
    ks::structGlobalVals savedValues_;
    ferv::GlobalData::PlayerMap savedPlayers_;
    ks::Userteam savedTeam_;
    ks::TacticsSystem savedTactics_;
    ks::FormationSystem savedFormations_;
};

}  // namespace matchtest
