// Ladder screens against the game world: the world's ladder answers, a text
// table whose entries show their number and arguments ("T263", "T265(4)"),
// a plain screen beneath the ladder and readers of rows and labels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/base/MenuCommon.h"
#include "core/state/GlobalData.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/util/Variant.h"
#include "support/GameWorldFixture.h"
#include "tests/screens/modes/CampaignFixture.h"
#include "tools/testserver/LadderServices.h"

namespace laddertest {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// The screen the ladder is pushed over.
class Beneath : public ferv::MenuCommon {
public:
    // The constructor is protected, so tests get this screen through make, which also passes it
    // through initScreen.
    static Beneath* make() { return initScreen(new Beneath()); }

protected:
    Beneath() = default;
};

// Derives each field from the id, so a row can be checked without a table: id 7 gives "o7", rank
// 70 and "p7". From id 3277 on the rank no longer fits int16_t, so long lists have to tell rows
// apart by id or name.
inline ks::structUserBriefBase opponent(int id) {
    ks::structUserBriefBase out;
    out.__set_Id(id);
    out.__set_Name("o" + std::to_string(id));
    out.__set_ReputationRank(static_cast<int16_t>(id * 10));
    out.__set_Profile("p" + std::to_string(id));
    return out;
}

// A missing holder, list or container gives an empty vector, the same as a list without rows. A
// test that expects no rows should check separately that the list exists.
inline std::vector<QuorvelLib::ZelkItemDataPtr> rowsOf(QuorvelLib::NodeContainer* holder,
                                                       const char* name) {
    auto* list = holder != nullptr ? holder->getControlByName<QuorvelLib::ZelkList>(name) : nullptr;
    if (list == nullptr || list->getItemContainer() == nullptr) return {};
    return list->getItemContainer()->getItemDatas();
}

inline std::string textOf(const QuorvelLib::ZelkItemDataPtr& row, const char* key) {
    QuorvelLib::VariantPtr value = row->getValue(key);
    return value != nullptr ? value->getStringValue() : "<none>";
}

// An absent key reads as -999, so it cannot pass for a real 0.
inline int intOf(const QuorvelLib::ZelkItemDataPtr& row, const char* key) {
    QuorvelLib::VariantPtr value = row->getValue(key);
    return value != nullptr ? value->getIntValue() : -999;
}

// The text of the screen's last rise-up message.
inline std::string riseUp(ferv::MenuCommon* screen) {
    return campaigntest::labelOf(screen != nullptr ? screen->getMessageBox() : nullptr, "langMsg");
}

// The timeline running on a screen or an actor.
template <class T>
std::string timelineOf(T* player) {
    if (player == nullptr || player->getAnimationManager() == nullptr) return "<none>";
    return player->getAnimationManager()->getRunningSequenceName();
}

// Fills the shared GlobalData with one known user and gives the world three opponents. A test
// changes what it needs and then calls open, because the screen asks for its data while opening.
class LadderFixture : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        loadLadderTexts();
        data = ferv::GlobalData::sharedGlobalData();
        ks::structGlobalVals vals;
        ks::structVipItem vip0, vip1;
        vip0.__set_ReputationCount(5);
        vip1.__set_ReputationCount(8);
        vals.__set_VIPDef({vip0, vip1});
        vals.__set_ReputationGot({0, 12, 8, 6, 4});
        data->setGlobalVals(vals);
        user.__set_Id(testserver::GameWorld::kUserId);
        user.__set_Name("me");
        user.__set_Level(30);
        user.__set_VIP(0);
        user.__set_ReputationRank(2);
        user.__set_Reputation(100);
        user.__set_ReputationCount(3);
        user.__set_NextReputationTime(90);
        // The shared data is filled from the member user. A test that edits user later must call
        // setUserbase again, and setOpponents too if the ladder reply should carry the change.
        data->setUserbase(user);
        // GlobalData is shared between tests, so goods and profiles left by an earlier one are
        // dropped here.
        data->getBag().clear();
        data->getId2Profile().clear();
        setOpponents({opponent(1), opponent(2), opponent(3)});
    }
    void TearDown() override {
        GameWorldFixture::TearDown();
        // The game mode and the global values would otherwise reach the next test through the
        // shared GlobalData.
        data->setCurGameMode(ks::MatchMode::MODE_NORMAL);
        data->setGlobalVals(ks::structGlobalVals());
    }

    // Gives ids 1 to 1599 their number as text, then replaces the entries that take an argument:
    // 265 becomes "T265(%d)" and shows as "T265(4)" for 4. An id used with an argument but absent
    // from the second list would show no argument. Language "CN" maps to index 0, the one string
    // each entry holds.
    static void loadLadderTexts() {
        QuorvelLib::Texts texts;
        texts.m_lang2Id["CN"] = 0;
        for (int id = 1; id < 1600; ++id)
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        for (int id : {264, 265, 267, 268, 269, 270, 271, 272, 278})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id) + "(%d)"};
        QuorvelLib::TextManager* manager = QuorvelLib::TextManager::sharedTextManager();
        manager->setTexts(texts);
        manager->setLanguage("CN");
    }

    // The 1400 answer: these opponents and the fixture's user base.
    void setOpponents(const std::vector<ks::structUserBriefBase>& opponents) {
        // Copies user as it is at this moment into the reply, which is why SetUp fills user first.
        tr::getReputationOpList::Response reply;
        reply.__set_ReputationOpList(opponents);
        reply.__set_UserBase(user);
        ladder.setOpList(reply);
    }

    // Runs a plain screen, pushes the screen over it and lets the first
    // replies arrive.
    template <class T>
    T* open() {
        // May be called several times in one test. The first call starts the director; later ones
        // replace the whole scene stack, so no screen of an earlier row stays beneath the new one.
        Beneath* beneath = Beneath::make();
        if (QuorvelLib::Director::getSceneStack().empty()) {
            QuorvelLib::Director::runWithScene(beneath);
        } else {
            QuorvelLib::Director::s_forceTransition = true;
            QuorvelLib::Director::popAllAndRunWithScene(beneath);
        }
        frames.step();
        T* screen = push(T::create());
        // The drain delivers the replies to the requests made while opening, and the two frames
        // let the screen act on them before the test looks.
        drain();
        frames.step(2);
        return screen;
    }

    ferv::GlobalData* data = nullptr;
    ks::Userbase user;
    // The world belongs to the base class, which is constructed first, so it can be handed over in
    // this initializer.
    testserver::LadderServices ladder{world};
};

}  // namespace laddertest
