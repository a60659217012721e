// The formation editor and the catalogue against the game world: two
// formation templates whose names match the packaged pitch's timelines, a
// team of eleven cards placed in the first one plus a few on the bench, and
// the texts the two screens show as "T<id>". The client state they touch is
// put back after each test.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/state/GlobalData.h"
#include "engine/Random.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/util/TextManager.h"
#include "screens/squad/MenuFormation.h"
#include "support/GameWorldFixture.h"
#include "tools/testserver/FormationServices.h"

namespace squadtest {

namespace ks = kickvale::structs;

// Position codes of the two templates, in their template order.
inline const std::vector<int16_t> kFourFourTwo = {10, 20, 30, 31, 40, 80, 60, 61, 100, 150, 151};
inline const std::vector<int16_t> kFourThreeThree = {10, 20, 30, 31, 40, 60, 61, 90, 140, 150, 160};
inline const std::vector<int16_t> kAllCodes = {10,  20,  30,  31,  32,  40,  50,  60,  61,
                                               62,  70,  80,  90,  91,  92,  100, 110, 120,
                                               121, 122, 130, 140, 150, 151, 152, 160};

// A card suited to the given suitability fields ("GK", "DC", ...).
inline ks::Player card(int32_t playerId, std::initializer_list<const char*> fits,
                       double attack = 50, double defence = 50, double control = 50,
                       double keeper = 50) {
    ks::Player p;
    p.__set_PlayerId(playerId);
    p.__set_UniqueID(1000 + playerId);
    p.__set_Name("P" + std::to_string(playerId));
    p.__set_Attack(attack);
    p.__set_Defence(defence);
    p.__set_Control(control);
    p.__set_GKAbility(keeper);
    p.__set_Rank(1);
    p.__set_Level(1);
    for (const std::string fit : fits) {
        if (fit == "GK") p.__set_GK(1);
        if (fit == "DL") p.__set_DL(1);
        if (fit == "DC") p.__set_DC(1);
        if (fit == "DR") p.__set_DR(1);
        if (fit == "ML") p.__set_ML(1);
        if (fit == "MC") p.__set_MC(1);
        if (fit == "MR") p.__set_MR(1);
        if (fit == "LFR") p.__set_LFR(1);
        if (fit == "ST") p.__set_ST(1);
        if (fit == "RFR") p.__set_RFR(1);
    }
    return p;
}

inline ks::DefaultFormation formationTemplate(int16_t id, const std::string& name,
                                              const std::vector<int16_t>& codes,
                                              const std::vector<int16_t>& weights) {
    ks::DefaultFormation t;
    t.__set_UID(id);
    t.__set_Name(name);
    t.__set_FormPoses(codes);
    t.__set_DescId(700 + id);
    for (int16_t code : weights) t.Pos2Weights[code] = ks::PosExtraWeights();
    return t;
}

inline ks::TeamFormation lineUp(int32_t id, const std::vector<int16_t>& codes,
                                const std::vector<int64_t>& players, int32_t captain) {
    ks::TeamFormation f;
    f.__set_FormationId(id);
    for (size_t i = 0; i < codes.size(); ++i)
        f.TeamPositions.position2players[codes[i]] = i < players.size() ? players[i] : -1;
    f.__set_Captain(captain);
    return f;
}

class FormationFixture : public testsupport::GameWorldFixture {
protected:
    static constexpr int kPrice = 50;

    void SetUp() override {
        GameWorldFixture::SetUp();
        services = std::make_unique<testserver::FormationServices>(world);
        loadFormationTexts();
        engine::Random::seed(7);
        ferv::MenuFormation::s_isEnableEditing = true;
        QuorvelLib::ZelkTutorial::s_enableTutorial = false;
        data = ferv::GlobalData::sharedGlobalData();
        ks::FormationSystem system;
        // The first template names every position: the pitch's docks.
        system.Id2DefaultFormations[1] = formationTemplate(1, "4-4-2", kFourFourTwo, kAllCodes);
        system.Id2DefaultFormations[2] =
            formationTemplate(2, "4-3-3", kFourThreeThree, kFourThreeThree);
        data->setFormationSystem(system);
        data->setFormatioId2NameMap({{1, "4-4-2"}, {2, "4-3-3"}});
        ks::Userteam team;
        const char* fits[] = {"GK", "DL", "DC", "DC", "DR", "ML", "MC", "MC", "MR", "ST", "ST"};
        for (int i = 0; i < 11; ++i) team.Players[i + 1] = card(i + 1, {fits[i]});
        team.Players[12] = card(12, {"LFR"});
        team.Players[13] = card(13, {"RFR"});
        team.Players[14] = card(14, {"MC"});
        team.Formations[1] = lineUp(1, kFourFourTwo, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 1);
        team.Formations[2] = lineUp(2, kFourThreeThree, {1, 2, 3, 4, 5, 7, 8, 14, 12, 10, 13}, 10);
        team.__set_CurrentFormationId(1);
        data->setUserTeam(team);
        data->setCurFormationType(0);
        data->setChampionFormation(ferv::ChampionFormation());
        data->setPlayerStates({});
        data->getUserbase().__set_HardMoney(kPrice);
        data->getGlobalVals().__set_BuyFormationHardCost(kPrice);
    }

    void TearDown() override {
        GameWorldFixture::TearDown();
        data->setFormationSystem(ks::FormationSystem());
        data->setFormatioId2NameMap({});
        data->setUserTeam(ks::Userteam());
        data->setChampionFormation(ferv::ChampionFormation());
        data->setCurFormationType(0);
        data->setPlayerStates({});
        data->getUserbase().__set_HardMoney(0);
        data->getGlobalVals().__set_BuyFormationHardCost(0);
        data->setMyGuild(ks::structGuildDetail());
        ferv::MenuFormation::s_isEnableEditing = true;
        QuorvelLib::ZelkTutorial::s_enableTutorial = false;
    }

    static void loadFormationTexts() {
        QuorvelLib::Texts texts;
        texts.m_lang2Id["CN"] = 0;
        for (int id :
             {145, 146, 147, 148, 151, 490, 1196, 193, 194, 196, 197, 1470, 1471, 1472, 1473, 1532})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        texts.m_id2String[482].m_langString = {"buy %s"};
        texts.m_id2String[483].m_langString = {"pay %d for %s"};
        texts.m_id2String[484].m_langString = {"%s needs %d"};
        texts.m_id2String[9701].m_langString = {"desc of 4-4-2"};
        texts.m_name2Id["701"] = 9701;
        QuorvelLib::TextManager* manager = QuorvelLib::TextManager::sharedTextManager();
        manager->setTexts(texts);
        manager->setLanguage("CN");
    }

public:
    // The client state's team, also for the rows of the tables.
    ks::Userteam& team() { return data->getUserTeam(); }

protected:
    // Taps a button of the screen on top, found by its member name; false
    // when it has none.
    bool press(const char* name) {
        // A box takes touches once it has entered.
        frames.step(2);
        engine::Node* button = top() != nullptr ? top()->getControlByName(name) : nullptr;
        if (button == nullptr) return false;
        taps.tapNode(button);
        // A button answers a moment after the finger is lifted.
        frames.step(6);
        return true;
    }
    int64_t at(ferv::MenuFormation* editor, int16_t code) {
        return editor->getEditFormation().TeamPositions.position2players[code];
    }

    std::unique_ptr<testserver::FormationServices> services;
    ferv::GlobalData* data = nullptr;
};

}  // namespace squadtest
