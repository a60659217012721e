// The notice center's attack logs: rows from the stored logs, the read mark,
// the replay of a logged match, the opponent's profile and the revenge.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calcMatch_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "getPvPMatchDetail_types.h"
#include "getPvPMatchLog_types.h"
#include "getUserBriefBase_types.h"
#include "idl/records/Thriftserialize.h"
#include "match/MenuLoadingIngame.h"
#include "match/ScnPreview.h"
#include "readPvPMatchLog_types.h"
#include "screens/social/MenuUserDetail.h"
#include "support/InputLockCheck.h"
#include "tests/screens/social/NoticeTabsFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using Log = tr::getPvPMatchLog::structPvPMatchLog;

// Opponents get this value plus the log's id, so log 1 is against 2003. A row that mixed up log id
// and opponent id would show at once.
constexpr int kAttacker = 2002;

// Callers vary only id and quantity; the category is the same for all goods.
ks::Goods goods(int id, int quantity) {
    ks::Goods out;
    out.__set_Id(id);
    out.__set_Quantity(quantity);
    out.__set_Category(ks::CategoryType::Equip);
    return out;
}

// A log stores its pieces as a binary Thrift blob inside a string field, so the helper wraps the
// list in the struct the screen decodes.
std::string piecesOf(const std::vector<ks::Goods>& list) {
    ks::structGoodsList wrapped;
    wrapped.__set_GoodsList(list);
    return Thriftserialize::serializeBinary(wrapped);
}

// Fans and money are negative here while the rows print them without a sign, -250 as "250". The
// result is therefore told by the score alone, which the callers choose.
Log log(int id, bool beAttack, int my, int op) {
    Log out;
    out.__set_Id(id);
    out.__set_opId(kAttacker + id);
    out.__set_opName("op " + std::to_string(id));
    out.__set_opFans(400);
    out.__set_opProfile("face" + std::to_string(id));
    out.__set_matchTime(3600);
    out.__set_myScore(static_cast<int8_t>(my));
    out.__set_opScore(static_cast<int8_t>(op));
    out.__set_myFansGot(-12);
    out.__set_myMoneyGot(-250);
    out.__set_piecesList(piecesOf({goods(40, 1)}));
    out.__set_beAttack(beAttack);
    out.__set_Revenged(false);
    return out;
}

// The number goes into both id and name, so two teams in one reply stay distinct.
ks::Userteam team(int id) {
    ks::Userteam out;
    out.__set_TeamID(id);
    out.__set_Name("team " + std::to_string(id));
    return out;
}

// The handlers registered here replace the ones before them, which lets the loops below change the
// server's answer from case to case.
class MenuNoticeCenterLogsTest : public noticetest::NoticeTabsFixture {
protected:
    // The logs are captured by value because the handler runs later, when the caller's temporary
    // vector is gone. They must be set before the screen opens.
    void putLogs(const std::vector<Log>& logs) {
        world.answer<tr::getPvPMatchLog::Request, tr::getPvPMatchLog::Response>(
            600, [logs](const auto&, auto& reply, testserver::WorldState&) {
                reply.__set_PvPMatchLogList(logs);
            });
    }
    // The reply repeats the id that was asked for and always carries a message, so the blobs alone
    // decide whether a replay opens.
    void answerDetail(const std::string& playback, const std::string& my, const std::string& op) {
        world.answer<tr::getPvPMatchDetail::Request, tr::getPvPMatchDetail::Response>(
            601, [=](const auto& request, auto& reply, testserver::WorldState&) {
                tr::getPvPMatchDetail::structPvPMatchDetail detail;
                detail.__set_Id(request.PvPMatchId);
                detail.__set_playback(playback);
                detail.__set_myTeam(my);
                detail.__set_opTeam(op);
                reply.__set_PvPMatchDetail(detail);
                reply.__set_Message("no replay");
            });
    }
    // Result says whether the request went through, while the two scores say who won; a revenge
    // can succeed and still be lost. Old and new user base are equal, so the reply brings no level
    // change with it.
    static tr::calcMatch::Response match(int result, int score0, int score1) {
        tr::calcMatch::Response reply;
        reply.__set_Result(static_cast<int8_t>(result));
        ks::GameResult game;
        game.__set_Score0(static_cast<int16_t>(score0));
        game.__set_Score1(static_cast<int16_t>(score1));
        reply.__set_MatchResult(game);
        ks::Userbase user;
        user.__set_Id(testserver::GameWorld::kUserId);
        user.__set_Level(30);
        reply.__set_oldUserBase(user);
        reply.__set_UserBase(user);
        reply.__set_opTeam(team(9));
        reply.__set_RobPieces({goods(40, 1)});
        reply.__set_CreditGot(17);
        return reply;
    }
    // A missing entry counts as zero, so it makes no difference whether lost goods are erased or
    // left with quantity 0.
    int inBag(int id) {
        auto it = data->getBag().find(id);
        return it == data->getBag().end() ? 0 : it->second.Quantity;
    }
    // The handler builds the rows, and showList then brings up the list so that control() can find
    // a button in a cell. Tests that read only row data do without that second step.
    void openDefence(const std::vector<Log>& logs) {
        putLogs(logs);
        open();
        screen->onBeAttack(screen->getControlByName("btnDefendLog"));
        showList("btnDefendLog", "lstDefendLog");
    }
};

// A draw is labelled like a defeat: 1:1 gets the same two texts as 2:3, and only 3:2 gets the
// others. The fourth log carries pieces that can't be decoded.
TEST_F(MenuNoticeCenterLogsTest, RowsShowTheScoreTheResultAndWhatWasWonOrLost) {
    struct Case {
        int id, my, op;
        const char* winOrLose;
        const char* result;
    };
    const Case cases[] = {
        {1, 2, 3, "T341", "T343"}, {2, 3, 2, "T340", "T342"}, {3, 1, 1, "T341", "T343"}};
    std::vector<Log> logs;
    for (const Case& c : cases) logs.push_back(log(c.id, false, c.my, c.op));
    Log garbled = log(4, false, 0, 0);
    garbled.__set_piecesList("\x0f\x00\x01\x0c\x7f\xff\xff\xff");
    logs.push_back(garbled);
    putLogs(logs);
    open();
    EXPECT_TRUE(ids("lstAttackLog").empty()) << "the rows wait for the tab";
    screen->onAttack(screen->getControlByName("btnAttackLog"));
    ASSERT_EQ(ids("lstAttackLog"), (std::vector<int>{1, 2, 3, 4}));
    // Log 4 is left out of this loop, because its pieces are expected to be empty and are checked
    // separately below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto r = row("lstAttackLog", c.id);
        EXPECT_EQ(text(r, "lblScore.String"), std::to_string(c.my) + ":" + std::to_string(c.op));
        EXPECT_EQ(text(r, "lblWinOrLose.String"), c.winOrLose);
        EXPECT_EQ(text(r, "lblResult.String"), c.result);
        EXPECT_EQ(text(r, "lblCoin.String"), "250");
        EXPECT_EQ(text(r, "lblFans.String"), "12");
        EXPECT_EQ(flag(r, "isAttack"), "no");
        EXPECT_EQ(r->getValue("opid")->getIntValue(), kAttacker + c.id);
        // An attack row has no such key at all, whereas an avenged defence row has it with the
        // value "no".
        EXPECT_EQ(flag(r, "btnRevenge.Visible"), "<none>");
        EXPECT_EQ(r->getCCBFile(), ferv::MenuNoticeCenter::kAttackRowFile);
        EXPECT_EQ(r->getValue("goods.Items")->getItemDataListValue()->size(), 1u);
    }
    // Unreadable pieces cost the row its goods but not its place in the list.
    EXPECT_TRUE(row("lstAttackLog", 4)->getValue("goods.Items")->getItemDataListValue()->empty());
    // Building from the logs also records each opponent's picture under the opponent's id, here
    // 2004.
    EXPECT_EQ(data->getId2Profile()[kAttacker + 2], "face2");
    // All four logs are attacks, so the attack side needs no empty hint while the defence side
    // shows its own.
    EXPECT_FALSE(visible("lbl1"));
    EXPECT_TRUE(visible("lbl2"));
}

// The logs are split by the attacked flag: 1 and 2 go to the defence list, 3 to the other. Log 2
// is already avenged and so keeps its row but loses the button.
TEST_F(MenuNoticeCenterLogsTest, DefenceRowsOfferRevengeUntilAvenged) {
    Log avenged = log(2, true, 0, 1);
    avenged.__set_Revenged(true);
    putLogs({log(1, true, 0, 2), avenged, log(3, false, 2, 0)});
    open();
    screen->onBeAttack(screen->getControlByName("btnDefendLog"));
    EXPECT_EQ(ids("lstDefendLog"), (std::vector<int>{1, 2}));
    EXPECT_EQ(flag(row("lstDefendLog", 1), "btnRevenge.Visible"), "yes");
    EXPECT_EQ(flag(row("lstDefendLog", 2), "btnRevenge.Visible"), "no");
    EXPECT_EQ(row("lstDefendLog", 1)->getCCBFile(), ferv::MenuNoticeCenter::kDefendRowFile);
    // Log 3 belongs here, but its rows are built only when that tab is opened.
    EXPECT_TRUE(ids("lstAttackLog").empty());
    // Both hints are hidden although only one list is built, so they follow the logs and not the
    // rows.
    EXPECT_FALSE(visible("lbl1"));
    EXPECT_FALSE(visible("lbl2"));
}

// Both tabs have a log to show, but the counters are 0 and 2, so only the defence tab sends a
// mark.
TEST_F(MenuNoticeCenterLogsTest, TheReadMarkGoesOnlyWhileTheCounterIsAboveZero) {
    data->getUserValues().__set_PvPAttackCount(0);
    data->getUserValues().__set_PvPBeAttackCount(2);
    putLogs({log(1, true, 0, 2), log(2, false, 2, 0)});
    open();
    EXPECT_TRUE(visible("am2"));
    screen->onAttack(screen->getControlByName("btnAttackLog"));
    screen->onBeAttack(screen->getControlByName("btnDefendLog"));
    drain();
    const auto marks = world.requests<tr::readPvPMatchLog::Request>(1201);
    ASSERT_EQ(marks.size(), 1u);
    // False names the defence side; the attack tab's mark would carry true.
    EXPECT_FALSE(marks[0].AttackNotice);
    EXPECT_FALSE(visible("am2"));
    // The client clears its own counter along with the badge, which is what keeps the second visit
    // below from sending another mark.
    EXPECT_EQ(data->getUserValues().PvPBeAttackCount, 0);
    // A second visit builds nothing again and marks nothing.
    screen->onBeAttack(screen->getControlByName("btnDefendLog"));
    drain();
    EXPECT_EQ(world.callsTo(1201).size(), 1u);
    EXPECT_EQ(ids("lstDefendLog"), (std::vector<int>{1}));
}

// The user is side 0. With one piece held and one at stake, a win gives 1 + 1 = 2 and a defeat 1 -
// 1 = 0. A draw costs the piece as well.
TEST_F(MenuNoticeCenterLogsTest, ARevengeMovesTheRobbedGoodsByTheScore) {
    struct Case {
        const char* name;
        int score0, score1;
        int inBag;
    };
    for (const Case& c : {Case{"won", 2, 1, 2}, Case{"lost", 1, 2, 0}, Case{"drawn", 1, 1, 0}}) {
        SCOPED_TRACE(c.name);
        // The bag is shared between cases, so it is emptied and given one piece; without it a loss
        // would look the same as no change.
        data->getBag().clear();
        std::vector<ks::Goods> held{goods(40, 1)};
        data->insertGoodsToBag(held);
        // Starts from another mode so that the switch to the revenge mode can be seen.
        data->setCurGameMode(ks::MatchMode::MODE_NORMAL);
        campaign.setMatchReply(match(0, c.score0, c.score1));
        openDefence({log(1, true, 0, 2)});
        engine::Node* revenge = control("lstDefendLog", 1, "btnRevenge");
        ASSERT_NE(revenge, nullptr);
        screen->onRevenge(revenge);
        // The button is gone as soon as the handler returns, before the reply is pumped, so a
        // second tap can't start the same revenge again.
        EXPECT_FALSE(revenge->isVisible());
        EXPECT_EQ(data->getCurGameMode(), ks::MatchMode::MODE_PVP_REVENGE);
        ASSERT_TRUE(pumpUntil([] { return topIs<ferv::ScnPreview>(); }));
        EXPECT_EQ(inBag(40), c.inBag);
        // The piece at stake is listed for the match whatever the outcome, even where the bag ends
        // up without it.
        EXPECT_EQ(data->getMatchGoods().size(), 1u);
        EXPECT_FALSE(data->getReplayMode());
        const auto sent = world.requests<tr::calcMatch::Request>(200).back();
        EXPECT_EQ(sent.TeamId0, testserver::GameWorld::kUserId);
        EXPECT_EQ(sent.TeamId1, kAttacker + 1);
        EXPECT_EQ(sent.TeamType0, tr::calcMatch::MatchTeamType::MTT_USER);
        EXPECT_EQ(sent.TeamType1, tr::calcMatch::MatchTeamType::MTT_USER);
        EXPECT_EQ(sent.MatchMode, ks::MatchMode::MODE_PVP_REVENGE);
        EXPECT_FALSE(sent.Rouse);
        EXPECT_TRUE(sent.PiecesIDsLocked.empty());
        EXPECT_EQ(data->getGotCampScore(), 0) << "a revenge stores no camp score";
        drain();
        EXPECT_TRUE(testsupport::locksReleased(screen)) << "the revenge";
    }
}

// Neither a positive nor a negative result may touch the user base, and neither gives the button
// back.
TEST_F(MenuNoticeCenterLogsTest, ARevengeThatCannotStartChangesNothingAndStaysHidden) {
    // An envelope alone holds neither the match nor the user base.
    for (int result : {3, -5}) {
        SCOPED_TRACE(result);
        // The user base in match() has no name, so taking it over would wipe this one.
        data->getUserbase().__set_Name("before");
        campaign.setMatchReply(match(0, 2, 1));
        // The scripted result answers in place of the full match reply set above.
        world.scriptResult(200, static_cast<int8_t>(result), "cannot");
        openDefence({log(1, true, 0, 2)});
        engine::Node* revenge = control("lstDefendLog", 1, "btnRevenge");
        ASSERT_NE(revenge, nullptr);
        screen->onRevenge(revenge);
        ASSERT_TRUE(
            pumpUntil([] { return topIs<ferv::MessageBox>() || topIs<ferv::ConfirmDialog>(); }));
        EXPECT_EQ(data->getUserbase().Name, "before");
        EXPECT_FALSE(revenge->isVisible());
        // The row data is checked besides the node, because a cell filled again from data that
        // still said visible would bring the button back.
        EXPECT_EQ(flag(row("lstDefendLog", 1), "btnRevenge.Visible"), "no");
    }
}

// Unlike a revenge, a replay leaves the game mode alone and only raises the replay flag, and it
// does so only when the recording could be read.
TEST_F(MenuNoticeCenterLogsTest, AReplayKeepsTheGameModeAndGarbledBlobsOpenNothing) {
    ks::GameResult result;
    result.__set_Score0(3);
    result.__set_InitialHps({{1, 50.0}});
    const std::string playback = Thriftserialize::serializeBinary(result);
    const std::string my = Thriftserialize::serializeBinary(team(1));
    const std::string op = Thriftserialize::serializeBinary(team(2));
    struct Case {
        const char* name;
        std::string playback;
        bool opens;
    };
    // Only the first recording is complete; both teams are valid in every case, so the recording
    // alone decides. The length given for the third keeps the bytes after its embedded zero, which
    // a plain literal would cut off.
    const Case cases[] = {
        {"whole", playback, true},
        {"truncated", playback.substr(0, playback.size() / 2), false},
        // A list of RoundRecords claiming two billion entries.
        {"huge count", std::string("\x0f\x00\x01\x0c\x7f\xff\xff\xff", 8), false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case turns the flag on, so it is cleared each time; otherwise the later cases
        // would find it already set.
        data->setReplayMode(false);
        data->setCurGameMode(ks::MatchMode::MODE_PVP);
        answerDetail(c.playback, my, op);
        putLogs({log(1, false, 2, 0)});
        open();
        screen->onAttack(screen->getControlByName("btnAttackLog"));
        showList("btnAttackLog", "lstAttackLog");
        engine::Node* replay = control("lstAttackLog", 1, "btnReplay");
        ASSERT_NE(replay, nullptr);
        screen->onReplay(replay);
        // Waits for either outcome, so a wrong one fails the comparison below instead of running
        // into a timeout.
        ASSERT_TRUE(pumpUntil(
            [] { return topIs<ferv::MenuLoadingIngame>() || topIs<ferv::MessageBox>(); }));
        EXPECT_EQ(world.requests<tr::getPvPMatchDetail::Request>(601).back().PvPMatchId, 1);
        EXPECT_EQ(topIs<ferv::MenuLoadingIngame>(), c.opens);
        EXPECT_EQ(data->getReplayMode(), c.opens);
        EXPECT_EQ(data->getCurGameMode(), ks::MatchMode::MODE_PVP);
        EXPECT_TRUE(testsupport::locksReleased(screen)) << "the replay";
        if (c.opens) {
            // The score of 3 exists only inside the recording, so finding it here shows that the
            // blob was decoded and stored.
            EXPECT_EQ(data->getGameResult().Score0, 3);
            EXPECT_FALSE(data->getReplayGuild());
            auto* loading = dynamic_cast<ferv::MenuLoadingIngame*>(top());
            // The loading screen works on the very club and result that the shared data holds.
            EXPECT_EQ(loading->getClub_0(), data->getCurrentClub0());
            EXPECT_EQ(loading->getGameResult().Score0, 3);
        }
    }
}

// The row yields the opponent's id, the server the brief, and only then does the profile open. The
// refused request comes first, to show that the same screen still works afterwards.
TEST_F(MenuNoticeCenterLogsTest, TheDetailAsksForTheOpponentAndOpensTheProfile) {
    ks::structUserBriefBase other;
    other.__set_Id(kAttacker + 1);
    other.__set_Name("raider");
    world.edit([&](testserver::WorldState& s) { s.users[other.Id] = other; });
    putLogs({log(1, false, 2, 0), log(5, false, 2, 0)});
    open();
    screen->onAttack(screen->getControlByName("btnAttackLog"));
    showList("btnAttackLog", "lstAttackLog");
    // A reply without the brief, refused or not: a message, the brief unchanged.
    data->setCurUserBrief({});
    world.scriptResult(1603, 2, "gone");
    screen->onDetail(control("lstAttackLog", 5, "btnDetail"), 0);
    ASSERT_TRUE(
        pumpUntil([] { return topIs<ferv::MessageBox>() || topIs<ferv::ConfirmDialog>(); }));
    EXPECT_EQ(data->getCurUserBrief().Id, 0);
    // The dialog's push has taken effect before it is popped.
    frames.step(10);
    QuorvelLib::Director::popScene();
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuNoticeCenter>(); }));

    screen->onDetail(control("lstAttackLog", 1, "btnDetail"), 0);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuUserDetail>(); }));
    const auto sent = world.requests<tr::getUserBriefBase::Request>(1603).back();
    // UserId is the opponent being looked up, 2002 + 1 = 2003, while ClientInfo names the user who
    // asks.
    EXPECT_EQ(sent.UserId, kAttacker + 1);
    EXPECT_EQ(sent.ClientInfo.UserId, testserver::GameWorld::kUserId);
    EXPECT_EQ(data->getCurUserBrief().Name, "raider");
    // The profile asks for its own rows; once they are in, no lock is left.
    auto* detail = dynamic_cast<ferv::MenuCommon*>(top());
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return detail->getWebLockCount() == 0; }));
    EXPECT_TRUE(testsupport::locksReleased(screen)) << "the detail";
}

}  // namespace
