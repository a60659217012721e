// The skills, level-up, form and stimulant screens against the game world:
// a card with five skills, a tiny skill catalogue read from a "skills.dat"
// data file, the texts these screens show as "T<id>" (with their numbers
// where they take some), and readers of labels, visibility and timelines.
#pragma once

#include <memory>
#include <string>

#include "core/state/GlobalData.h"
#include "engine/TimelineManager.h"
#include "idl/records/Thriftserialize.h"
#include "quorvel/base/AnimationPlayer.h"
#include "skillSystem_types.h"
#include "tests/core/ScreenBaseFixture.h"
#include "tools/testserver/SkillServices.h"

namespace squadtest {

namespace ks = kickvale::structs;

// The card is filed under this id in the client's squad and in the server's state, and the reset
// request names it.
constexpr int32_t kCardId = 7;
// Skill ids of the catalogue.
constexpr int16_t kPassive = 1;
constexpr int16_t kActiveA = 2;
constexpr int16_t kActiveB = 3;
constexpr int16_t kLead = 4;
constexpr int16_t kLegend = 5;
// Present in the catalogue, so that its name can be shown, but in no slot of baseCard().
constexpr int16_t kRedrawn = 9;

// The level counts from 0, so 2 is shown as "Lv.3". The generated setters also mark optional
// fields as set, which a plain assignment would not do, and unmarked optional fields are left out
// when a record is written.
inline ks::Skill skill(int16_t id, int8_t level) {
    ks::Skill s;
    s.__set_Id(id);
    s.__set_Level(level);
    return s;
}

inline ks::skillLevelCostItem price(int32_t coins, int32_t drugs) {
    ks::skillLevelCostItem item;
    item.__set_SoftMoney(coins);
    item.__set_SkillDrug(drugs);
    return item;
}

// Prepares a complete client state next to the test server's. Most of it lives in the one shared
// GlobalData, so it is reset both before and after each test to keep tests from seeing each
// other's values.
class SkillScreensFixture : public screenbase::ScreenBaseFixture {
protected:
    void SetUp() override {
        ScreenBaseFixture::SetUp();
        // The skill services answer calls on the world, so the base class has to set that up
        // first.
        services = std::make_unique<testserver::SkillServices>(world);
        addTexts();
        // Must come before the catalogue, the unlock ranks and the card, because it replaces the
        // objects that hold them with empty ones.
        resetSquadState();
        loadCatalogue();
        ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
        // Slots 0 to 4 open at ranks 1, 2, 2, 4 and 5.
        data->getGlobalVals().__set_SkillRankDic({{0, 1}, {1, 2}, {2, 2}, {3, 4}, {4, 5}});
        putCard(baseCard());
    }
    void TearDown() override {
        // Outstanding work ends first, so that a late reply cannot write into the state that has
        // just been reset.
        drain();
        resetSquadState();
        ScreenBaseFixture::TearDown();
    }

    // Each text names its own id, so a test can tell which one a screen chose without depending on
    // real wording.
    static void addTexts() {
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        for (int id : {110, 347, 348, 355, 356, 357, 358, 487, 490})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        // The two numbers are filled in order, price and then lockers: 20 diamonds and 2 lockers
        // give "T488 20 2".
        texts.m_id2String[488].m_langString = {"T488 %d %d"};
        texts.m_id2String[489].m_langString = {"T489 %d"};
        texts.m_id2String[1474].m_langString = {"T1474 %d %d"};
        texts.m_id2String[1475].m_langString = {"T1475 %d %d"};
        texts.m_id2String[1476].m_langString = {"T1476 %d"};
    }
    // The user's squad is not among the things reset. putCard() replaces card 7 in it, but a test
    // that needs an otherwise empty squad has to clear it itself.
    static void resetSquadState() {
        ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
        data->setGlobalVals(ks::structGlobalVals());
        data->setCurPlayer(ks::Player());
        data->setSkillSystem(ks::SkillSystem());
        data->setPlayerStates(ferv::GlobalData::PlayerStateMap());
    }

    // The catalogue, read from its data file as the game reads it.
    void loadCatalogue() {
        ks::SkillSystem skills;
        // Creates the entry through the map's [] and fills it in place, so calling it again with
        // the same id would overwrite the skill.
        auto passive = [&skills](int16_t id, const char* name, const char* text,
                                 const char* params) {
            ks::PassiveSkillInfo& info = skills.PassiveSkills[id];
            info.__set_ID(id);
            info.__set_Name(name);
            info.__set_Description(text);
            info.__set_EffectScript(params);
            // Eleven values cover more than the level indexes 0 to 9 that the tests use.
            info.__set_EffectValus({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
            info.__set_Rank(2);
        };
        passive(kPassive, "Power", "attack $a%|control $c|speed $d", "a:10,c:2,d:1");
        // Lead and legend skills are kept in the same map as the passive ones; only the active
        // skills have a map of their own.
        passive(kLead, "Captain", "lead $a", "a:1");
        passive(kLegend, "Legend", "legend $a", "a:1");
        passive(kRedrawn, "Fresh", "fresh $a", "a:1");
        for (int16_t id : {kActiveA, kActiveB}) {
            ks::ActiveSkillInfo& info = skills.ActiveSkills[id];
            info.__set_ID(id);
            info.__set_Name(id == kActiveA ? "Strike" : "Dash");
            info.__set_Description("power $a|chance $p");
            info.__set_EffectScript("a:2");
            info.__set_EffectValus({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
            // Only active skills carry this second row of values, next to the $p in their text. It
            // starts at 0, unlike the effect values.
            info.__set_ProbabilityValues({0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
            info.__set_Rank(3);
        }
        int length = 0;
        auto bytes = Thriftserialize::serialize(&skills, &length);
        // The record is binary and may contain zero bytes, so the string is built from the pointer
        // and the length; from the pointer alone it would end at the first zero.
        const std::string path = resources.write(
            "skills.dat",
            std::string(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(length)));
        ferv::GlobalData::sharedGlobalData()->loadSkillSystem(path.c_str());
    }

    // Rank 5 of 6: every slot open. Slot 1 at level index 2.
    static ks::Player baseCard() {
        ks::Player player;
        player.__set_PlayerId(kCardId);
        player.__set_Name("Striker");
        player.__set_Rank(5);
        player.__set_RankMax(6);
        player.__set_PassiveSkills({skill(kPassive, 0)});
        player.__set_MaxPassiveSkills({skill(kPassive, 0)});
        player.__set_ActiveSkills({skill(kActiveA, 2), skill(kActiveB, 0)});
        player.__set_MaxActiveSkills({skill(kActiveA, 2), skill(kActiveB, 0)});
        player.__set_LeadSkills({skill(kLead, 0)});
        player.__set_MaxLeadSkills({skill(kLead, 0)});
        player.__set_LegendSkills({skill(kLegend, 0)});
        player.__set_MaxLegendSkills({skill(kLegend, 0)});
        return player;
    }
    // The card in the user's team on both sides and as the current player.
    void putCard(const ks::Player& player) {
        ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
        data->getUserTeam().Players[player.PlayerId] = player;
        data->setCurPlayer(player);
        world.edit(
            [player](testserver::WorldState& s) { s.team.Players[player.PlayerId] = player; });
    }
    static ks::Player& current() { return ferv::GlobalData::sharedGlobalData()->getCurPlayer(); }
    // at() throws when the card is gone, where [] would add an empty one and hide the loss.
    static ks::Player& teamCard() {
        return ferv::GlobalData::sharedGlobalData()->getUserTeam().Players.at(kCardId);
    }
    static ks::structGlobalVals& globals() {
        return ferv::GlobalData::sharedGlobalData()->getGlobalVals();
    }

    // A control that does not exist counts as not visible, the same as a hidden one.
    template <class Container>
    static bool visible(Container* container, const std::string& name) {
        engine::Node* node = container->getControlByName(name);
        return node != nullptr && node->isVisible();
    }
    static std::string timelineOf(QuorvelLib::AnimationPlayer* player) {
        engine::TimelineManager* manager = player ? player->getAnimationManager() : nullptr;
        return manager ? manager->getRunningSequenceName() : "<none>";
    }
    // Taps the named control of the container; false when it is missing.
    template <class Container>
    bool press(Container* container, const std::string& name) {
        engine::Node* node = container->getControlByName(name);
        if (node == nullptr) return false;
        taps.tapNode(node);
        // A button answers a moment after the finger is lifted.
        frames.step(6);
        return true;
    }

    // Declared in the derived class, so it is destroyed before the base class's world, which it
    // was built on.
    std::unique_ptr<testserver::SkillServices> services;
};

}  // namespace squadtest
