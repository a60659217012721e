// Betting screens against the game world: the world's betting answers, a
// text table whose entries show their number and arguments ("T253",
// "T408(pack,30,T1543)"), a server clock set by hand that moves on with the
// frames, seven days of matches (-3..3) and readers of rows and dialogs.
#pragma once

#include <string>
#include <vector>

#include "core/base/ConfirmDialog.h"
#include "core/base/MenuCommon.h"
#include "core/base/MessageBox.h"
#include "core/state/GlobalData.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkPanel.h"
#include "quorvel/util/TextManager.h"
#include "support/GameWorldFixture.h"
#include "tests/screens/modes/LadderFixture.h"
#include "tests/support/ScreenMetricsScope.h"
#include "tools/testserver/BettingServices.h"

namespace bettingtest {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using laddertest::Beneath;
using laddertest::intOf;
using laddertest::textOf;

// The server time the fixture starts from.
constexpr int kNow = 1700000000;

// Match ids tell their day: (day + 3) * 100 + k.
inline int matchId(int day, int k) { return (day + 3) * 100 + k; }

inline ks::GamblingMatch match(int id, ks::GamblingMatchState::type status, int kickOff,
                               double oddsA = 1.5, double oddsB = 2.0, double oddsDraw = 3.0) {
    ks::GamblingMatch out;
    out.__set_Id(id);
    out.__set_Status(status);
    out.__set_KickOffTime(kickOff);
    out.__set_TeamA("A" + std::to_string(id));
    out.__set_TeamB("B" + std::to_string(id));
    out.__set_TeamAScore(2);
    out.__set_TeamBScore(1);
    out.__set_OddsAWin(oddsA);
    out.__set_OddsBWin(oddsB);
    out.__set_OddsDraw(oddsDraw);
    out.__set_LeagueIcon("league.png");
    return out;
}

inline ks::UserGamblingMatchInfo bet(int id, int a, int b, int draw) {
    ks::UserGamblingMatchInfo out;
    out.__set_GamblingMatchId(id);
    out.__set_AWin(a);
    out.__set_BWin(b);
    out.__set_Draw(draw);
    return out;
}

// The rows of the named list, vertical or horizontal.
inline std::vector<QuorvelLib::ZelkItemDataPtr> rowsOf(QuorvelLib::NodeContainer* holder,
                                                       const char* name) {
    auto* list =
        holder != nullptr ? holder->getControlByName<QuorvelLib::ZelkPanel>(name) : nullptr;
    if (list == nullptr || list->getItemContainer() == nullptr) return {};
    return list->getItemContainer()->getItemDatas();
}

// The row of that id in the named list of the screen; null when none.
inline QuorvelLib::ZelkItemDataPtr rowOf(QuorvelLib::NodeContainer* screen, const char* list,
                                         int id) {
    for (const auto& row : rowsOf(screen, list))
        if (row->getGUID() == id) return row;
    return nullptr;
}

// A control of the row's bound cell; null when the row is not shown.
inline engine::Node* cellControl(const QuorvelLib::ZelkItemDataPtr& row, const char* name) {
    return row != nullptr && row->getLinkItem() != nullptr
               ? row->getLinkItem()->getControlByName(name)
               : nullptr;
}

inline bool boolOf(const QuorvelLib::ZelkItemDataPtr& row, const char* key) {
    QuorvelLib::VariantPtr value = row->getValue(key);
    return value != nullptr && value->getBoolValue();
}

class BettingFixture : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        // Lists bind the rows within a screen's size of their centre.
        QuorvelLib::ScreenMetrics::s_deviceWidth = 480.f;
        QuorvelLib::ScreenMetrics::s_deviceHeight = 320.f;
        loadBettingTexts();
        data = ferv::GlobalData::sharedGlobalData();
        overlay->setServerTime(kNow);
        user.__set_Id(testserver::GameWorld::kUserId);
        user.__set_GamblingMoney(100);
        user.__set_HardMoney(50);
        user.__set_BagSize(10);
        data->setUserbase(user);
        data->getBag().clear();
        data->setGambingMatchList(week());
        data->setGambingMatchInfo({});
        data->setCurGamblingDay(0);
        data->setGambingBoundles({});
        data->setGamblingMoneyRateHard(1.0);
        data->setGlobalVals(ks::structGlobalVals());
    }
    void TearDown() override {
        GameWorldFixture::TearDown();
        data->setGambingMatchList({});
        data->setGambingMatchInfo({});
        data->setGambingBoundles({});
        data->setGlobalVals(ks::structGlobalVals());
    }

    static void loadBettingTexts() {
        QuorvelLib::Texts texts;
        texts.m_lang2Id["CN"] = 0;
        for (int id = 1; id < 1600; ++id)
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        texts.m_id2String[408].m_langString = {"T408(%s,%d,%s)"};
        texts.m_id2String[397].m_langString = {"T397(%d,%s,%d,%s)"};
        texts.m_id2String[1526].m_langString = {"T1526(%d,%d)"};
        QuorvelLib::TextManager* manager = QuorvelLib::TextManager::sharedTextManager();
        manager->setTexts(texts);
        manager->setLanguage("CN");
    }

    // Two matches a day from -3 to 3: past days finished, today one playing
    // and one waiting, coming days waiting an hour after the day's start.
    static ferv::GlobalData::GamblingMatchMap week() {
        ferv::GlobalData::GamblingMatchMap days;
        for (int day = -3; day <= 3; ++day) {
            const int kickOff = kNow + day * 86400 + 3600;
            std::vector<ks::GamblingMatch> list;
            if (day < 0) {
                list = {match(matchId(day, 0), ks::GamblingMatchState::FINISHED, kickOff),
                        match(matchId(day, 1), ks::GamblingMatchState::FINISHED, kickOff)};
            } else if (day == 0) {
                list = {match(matchId(0, 0), ks::GamblingMatchState::PLAYING, kNow - 600),
                        match(matchId(0, 1), ks::GamblingMatchState::WAITING_KICK_OFF, kickOff)};
            } else {
                list = {match(matchId(day, 0), ks::GamblingMatchState::WAITING_KICK_OFF, kickOff),
                        match(matchId(day, 1), ks::GamblingMatchState::WAITING_KICK_OFF, kickOff)};
            }
            days[static_cast<int8_t>(day)] = list;
        }
        return days;
    }

    // Runs a plain screen, pushes the screen over it and lets the first
    // replies arrive.
    template <class T>
    T* open() {
        Beneath* beneath = Beneath::make();
        if (QuorvelLib::Director::getSceneStack().empty()) {
            QuorvelLib::Director::runWithScene(beneath);
        } else {
            QuorvelLib::Director::s_forceTransition = true;
            QuorvelLib::Director::popAllAndRunWithScene(beneath);
        }
        frames.step();
        T* screen = push(T::create());
        drain();
        frames.step(2);
        return screen;
    }

    // The confirm dialog on top; null when there is none.
    static ferv::ConfirmDialog* dialog() { return dynamic_cast<ferv::ConfirmDialog*>(top()); }
    static std::string messageOf(QuorvelLib::NodeContainer* box) {
        return campaigntest::labelOf(box, "msg");
    }

    ferv::GlobalData* data = nullptr;
    ks::Userbase user;
    testserver::BettingServices betting{world};

private:
    testsupport::ScreenMetricsScope metrics_;
};

}  // namespace bettingtest
