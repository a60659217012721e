// The raid opponent: the search and what it costs, the card locks, the
// countdown, the challenge with its locks and the match's own updates.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calcMatch_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "match/ScnPreview.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "screens/modes/MenuPvPDetail.h"
#include "screens/modes/MenuPvPSearch.h"
#include "searchOpponent_types.h"
#include "support/InputLockCheck.h"
#include "support/NodeLookup.h"
#include "tests/screens/modes/PvPFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::labelOf;
using campaigntest::shown;
using ferv::MenuPvPDetail;
using pvptest::timelineOf;

// Planted as the opponent's user id in the search reply and expected back as TeamId1 of the
// challenge request.
constexpr int kOpponentId = 5001;

ks::Goods goods(int id) {
    ks::Goods out;
    out.__set_Id(id);
    out.__set_Quantity(1);
    out.__set_Category(ks::CategoryType::Equip);
    return out;
}

// The rank decides what locking the piece costs: it is the key into LockPiecesCost, which SetUp
// fills for ranks 1 and 2 only.
ks::structGoodsBrief brief(int id, int rank) {
    ks::structGoodsBrief out;
    out.__set_Id(id);
    out.__set_Name("piece " + std::to_string(id));
    out.__set_Category(ks::CategoryType::Equip);
    out.__set_Rank(static_cast<int8_t>(rank));
    out.__set_Quantity(1);
    return out;
}

class MenuPvPDetailTest : public pvptest::PvPFixture {
protected:
    void SetUp() override {
        PvPFixture::SetUp();
        // At most two cards can be locked, at 5 diamonds for rank 1 and 8 for rank 2. Piece 13 has
        // rank 9, which has no price, so it locks for nothing. The bag starts empty so that later
        // piece counts come from the test alone.
        ks::structGlobalVals& vals = data->getGlobalVals();
        vals.__set_LockPiecesCount(2);
        vals.__set_LockPiecesCost({{1, 5}, {2, 8}});
        data->getBag().clear();
        pvp.setOpponent(opponent({brief(11, 1), brief(12, 2), brief(13, 9)}));
    }
    static tr::searchOpponent::Response opponent(const std::vector<ks::structGoodsBrief>& drops) {
        using WL = tr::searchOpponent::WinLose;
        using FM = tr::searchOpponent::FansMoney;
        tr::searchOpponent::Response reply;
        ks::structUserBriefBase base;
        base.__set_Id(kOpponentId);
        base.__set_Name("raider");
        base.__set_Level(12);
        base.__set_SoftMoney(3000);
        base.__set_Fans(400);
        reply.opponentBriefInfo.__set_UserBriefBase(base);
        reply.opponentBriefInfo.__set_TeamFormationId(1);
        // The reply keys its drops by id, so a repeated id would leave a single drop, the last one
        // given, and the order of the vector is lost in favour of ascending ids.
        std::map<int32_t, ks::structGoodsBrief> byId;
        for (const ks::structGoodsBrief& d : drops) byId[d.Id] = d;
        reply.opponentBriefInfo.__set_UserGoodsBrief(byId);
        // The LOSE side leaves out money on purpose: the screen has to cope with the missing key
        // and show a plain "0", without a sign.
        reply.__set_myWinLoseInfo(
            {{WL::WIN, {{FM::FANS, 30}, {FM::MONEY, 200}}}, {WL::LOSE, {{FM::FANS, -10}}}});
        return reply;
    }
    // A match reply in which the user holds side 0: result 0 with score0 above score1 is a win. It
    // always names piece 40 as the raided one and 17 as the credit, whoever wins, so a test can
    // tell what the outcome itself changes.
    static tr::calcMatch::Response match(int result, int score0, int score1) {
        tr::calcMatch::Response reply;
        reply.__set_Result(static_cast<int8_t>(result));
        ks::GameResult game;
        game.__set_Score0(static_cast<int8_t>(score0));
        game.__set_Score1(static_cast<int8_t>(score1));
        reply.__set_MatchResult(game);
        ks::Userbase user;
        user.__set_Id(testserver::GameWorld::kUserId);
        user.__set_Level(10);
        reply.__set_oldUserBase(user);
        reply.__set_UserBase(user);
        reply.__set_RobPieces({goods(40)});
        reply.__set_CreditGot(17);
        // The match and the user base are marked present, the two parts that the envelope-only
        // reply of the challenge test lacks.
        reply.__isset.MatchResult = true;
        reply.__isset.UserBase = true;
        return reply;
    }
    // Puts the search screen underneath, so a closed detail screen has something to return to. The
    // search goes out on entry; drain lets its answer arrive and the single frame after it lets
    // the screen poll that answer. Replies must therefore be set up before this call.
    MenuPvPDetail* open() {
        startFresh(ferv::MenuPvPSearch::create());
        drain();
        MenuPvPDetail* screen = push(MenuPvPDetail::create());
        drain();
        frames.step();
        return screen;
    }
    // Finds a card's button through the row data, whose GUID is the drop's id. A row has a linked
    // item only while a cell is bound to it, so the result is null for a row scrolled out of view
    // as well as for an unknown id.
    engine::Node* cardButton(MenuPvPDetail* screen, int id) {
        auto* grid = screen->getControlByName<QuorvelLib::ZelkGrid>("rewardsGrid");
        for (const auto& row : grid->getItemContainer()->getItemDatas())
            if (row->getGUID() == id && row->getLinkItem() != nullptr)
                return row->getLinkItem()->getControlByName("btnCard");
        return nullptr;
    }
    // The handler learns which card is meant from the button passed as sender. A failed ASSERT
    // here leaves only this helper, so the calling test runs on and fails at its own checks.
    void tapCard(MenuPvPDetail* screen, int id) {
        engine::Node* button = cardButton(screen, id);
        ASSERT_NE(button, nullptr) << id;
        screen->onCardGoods(button, 0);
    }
};

TEST_F(MenuPvPDetailTest, AFoundOpponentCostsTheSearchAndShowsWhatTheRaidBrings) {
    MenuPvPDetail* screen = open();
    ASSERT_EQ(world.callsTo(MenuPvPDetail::kSearchOpponent).size(), 1u);
    EXPECT_EQ(world.callsTo(MenuPvPDetail::kSearchOpConfirm).size(), 1u);
    // The user starts with 10000, the amount a refused search leaves untouched, and one search
    // takes 500.
    EXPECT_EQ(data->getUserbase().SoftMoney, 9500);
    EXPECT_EQ(timelineOf(screen), "opDetail");
    EXPECT_TRUE(shown(screen, "opDetailNode"));
    EXPECT_EQ(labelOf(screen, "userName"), "raider");
    EXPECT_EQ(labelOf(screen, "level"), "12");
    EXPECT_EQ(labelOf(screen, "coin"), "3000");
    EXPECT_EQ(labelOf(screen, "earnFans"), "+30");
    EXPECT_EQ(labelOf(screen, "earnCoin"), "+200");
    EXPECT_EQ(labelOf(screen, "lostFans"), "-10");
    // The losing side of the reply has fans but no money entry, hence the zero.
    EXPECT_EQ(labelOf(screen, "lostCoin"), "0");
    EXPECT_EQ(labelOf(screen, "timer"), "60");
    EXPECT_EQ(labelOf(screen, "LockedNum"), "0 / 2");
    EXPECT_FALSE(shown(screen, "noCard"));
    EXPECT_EQ(screen->getControlByName<QuorvelLib::ZelkGrid>("rewardsGrid")
                  ->getItemContainer()
                  ->getItemDatas()
                  .size(),
              3u);
}

TEST_F(MenuPvPDetailTest, TheSearchGoesWithoutTheLockAndASecondOneWaitsForTheFirst) {
    startFresh(ferv::MenuPvPSearch::create());
    drain();
    // The search the screen sends on entry must still be out when the
    // button is pressed, however fast the loopback server answers.
    world.holdNextAnswer(MenuPvPDetail::kSearchOpponent, 1000);
    MenuPvPDetail* screen = push(MenuPvPDetail::create());
    // No locked request and live touch: the player can still press buttons while the search is
    // out, so the screen itself has to keep a second search from starting.
    EXPECT_TRUE(screen->getLockedRequests().empty());
    EXPECT_TRUE(touchEnabled());
    screen->onSearch(nullptr);
    drain();
    frames.step();
    // The press made during the first search sent nothing and was not queued either. Only the
    // press after the answer counts as the second search.
    EXPECT_EQ(world.callsTo(MenuPvPDetail::kSearchOpponent).size(), 1u);
    screen->onSearch(nullptr);
    drain();
    frames.step();
    EXPECT_EQ(world.callsTo(MenuPvPDetail::kSearchOpponent).size(), 2u);
    // Two answered searches at 500 each: 10000 - 1000 = 9000. The ignored press is not charged.
    EXPECT_EQ(data->getUserbase().SoftMoney, 9000);
}

TEST_F(MenuPvPDetailTest, ARefusedOrFailedSearchShowsTheErrorAndCostsNothing) {
    // A refusal brings its own message, which goes to the label as it is. The failed transfer
    // further down has none, so the screen falls back to text T363.
    world.scriptResult(MenuPvPDetail::kSearchOpponent, 3, "nobody around");
    MenuPvPDetail* screen = open();
    EXPECT_EQ(timelineOf(screen), "error");
    EXPECT_EQ(labelOf(screen, "errorMsg"), "nobody around");
    EXPECT_EQ(data->getUserbase().SoftMoney, 10000);
    EXPECT_TRUE(world.callsTo(MenuPvPDetail::kSearchOpConfirm).empty());

    world.script(MenuPvPDetail::kSearchOpponent, testserver::Reply::withStatus(500));
    screen = open();
    EXPECT_EQ(timelineOf(screen), "error");
    EXPECT_EQ(labelOf(screen, "errorMsg"), "T363");
    EXPECT_TRUE(topIs<MenuPvPDetail>());
    // Neither screen shows an opponent: the countdown stands still.
    frames.advanceTime(70.0);
    EXPECT_TRUE(topIs<MenuPvPDetail>());
}

TEST_F(MenuPvPDetailTest, LocksToggleUpToTheCapAndANewSearchClearsThem) {
    MenuPvPDetail* screen = open();
    tapCard(screen, 11);
    EXPECT_EQ(screen->getLockedDiamonds(), 5);
    EXPECT_TRUE(shown(screen, "nodeCost"));
    EXPECT_FALSE(shown(screen, "lblClickToLock"));
    // A second tap on the same card takes the lock back along with its 5 diamonds, and the hint to
    // click returns once no card is locked.
    tapCard(screen, 11);
    EXPECT_TRUE(screen->getLockedCards().empty());
    EXPECT_EQ(labelOf(screen, "diamondUsed"), "0");
    EXPECT_TRUE(shown(screen, "lblClickToLock"));

    // Rank 9 has no entry in the price table, so this lock takes one of the two places but adds 0
    // to the cost.
    tapCard(screen, 13);
    EXPECT_EQ(screen->getLockedDiamonds(), 0);
    tapCard(screen, 11);
    tapCard(screen, 12);
    // Cards 13 and 11 fill both places, so the tap on 12 is dropped without a dialog. The list
    // keeps the order of the taps, and the cost stays 0 + 5 rather than growing by 8.
    EXPECT_EQ(screen->getLockedCards(), (std::vector<int32_t>{13, 11}));
    EXPECT_EQ(labelOf(screen, "LockedNum"), "2 / 2");
    EXPECT_EQ(labelOf(screen, "diamondUsed"), "5");
    // Locking only adds up a cost on the screen; the user's own diamonds are still the full 100.
    EXPECT_EQ(data->getUserbase().HardMoney, 100);

    screen->onSearch(nullptr);
    drain();
    frames.step();
    EXPECT_TRUE(screen->getLockedCards().empty());
    EXPECT_EQ(labelOf(screen, "LockedNum"), "0 / 2");
    EXPECT_EQ(screen->getCountdown(), 60);
}

TEST_F(MenuPvPDetailTest, ALockBeyondTheDiamondsAsksAndStaysUnlocked) {
    // Ten diamonds pay for the first lock at 5 but not for both: 5 + 8 = 13. The check has to use
    // the running total, since 8 alone would still be affordable.
    data->getUserbase().__set_HardMoney(10);
    MenuPvPDetail* screen = open();
    tapCard(screen, 11);
    tapCard(screen, 12);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::ConfirmDialog>(); }));
    EXPECT_EQ(screen->getLockedCards(), (std::vector<int32_t>{11}));
    EXPECT_EQ(screen->getLockedDiamonds(), 5);
}

TEST_F(MenuPvPDetailTest, AnOpponentWithoutDropsShowsNoCard) {
    pvp.setOpponent(opponent({}));
    MenuPvPDetail* screen = open();
    EXPECT_TRUE(shown(screen, "noCard"));
    EXPECT_TRUE(screen->getControlByName<QuorvelLib::ZelkGrid>("rewardsGrid")
                    ->getItemContainer()
                    ->getItemDatas()
                    .empty());
}

TEST_F(MenuPvPDetailTest, TheTeamBoxSlidesTheOpponentsTeamInAndOut) {
    MenuPvPDetail* screen = open();
    QuorvelLib::ZelkCheckBox* box = QuorvelLib::ZelkCheckBox::create();
    // The box is set without raising its event, so the timeline moves only through the direct call
    // below. The handler reads the checked state from the sender it is given, which is why a box
    // that is not part of the screen will do.
    box->setCheckedNoEvent(true);
    screen->onTeamDetail(box);
    EXPECT_EQ(timelineOf(screen), "teamin");
    box->setCheckedNoEvent(false);
    screen->onTeamDetail(box);
    EXPECT_EQ(timelineOf(screen), "teamout");
    // Anything else sends nothing to the timelines.
    screen->onTeamDetail(nullptr);
    EXPECT_EQ(timelineOf(screen), "teamout");
}

TEST_F(MenuPvPDetailTest, TheCountdownClosesTheScreenOnTheSixtyFirstTick) {
    MenuPvPDetail* screen = open();
    // After 59 ticks the label reads 1, after 60 it reads 0 with the screen still open, and only
    // the next tick closes it. The two extra frames let the pop finish.
    frames.advanceTime(59.0);
    EXPECT_EQ(labelOf(screen, "timer"), "1");
    frames.advanceTime(1.0);
    EXPECT_EQ(labelOf(screen, "timer"), "0");
    EXPECT_TRUE(topIs<MenuPvPDetail>());
    frames.advanceTime(1.0);
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuPvPSearch>());
}

// The countdown tick goes by the screen's scheduleUpdate; the per-frame
// step still polls the replies (the opponent came in).
TEST_F(MenuPvPDetailTest, ScheduleUpdateIsTheCountdownTick) {
    MenuPvPDetail* screen = open();
    EXPECT_EQ(screen->getCountdown(), MenuPvPDetail::kCountdown);
    // Called by hand, with no time passing on the frame clock, so exactly one step of the
    // countdown can be seen.
    screen->scheduleUpdate(1.f);
    EXPECT_EQ(screen->getCountdown(), MenuPvPDetail::kCountdown - 1);
    EXPECT_EQ(labelOf(screen, "timer"), std::to_string(MenuPvPDetail::kCountdown - 1));
}

TEST_F(MenuPvPDetailTest, AChallengeCarriesTheLocksAndHoldsTheCountdownWhileOut) {
    // The envelope alone: neither the match nor the user base.
    world.script(MenuPvPDetail::kCalcMatch,
                 testserver::Reply::bytes(testserver::GameWorld::envelopeBytes(4, "no match"))
                     .delayed(4000));
    MenuPvPDetail* screen = open();
    tapCard(screen, 13);
    tapCard(screen, 11);
    // Fifty ticks leave 10 on the countdown. The 15 seconds after the challenge would take it past
    // zero and close the screen, so finding the screen still on top shows that the countdown waits
    // while the request is out.
    frames.advanceTime(50.0);
    screen->onChallenge(nullptr);
    frames.advanceTime(15.0);
    EXPECT_TRUE(topIs<MenuPvPDetail>());
    // A reply with neither a match nor a user base ends in a message box instead of the match
    // scene.
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MessageBox>(); }));
    const auto sent = world.requests<tr::calcMatch::Request>(MenuPvPDetail::kCalcMatch);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].TeamId1, kOpponentId);
    EXPECT_EQ(sent[0].TeamType0, tr::calcMatch::MatchTeamType::MTT_USER);
    EXPECT_EQ(sent[0].TeamType1, tr::calcMatch::MatchTeamType::MTT_USER);
    EXPECT_EQ(sent[0].MatchMode, ks::MatchMode::MODE_PVP);
    // The locked ids travel in the order they were tapped, not sorted, and the free lock on 13 is
    // sent like a paid one.
    EXPECT_EQ(sent[0].PiecesIDsLocked, (std::vector<int32_t>{13, 11}));
    EXPECT_EQ(data->getGotCampScore(), 0);
}

TEST_F(MenuPvPDetailTest, ARefusedOrFailedChallengeGivesTheScreenBackForAnotherTry) {
    // The two failures differ in one visible way: a refusal raises a dialog that has to be
    // dismissed first, a failed transfer raises none. After that both must leave the screen on
    // top, with its locks released and touch enabled.
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "transfer failed");
        if (refused)
            world.scriptResult(MenuPvPDetail::kCalcMatch, -5, "no raid now");
        else
            world.script(MenuPvPDetail::kCalcMatch, testserver::Reply::withStatus(500));
        MenuPvPDetail* screen = open();
        screen->onChallenge(nullptr);
        drain();
        frames.step(2);
        EXPECT_TRUE(testsupport::locksReleased(screen));
        EXPECT_TRUE(screen->getLockedRequests().empty());
        EXPECT_EQ(ferv::ConfirmDialog::isShowing(), refused);
        if (refused) {
            ASSERT_TRUE(tapDialogButton(0));
        }
        EXPECT_TRUE(topIs<MenuPvPDetail>());
        EXPECT_TRUE(touchEnabled());
        // A second challenge goes out and starts the match.
        campaign.setMatchReply(match(0, 2, 1));
        screen->onChallenge(nullptr);
        drain();
        frames.step(2);
        EXPECT_TRUE(topIs<ferv::ScnPreview>());
    }
}

TEST_F(MenuPvPDetailTest, TheMatchMovesTheRaidedPiecesAndStoresTheCredit) {
    // The bag holds one piece 40 before each raid. A win adds the raided one, 1 + 1 = 2; a loss
    // takes it away, 1 - 1 = 0; a result other than 0 moves nothing, even with a winning score of
    // 2 to 1.
    struct Case {
        const char* name;
        int result, score0, score1;
        int inBag;
    };
    for (const Case& row :
         {Case{"won", 0, 2, 1, 2}, Case{"lost", 0, 0, 1, 0}, Case{"other result", 5, 2, 1, 1}}) {
        SCOPED_TRACE(row.name);
        // The passes share the same user data, so the bag and the credit are put back before each
        // one; otherwise the pieces and the 17 of the last raid would still be there.
        data->getBag().clear();
        std::vector<ks::Goods> held{goods(40)};
        data->insertGoodsToBag(held);
        data->setGotCampScore(0);
        campaign.setMatchReply(match(row.result, row.score0, row.score1));
        MenuPvPDetail* screen = open();
        screen->onChallenge(nullptr);
        drain();
        frames.step(2);
        EXPECT_TRUE(topIs<ferv::ScnPreview>());
        auto piece = data->getBag().find(40);
        // A piece that is gone may have no entry or an entry with quantity 0; both count as none.
        EXPECT_EQ(piece == data->getBag().end() ? 0 : piece->second.Quantity, row.inBag);
        // The credit is stored in all three cases, as it does not depend on who won.
        EXPECT_EQ(data->getGotCampScore(), 17);
    }
}

// A raid with 65,536 drops: every drop is a row, cells are made only for the
// rows in view, each with its card, and a lock survives its cell being taken
// for another row and given back.
TEST_F(MenuPvPDetailTest, ALongDropListBindsOnlyTheCardsInViewAndKeepsTheLocks) {
    constexpr int kLong = 65536;
    std::vector<ks::structGoodsBrief> drops;
    drops.reserve(kLong);
    for (int id = 1; id <= kLong; ++id) {
        ks::structGoodsBrief drop = brief(id, 1);
        // Odd ids become Uniform and even ids Piece, so the first two rows cover both kinds of
        // card.
        drop.__set_Category(id % 2 == 0 ? ks::CategoryType::Piece : ks::CategoryType::Uniform);
        drops.push_back(drop);
    }
    pvp.setOpponent(opponent(drops));
    MenuPvPDetail* screen = open();
    auto* grid = screen->getControlByName<QuorvelLib::ZelkGrid>("rewardsGrid");
    ASSERT_NE(grid, nullptr);
    QuorvelLib::ZelkItemContainer* container = grid->getItemContainer();
    ASSERT_EQ(container->getItemDatas().size(), static_cast<size_t>(kLong));
    // Counts only visible list items among the container's children, so a cell that is kept but
    // hidden does not add to the number.
    auto cells = [container] {
        size_t n = 0;
        for (engine::Node* child : container->getChildren())
            if (dynamic_cast<QuorvelLib::ZelkItem*>(child) != nullptr && child->isVisible()) ++n;
        return n;
    };
    EXPECT_GE(cells(), 3u);
    EXPECT_LE(cells(), 64u);
    // The bound covers the whole screen: even one node for each of the 65,536 rows would break it.
    EXPECT_LE(testsupport::countNodes(screen), 20000u);
    for (int id : {1, 2}) {
        engine::Node* button = cardButton(screen, id);
        ASSERT_NE(button, nullptr) << id;
        engine::Node* card =
            QuorvelLib::ZelkItem::findParentZelkItem(button)->getControlByName("card");
        ASSERT_NE(card, nullptr);
        // Exactly one child: the card was built, and binding the cell did not stack a second one
        // on top of it.
        EXPECT_EQ(card->getChildren().size(), 1u) << id;
    }

    tapCard(screen, 1);
    ASSERT_EQ(screen->getLockedCards(), (std::vector<int32_t>{1}));
    grid->gotoToItem(kLong);
    frames.step();
    // With the list at its far end, row 1 has given up its cell and its button cannot be found,
    // though its row data and its lock remain.
    EXPECT_EQ(cardButton(screen, 1), nullptr);
    ASSERT_NE(cardButton(screen, kLong), nullptr);
    EXPECT_LE(cells(), 64u);
    grid->gotoInitPosition();
    frames.step();
    // Row 1 is bound to a cell again, perhaps a different one, so the mark has to be set from the
    // screen's list of locks at binding and cannot be left to the cell to remember.
    engine::Node* back = cardButton(screen, 1);
    ASSERT_NE(back, nullptr);
    engine::Node* mark =
        QuorvelLib::ZelkItem::findParentZelkItem(back)->getControlByName("selected");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    // Row 2 never was locked: its cell, perhaps the one row 1 had, shows no mark.
    engine::Node* other = QuorvelLib::ZelkItem::findParentZelkItem(cardButton(screen, 2))
                              ->getControlByName("selected");
    EXPECT_FALSE(other->isVisible());
}

}  // namespace
