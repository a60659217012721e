// The ladder: the opponent list, the user's rank and payout with its
// countdown, the challenge and its match reply, the payout call, the side
// bars and when the content shows.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "match/AClub.h"
#include "match/ScnPreview.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/modes/MenuLadder.h"
#include "screens/modes/MenuLadderExchange.h"
#include "screens/modes/MenuLadderHistory.h"
#include "screens/modes/MenuLadderRule.h"
#include "screens/shop/MenuVIP.h"
#include "support/LogCapture.h"
#include "tests/screens/modes/LadderFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::labelOf;
using campaigntest::shown;
using ferv::MenuLadder;
using laddertest::intOf;
using laddertest::opponent;
using laddertest::rowsOf;
using laddertest::textOf;

// Keeps the order of the rows, so a comparison of ids also checks how the list is sorted.
std::vector<int> idsOf(const std::vector<QuorvelLib::ZelkItemDataPtr>& rows) {
    std::vector<int> ids;
    for (const auto& row : rows) ids.push_back(row->getGUID());
    return ids;
}

ks::Goods goods(int id, int quantity) {
    ks::Goods out;
    out.__set_Id(id);
    out.__set_Quantity(quantity);
    out.__set_Category(ks::CategoryType::Equip);
    return out;
}

class MenuLadderTest : public laddertest::LadderFixture {
protected:
    MenuLadder* openLadder() { return open<MenuLadder>(); }

    // A button inside the row of that opponent.
    static engine::Node* challengeButton(MenuLadder* screen, int id) {
        // A row without a linked item has no button to offer and is passed over; null comes back
        // if no row fits.
        for (const auto& row : rowsOf(screen, "lstPlayers")) {
            if (row->getGUID() != id || row->getLinkItem() == nullptr) continue;
            return row->getLinkItem()->getControlByName("btnChallenge");
        }
        return nullptr;
    }
    // The button sits inside the bar's own actor, so it has to be looked up there and not on the
    // screen.
    static engine::Node* sideBarButton(MenuLadder* screen, const char* bar) {
        auto* actor = screen->getControlByName<QuorvelLib::Actor>(bar);
        return actor != nullptr ? actor->getControlByName("btnSideBar") : nullptr;
    }

    // A decoded match reply: score, both records, the pieces and the new count.
    tr::calcMatch::Response match(int result, int score0, int score1, bool records) {
        tr::calcMatch::Response reply;
        reply.__set_Result(static_cast<int8_t>(result));
        ks::GameResult game;
        game.__set_Score0(score0);
        game.__set_Score1(score1);
        reply.__set_MatchResult(game);
        ks::Userbase after = user;
        after.__set_ReputationCount(4);
        reply.__set_oldUserBase(user);
        reply.__set_UserBase(after);
        reply.__set_RobPieces({goods(40, 1)});
        ks::Userteam op;
        op.__set_Name("them");
        reply.__set_opTeam(op);
        reply.bothGotFansMoney[tr::calcMatch::MeOp::ME][tr::calcMatch::FansMoney::FANS] = 7;
        // The values are filled in either way; these marks decide whether the two records count as
        // present.
        reply.__isset.MatchResult = records;
        reply.__isset.UserBase = records;
        return reply;
    }
};

TEST_F(MenuLadderTest, OpponentsShowReversedAndTheEmptyHintFollowsTheList) {
    struct Row {
        const char* name;
        std::vector<int> opponents;
        std::vector<int> shownIds;
        bool hint;
    } rows[] = {
        {"three", {1, 2, 3}, {3, 2, 1}, false},
        {"none", {}, {}, true},
        {"one", {7}, {7}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<ks::structUserBriefBase> list;
        for (int id : row.opponents) list.push_back(opponent(id));
        setOpponents(list);
        MenuLadder* screen = openLadder();
        const auto shownRows = rowsOf(screen, "lstPlayers");
        EXPECT_EQ(idsOf(shownRows), row.shownIds);
        EXPECT_EQ(shown(screen, "nodeTop"), row.hint);
        for (const auto& r : shownRows) {
            EXPECT_EQ(textOf(r, "name.String"), "o" + std::to_string(r->getGUID()));
            // The fixture gives an opponent ten times its id as rank, so opponent 3 reads
            // "T264(30)".
            EXPECT_EQ(textOf(r, "rank.String"), "T264(" + std::to_string(r->getGUID() * 10) + ")");
            // Building the rows also files the opponents' profiles under their ids in the shared
            // data.
            EXPECT_EQ(data->getId2Profile()[r->getGUID()], "p" + std::to_string(r->getGUID()));
        }
    }
}

TEST_F(MenuLadderTest, TheUserInformationFollowsTheRankAndThePayout) {
    struct Row {
        const char* name;
        int rank;
        std::string rankText, bonusText;
        bool noPop, countdown;
    } rows[] = {
        {"earning", 2, "T265(2)", "T268(8)", false, true},
        {"not ranked", -1, "T266", "T268(0)", true, false},
        {"past the list", 10, "T265(10)", "T268(4)", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        user.__set_ReputationRank(static_cast<int16_t>(row.rank));
        user.__set_Profile("mine");
        setOpponents({opponent(1)});
        MenuLadder* screen = openLadder();
        EXPECT_EQ(labelOf(screen, "name"), "me");
        EXPECT_EQ(labelOf(screen, "rank"), row.rankText);
        EXPECT_EQ(labelOf(screen, "popularity"), "T267(100)");
        EXPECT_EQ(labelOf(screen, "popularityBonus"), row.bonusText);
        EXPECT_EQ(shown(screen, "noPop"), row.noPop);
        EXPECT_EQ(shown(screen, "nextNode"), row.countdown);
        EXPECT_FALSE(shown(screen, "btnRecieve"));
        // The user's own profile is filed in the same map as those of the opponents.
        EXPECT_EQ(data->getId2Profile()[user.Id], "mine");
        // Written by the opening only: the reply's count (3) against VIP 0's 5.
        EXPECT_EQ(labelOf(screen, "challengeRemain"), "3/5");
    }
}

TEST_F(MenuLadderTest, TheCountdownRunsOnTheFrameTimeAndShowsTheButtonOncePerExpiry) {
    user.__set_NextReputationTime(90);
    setOpponents({opponent(1)});
    MenuLadder* screen = openLadder();
    // Read back and not taken as 90, since the frames of the opening may already have used up some
    // of it.
    const float before = screen->getCountdown();
    EXPECT_LE(before, 90.f);
    screen->updateTimeInfo(0.5f);
    EXPECT_FLOAT_EQ(screen->getCountdown(), before - 0.5f);
    // The label is expected to hold the value from before the half second was taken off: with 90
    // it reads the text for 90 although 89.5 is left.
    EXPECT_EQ(labelOf(screen, "nextTime"), QuorvelLib::timeSnap2String(static_cast<int>(before)));

    // A time that has just run out and one that ran out long ago both count as due.
    for (int next : {0, -30}) {
        SCOPED_TRACE(next);
        engine::Node* button = screen->getControlByName("btnRecieve");
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isVisible());
        // A new list with the payout due.
        data->getUserbase().__set_NextReputationTime(next);
        screen->initUserInfo();
        EXPECT_TRUE(button->isVisible());
        EXPECT_FALSE(shown(screen, "nextNode"));
        // The button starts at scale 0 with a single running action that makes it grow.
        EXPECT_EQ(button->getScale(), 0.f);
        EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
        float last = 0.f;
        bool restarted = false;
        for (int i = 0; i < 60; ++i) {
            frames.step();
            EXPECT_LE(button->getNumberOfRunningActions(), 1u);
            // If the expiry were handled again in a later frame, the growing button would jump
            // back to 0 or a second action would be added. Both are watched over 60 frames, enough
            // for the growth to end at scale 1.
            restarted = restarted || (last > 0.f && button->getScale() == 0.f);
            last = button->getScale();
        }
        EXPECT_FALSE(restarted);
        EXPECT_FLOAT_EQ(button->getScale(), 1.f);
        EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
        // A positive countdown takes the button away again.
        data->getUserbase().__set_NextReputationTime(30);
        // Takes the button away, which the second pass relies on when it expects a hidden button
        // at its start.
        screen->initUserInfo();
        EXPECT_FALSE(button->isVisible());
        EXPECT_TRUE(shown(screen, "nextNode"));
    }
}

TEST_F(MenuLadderTest, TheChallengeIsRefusedAtTheAllowanceAndSendsTheMatchBelowIt) {
    struct Row {
        const char* name;
        int count;
        int vip;
        bool sent;
    } rows[] = {
        {"at the allowance", 5, 0, false},
        {"one less", 4, 0, true},
        {"no VIP row", 0, 7, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Requests add up over the rows, so a row is judged by the growth from here.
        const size_t before = world.callsTo(MenuLadder::kCalcMatch).size();
        // Put back to normal for every row, so that a change to the reputation mode can have come
        // from this challenge alone.
        data->setCurGameMode(ks::MatchMode::MODE_NORMAL);
        user.__set_ReputationCount(row.count);
        user.__set_VIP(static_cast<int8_t>(row.vip));
        setOpponents({opponent(1), opponent(2)});
        data->setUserbase(user);
        MenuLadder* screen = openLadder();
        // Started after the opening, so what is counted comes from the press.
        testsupport::LogCapture log;
        engine::Node* button = challengeButton(screen, 2);
        ASSERT_NE(button, nullptr);
        screen->onChallenge(button);
        drain();
        frames.step(2);
        const auto sent = world.requests<tr::calcMatch::Request>(MenuLadder::kCalcMatch);
        // The refusal happens on the client: the number of requests does not grow.
        EXPECT_EQ(sent.size(), before + (row.sent ? 1 : 0));
        if (row.sent) {
            const tr::calcMatch::Request& request = sent.back();
            EXPECT_EQ(request.TeamId0, testserver::GameWorld::kUserId);
            EXPECT_EQ(request.TeamId1, 2);
            EXPECT_EQ(request.TeamType0, tr::calcMatch::MatchTeamType::MTT_USER);
            EXPECT_EQ(request.TeamType1, tr::calcMatch::MatchTeamType::MTT_USER);
            EXPECT_EQ(request.MatchMode, ks::MatchMode::MODE_REPUTATION);
            EXPECT_FALSE(request.Rouse);
            EXPECT_TRUE(request.PiecesIDsLocked.empty());
            EXPECT_EQ(data->getCurGameMode(), ks::MatchMode::MODE_REPUTATION);
        } else {
            ASSERT_TRUE(topIs<ferv::ConfirmDialog>());
            EXPECT_EQ(labelOf(top(), "msg"), "T263");
            // The mode is switched for a challenge that is sent; a refused one leaves it as it
            // was.
            EXPECT_EQ(data->getCurGameMode(), ks::MatchMode::MODE_NORMAL);
        }
        EXPECT_EQ(log.count("no VIP row"), row.vip == 7 ? 1u : 0u);
    }
}

TEST_F(MenuLadderTest, TheMatchReplyMovesTheRobbedPiecesOnlyOnASuccess) {
    struct Row {
        const char* name;
        int result, score0, score1;
        bool records;
        bool preview;
        int quantity;
    } rows[] = {
        {"won", 0, 2, 1, true, true, 3},
        {"lost", 0, 0, 1, true, true, 1},
        {"drawn", 0, 1, 1, true, true, 1},
        {"other result with both records", 3, 2, 1, true, true, 2},
        {"other result without them", 3, 2, 1, false, false, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The bag and the win-lose information outlive a screen, so both are set back for every
        // row.
        data->getBag().clear();
        data->getBag()[40] = goods(40, 2);
        data->setWinLoseInfo({});
        user.__set_ReputationCount(3);
        data->setUserbase(user);
        setOpponents({opponent(1)});
        ladder.setMatch(match(row.result, row.score0, row.score1, row.records));
        // Replaces the full match reply by a bare result with a message, for the case without
        // records.
        if (!row.records) world.scriptResult(MenuLadder::kCalcMatch, 3, "busy");
        MenuLadder* screen = openLadder();
        screen->onChallenge(challengeButton(screen, 1));
        drain();
        frames.step(2);
        EXPECT_EQ(topIs<ferv::ScnPreview>(), row.preview);
        EXPECT_EQ(data->getBag()[40].Quantity, row.quantity);
        if (row.preview) {
            EXPECT_EQ(data->getCurrentClub1()->getTeamData().Name, "them");
            // The count in the reply's new user record replaces the 3 from the opening.
            EXPECT_EQ(labelOf(screen, "challengeRemain"), "4/5");
            // With result 3 the preview still opens because both records are there, but the
            // win-lose information is filled on result 0 alone.
            EXPECT_EQ(data->getWinLoseInfo().empty(), row.result != 0);
        } else {
            EXPECT_TRUE(topIs<ferv::MessageBox>());
            EXPECT_EQ(labelOf(screen, "challengeRemain"), "3/5");
        }
    }
}

TEST_F(MenuLadderTest, ThePayoutShowsItsAmountAndRefetchesOnlyOnZero) {
    // Result 0 pays out and fetches the list again; 2 shows the reply's message and sends nothing
    // more.
    for (int result : {0, 2}) {
        SCOPED_TRACE(result);
        tr::receiveReputation::Response reply;
        reply.__set_Result(static_cast<int8_t>(result));
        reply.__set_Message("kept");
        reply.__set_ReputationGot(12);
        ladder.setReceive(reply);
        MenuLadder* screen = openLadder();
        // The opening's own list call is counted before the claim.
        settle();
        // The number before the claim is the base for the comparison: one more list call after a
        // payout, none after a refusal.
        const size_t lists = world.callsTo(MenuLadder::kGetOpList).size();
        screen->onRecieve(nullptr);
        drain();
        frames.step(2);
        if (result == 0) {
            // The amount shown is the 12 from the payout reply.
            EXPECT_EQ(laddertest::riseUp(screen), "T269(12)");
            EXPECT_EQ(world.callsTo(MenuLadder::kGetOpList).size(), lists + 1);
        } else {
            EXPECT_TRUE(topIs<ferv::MessageBox>());
            EXPECT_EQ(world.callsTo(MenuLadder::kGetOpList).size(), lists);
        }
    }
}

TEST_F(MenuLadderTest, ThePayoutTableListsRanksOneToTheEnd) {
    MenuLadder* screen = openLadder();
    auto* bar = screen->getControlByName<QuorvelLib::Actor>("sbLeft");
    auto rows = rowsOf(bar, "lstContent");
    // Row 0 is the header and the ids after it are the ranks. Rank 4, the last, uses T271 in place
    // of T270, and its 4 is also what lower ranks such as 10 receive.
    ASSERT_EQ(idsOf(rows), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(rows[0]->getCCBFile(), MenuLadder::kRuleHeaderFile);
    EXPECT_EQ(textOf(rows[1], "rank.String"), "T270(1)");
    EXPECT_EQ(textOf(rows[1], "rep.String"), "12");
    EXPECT_EQ(textOf(rows[3], "rank.String"), "T270(3)");
    EXPECT_EQ(textOf(rows[4], "rank.String"), "T271(4)");
    EXPECT_EQ(textOf(rows[4], "rep.String"), "4");

    data->getGlobalVals().__set_ReputationGot({9});
    screen = openLadder();
    EXPECT_EQ(idsOf(rowsOf(screen->getControlByName<QuorvelLib::Actor>("sbLeft"), "lstContent")),
              (std::vector<int>{0}));
}

TEST_F(MenuLadderTest, TheSideBarsToggleAndTheHistoryBarAsksOnlyWhenOpening) {
    tr::getReputationHistory::Response history;
    tr::getReputationHistory::MatchLog log;
    log.__set_MatchId(77);
    // The attack mark on the row follows this flag.
    log.__set_IsMyAttack(true);
    log.__set_opName("rival");
    log.__set_MatchMessage("won 2:1");
    history.__set_MatchLogList({log});
    ladder.setHistory(history);
    MenuLadder* screen = openLadder();
    auto* right = screen->getControlByName<QuorvelLib::Actor>("sbRight");
    engine::Node* button = sideBarButton(screen, "sbRight");
    ASSERT_NE(button, nullptr);
    // The button's tag holds the state of the bar: 0 for closed, kOpenTag for open. The same
    // handler therefore opens on the first press and closes on the second.
    screen->onSideBar(button, 0);
    drain();
    frames.step();
    EXPECT_EQ(button->getTag(), MenuLadder::kOpenTag);
    EXPECT_EQ(laddertest::timelineOf(right), "fadein");
    auto rows = rowsOf(right, "lstContent");
    ASSERT_EQ(idsOf(rows), (std::vector<int>{77}));
    EXPECT_EQ(textOf(rows[0], "name.String"), "rival");
    EXPECT_EQ(textOf(rows[0], "result.String"), "won 2:1");
    EXPECT_EQ(intOf(rows[0], "attack.Visible"), 1);
    screen->onSideBar(button, 0);
    drain();
    frames.step();
    EXPECT_EQ(button->getTag(), 0);
    EXPECT_EQ(laddertest::timelineOf(right), "fadeout");
    // Still one call after the closing press; the history was asked for by the first press alone.
    EXPECT_EQ(world.callsTo(MenuLadder::kGetHistory).size(), 1u);

    auto* left = screen->getControlByName<QuorvelLib::Actor>("sbLeft");
    engine::Node* leftButton = sideBarButton(screen, "sbLeft");
    // The left bar shows the payout table, which is filled when the ladder opens, so neither press
    // needs the server and the number of history calls stays at 1.
    screen->onSideBar(leftButton, 0);
    frames.step();
    EXPECT_EQ(leftButton->getTag(), MenuLadder::kOpenTag);
    EXPECT_EQ(laddertest::timelineOf(left), "fadein");
    screen->onSideBar(leftButton, 0);
    frames.step();
    EXPECT_EQ(laddertest::timelineOf(left), "fadeout");
    EXPECT_EQ(world.callsTo(MenuLadder::kGetHistory).size(), 1u);
}

TEST_F(MenuLadderTest, TheContentShowsAfterTheFirstListAndAFailedOneClosesTwoScreens) {
    // A reply that arrives but carries a negative result: the ladder stays on the stack, with its
    // content hidden and no user shown.
    world.script(MenuLadder::kGetOpList, testserver::Reply::record([] {
                     tr::getReputationOpList::Response r;
                     r.__set_Result(-5);
                     r.__set_Message("refused");
                     return r;
                 }()));
    MenuLadder* screen = openLadder();
    EXPECT_FALSE(shown(screen, "root"));
    EXPECT_EQ(labelOf(screen, "name"), "");

    // Held so that the list is still out when the pushed screen is read.
    world.holdNextAnswer(MenuLadder::kGetOpList, 1000);
    // The refusal served the first call alone; this ladder gets the fixture's ordinary list.
    screen = push(MenuLadder::create());
    EXPECT_FALSE(shown(screen, "root"));
    drain();
    frames.step();
    EXPECT_TRUE(shown(screen, "root"));
    EXPECT_EQ(labelOf(screen, "name"), "me");

    // A dropped first list takes the ladder and the screen beneath with it.
    QuorvelLib::Director::s_forceTransition = true;
    // Builds a stack with two plain screens, one for the failing ladder to take with it and one to
    // remain.
    QuorvelLib::Director::popAllAndRunWithScene(laddertest::Beneath::make());
    frames.step();
    push(laddertest::Beneath::make());
    // Measured before the ladder is pushed. From a depth of 2 the stack goes to 3 and then falls
    // to 1, one below where it began.
    const size_t depth = QuorvelLib::Director::getSceneStack().size();
    // Held back long enough that the ladder is seen on the stack before it.
    world.script(MenuLadder::kGetOpList, testserver::Reply::withStatus(500).delayed(1000));
    push(MenuLadder::create());
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), depth + 1);
    drain();
    // The screens leave over the following frames, so the depth is read after these.
    frames.step(3);
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), depth - 1);
}

}  // namespace

TEST_F(MenuLadderTest, TheOpponentListEndsScrolledToItsBottom) {
    // Thirty rows are taller than the panel; two are not and stay in view.
    for (int count : {30, 2}) {
        SCOPED_TRACE(count);
        std::vector<ks::structUserBriefBase> list;
        for (int id = 1; id <= count; ++id) list.push_back(opponent(id));
        setOpponents(list);
        MenuLadder* screen = openLadder();
        auto* players = screen->getControlByName<QuorvelLib::ZelkList>("lstPlayers");
        ASSERT_NE(players, nullptr);
        QuorvelLib::ZelkItemContainer* container = players->getItemContainer();
        ASSERT_NE(container, nullptr);
        const float rowsHeight = container->getHeight();
        const float panelHeight = players->getContentSize().height;
        // The container's top stands at the rows' height, so its last row
        // meets the panel's foot; a short list keeps its top at the panel's.
        EXPECT_FLOAT_EQ(container->getPositionY(), std::max(rowsHeight, panelHeight));
        // Makes sure that the two counts really stand for a list that is too tall and one that
        // fits; without this the test could pass with both on the same side.
        EXPECT_EQ(rowsHeight > panelHeight, count == 30);
        const auto rows = rowsOf(screen, "lstPlayers");
        ASSERT_EQ(rows.size(), static_cast<size_t>(count));
        // The first opponent is the row at the bottom.
        EXPECT_EQ(rows.back()->getGUID(), 1);
    }
}

TEST_F(MenuLadderTest, TheExchangeHistoryRuleAndVipButtonsOpenTheirScreensOverTheLadder) {
    struct Case {
        const char* name;
        // A pointer to the handler lets one loop press all four buttons. The handlers are called
        // with a null sender, so they may not depend on it.
        void (MenuLadder::*press)(engine::Ref*);
        bool (*opened)();
    };
    for (const Case& row :
         {Case{"exchange", &MenuLadder::onExchange,
               [] { return topIs<ferv::MenuLadderExchange>(); }},
          Case{"history", &MenuLadder::onHistory, [] { return topIs<ferv::MenuLadderHistory>(); }},
          Case{"rule", &MenuLadder::onRule, [] { return topIs<ferv::MenuLadderRule>(); }},
          Case{"vip", &MenuLadder::onVIP, [] { return topIs<ferv::MenuVIP>(); }}}) {
        SCOPED_TRACE(row.name);
        MenuLadder* screen = openLadder();
        (screen->*row.press)(nullptr);
        drain();
        frames.step(2);
        EXPECT_TRUE(row.opened());
        // The ladder, the screen it was opened over and the new one: the ladder is kept beneath
        // and not replaced.
        EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 3u);
    }
}
