// The camp hub's actions: plain and boosted matches with their reply, the
// cool-down purchase, the camp switch and the reward claim.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "match/AClub.h"
#include "match/ScnPreview.h"
#include "screens/modes/MenuCampBonusInfo.h"
#include "screens/modes/MenuCampChoose.h"
#include "screens/modes/MenuCampMatch.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/MenuVIP.h"
#include "tests/screens/modes/CampFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::labelOf;
using ferv::MenuCampMatch;

// Builds one reward item; its category is fixed to Equip, so tests tell items apart by id and
// quantity.
ks::Goods goods(int id, int quantity) {
    ks::Goods out;
    out.__set_Id(id);
    out.__set_Quantity(quantity);
    out.__set_Category(ks::CategoryType::Equip);
    return out;
}

// Tests prepare the server's answers through camps or world, open the hub, call the button's
// handler directly and drain the replies. The shared user data then shows what the reply changed.
class MenuCampActionsTest : public camptest::CampFixture {
protected:
    void SetUp() override {
        CampFixture::SetUp();
        // Gives the user one player with a known form of 3, so a match reply that wrongly
        // overwrote forms would be noticed. The map key and UniqueID are both 5.
        ks::Player player;
        player.__set_UniqueID(5);
        player.__set_Form(3);
        data->getUserTeam().Players[5] = player;
    }

    // A match reply: old base 500 diamonds, new base 480, 7 camp points.
    tr::calcMatch::Response match(int result, bool records) {
        tr::calcMatch::Response reply;
        reply.__set_Result(static_cast<int8_t>(result));
        ks::GameResult game;
        game.__set_Score0(2);
        game.__set_Score1(1);
        reply.__set_MatchResult(game);
        // Both bases start from the current user, so fields other than diamonds stay as they are.
        // The gap of 500 - 480 = 20 equals the price of a boost.
        ks::Userbase before = data->getUserbase();
        before.__set_HardMoney(500);
        ks::Userbase after = before;
        after.__set_HardMoney(480);
        reply.__set_oldUserBase(before);
        reply.__set_UserBase(after);
        reply.__set_CreditGot(7);
        reply.__set_GoodsGot({goods(40, 2)});
        ks::Userteam op;
        op.__set_Name("them");
        reply.__set_opTeam(op);
        // With records false the values are still filled in but flagged as absent, so a reader
        // must go by the flags.
        reply.__isset.MatchResult = records;
        reply.__isset.UserBase = records;
        return reply;
    }

    // Null when the top screen is not a message box, so tests use it both to answer a question and
    // to check that none was asked.
    ferv::MessageBox* question() { return dynamic_cast<ferv::MessageBox*>(top()); }
};

// The old balance is what the later screens compare with. For a boosted match the 20 diamonds are
// taken off it first, 500 - 20 = 480, so the boost does not look like a loss from the match.
TEST_F(MenuCampActionsTest, TheMatchStoresTheOldDiamondsWithoutTheBoostPrice) {
    struct Row {
        const char* name;
        bool boosted;
        int oldDiamonds;
    } rows[] = {{"plain", false, 500}, {"boosted", true, 480}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        camps.setMatch(match(0, true));
        // The rows share the global data, so the goods and points of the first row are removed
        // before the second one checks for 2 and 7.
        data->getBag().clear();
        data->setGotCampScore(0);
        MenuCampMatch* screen = open<MenuCampMatch>();
        const size_t before = world.callsTo(MenuCampMatch::kCalcMatch).size();
        const size_t infosBefore = world.callsTo(MenuCampMatch::kGetCampInfos).size();
        if (row.boosted)
            screen->onMatchCritical(nullptr);
        else
            screen->onMatch(nullptr);
        EXPECT_EQ(data->getCurGameMode(), ks::MatchMode::MODE_CAMP);
        // The price is noted on the screen as soon as the button is pressed, before the reply that
        // needs it can arrive; a plain match notes 0.
        EXPECT_EQ(screen->getIntValues()[MenuCampMatch::kRouseCostKey], row.boosted ? 20 : 0);
        ASSERT_TRUE(pumpUntil([] { return topIs<ferv::ScnPreview>(); }));
        const auto sent = world.requests<tr::calcMatch::Request>(MenuCampMatch::kCalcMatch);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().TeamId0, testserver::GameWorld::kUserId);
        EXPECT_EQ(sent.back().TeamId1, -1);
        EXPECT_EQ(sent.back().MatchMode, ks::MatchMode::MODE_CAMP);
        EXPECT_EQ(sent.back().Rouse, row.boosted);
        EXPECT_EQ(data->getOldUserbase().HardMoney, row.oldDiamonds);
        EXPECT_EQ(data->getUserbase().HardMoney, 480);
        EXPECT_EQ(data->getGotCampScore(), 7);
        EXPECT_EQ(data->getBag()[40].Quantity, 2);
        EXPECT_EQ(data->getCurrentClub1()->getTeamData().Name, "them");
        // The empty form map leaves the players' form alone.
        EXPECT_EQ(data->getUserTeam().Players[5].Form, 3);
        // The hub refreshes while the match plays.
        ASSERT_TRUE(pumpUntil(
            [&] { return world.callsTo(MenuCampMatch::kGetCampInfos).size() == infosBefore + 1; }));
    }
}

// Whether a match starts depends on the records and not on the result: 3 with both records opens
// the preview, while 3 without them shows a message. The row with 0x40 must start its match as
// well.
TEST_F(MenuCampActionsTest, AReplyWithoutTheRecordsStartsNoMatch) {
    struct Row {
        const char* name;
        int result;
        bool records;
        bool preview;
    } rows[] = {
        {"other result with both records", 3, true, true},
        {"other result without them", 3, false, false},
        {"achievement bit on a success", 0x40, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        camps.setMatch(match(row.result, row.records));
        // Replaces the prepared reply with a bare result and message, so nothing of the match
        // reaches the hub.
        if (!row.records) world.scriptResult(MenuCampMatch::kCalcMatch, 3, "busy");
        MenuCampMatch* screen = open<MenuCampMatch>();
        screen->onMatch(nullptr);
        drain();
        frames.step(2);
        EXPECT_EQ(topIs<ferv::ScnPreview>(), row.preview);
        if (!row.preview) {
            EXPECT_TRUE(topIs<ferv::MessageBox>());
        }
    }
    // Counted over the whole table, so the row with the 0x40 bit must not start an achievement
    // check either.
    EXPECT_EQ(overlay->achievementChecks, 0);
}

TEST_F(MenuCampActionsTest, AFailedMatchCallLeavesTheHubInCampMode) {
    MenuCampMatch* screen = open<MenuCampMatch>();
    // The call fails at the HTTP level, so there is no reply to read. The hub must still release
    // its web lock and accept touches again, or the user would be stuck on it.
    world.script(MenuCampMatch::kCalcMatch, testserver::Reply::withStatus(500));
    screen->onMatch(nullptr);
    drain();
    frames.step(4);
    EXPECT_EQ(top(), screen);
    // The mode was set when the button was pressed, before the call, and a failure does not put it
    // back.
    EXPECT_EQ(data->getCurGameMode(), ks::MatchMode::MODE_CAMP);
    EXPECT_FALSE(ferv::ConfirmDialog::isShowing());
    EXPECT_EQ(screen->getWebLockCount(), 0);
    EXPECT_TRUE(touchEnabled());
    EXPECT_TRUE(world.callsTo(MenuCampMatch::kGetCampInfos).empty());
}

TEST_F(MenuCampActionsTest, ABoostShortOfDiamondsShowsTheDiamondDialogOnly) {
    // 10 diamonds are below the boost price of 20, so the check fails before anything is sent.
    data->getUserbase().__set_HardMoney(10);
    MenuCampMatch* screen = open<MenuCampMatch>();
    screen->onMatchCritical(nullptr);
    frames.step(2);
    EXPECT_TRUE(ferv::ConfirmDialog::isShowing());
    // Draining before the check gives a request sent by mistake the time to show up in the world's
    // log.
    drain();
    EXPECT_TRUE(world.callsTo(MenuCampMatch::kCalcMatch).empty());
}

TEST_F(MenuCampActionsTest, TheCoolDownIsBoughtAfterTheQuestion) {
    MenuCampMatch* screen = open<MenuCampMatch>();
    screen->onRevive(nullptr);
    frames.step(2);
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(labelOf(top(), "msg"), "T1448(15)");
    // The changed camp is set after the hub has opened, so the score of 44 can come only from the
    // reply to the purchase. Starting from mine keeps the other fields unchanged.
    tr::userCamp::Response bought = mine;
    bought.__set_CDTime(0);
    bought.__set_Score(44);
    camps.setUserCamp(bought);
    question()->onOk(nullptr);
    drain();
    frames.step(2);
    const auto sent = world.requests<tr::userCamp::Request>(MenuCampMatch::kUserCamp);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].ClearCDTime);
    // The request has to ask for the cool-down alone: ClearCDTime is set and no new camp id is
    // given.
    EXPECT_FALSE(sent[0].OptNewCampId.IsDefined);
    EXPECT_EQ(labelOf(screen, "points"), "44");
    EXPECT_TRUE(touchEnabled());
}

TEST_F(MenuCampActionsTest, ReviveShortOfDiamondsAsksNothing) {
    // 5 diamonds do not cover the 15 named in the question, so the diamond dialog takes the
    // question's place.
    data->getUserbase().__set_HardMoney(5);
    MenuCampMatch* screen = open<MenuCampMatch>();
    screen->onRevive(nullptr);
    frames.step(2);
    EXPECT_EQ(question(), nullptr);
    EXPECT_TRUE(ferv::ConfirmDialog::isShowing());
}

TEST_F(MenuCampActionsTest, SwitchingCampAsksThenOpensTheChoice) {
    // The cost is set before the hub opens and has to reappear as the argument of the question,
    // "T1447(100)".
    ks::structGlobalVals vals;
    vals.__set_ChangeCampCostHardMoney(100);
    data->setGlobalVals(vals);
    MenuCampMatch* screen = open<MenuCampMatch>();
    screen->onSwitchCamp(nullptr);
    frames.step(2);
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(labelOf(top(), "msg"), "T1447(100)");
    question()->onOk(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuCampChoose>(); }));
}

// The count is fetched first, and the claim is sent only if it is above zero. Each row follows
// that chain to a different end: nothing to claim, a reward screen, or a refusal with the server's
// message.
TEST_F(MenuCampActionsTest, ClaimingAsksTheCountFirst) {
    struct Row {
        const char* name;
        int count;
        int claimResult;
        bool withList;
        bool rewardScreen;
    } rows[] = {
        {"nothing waiting", 0, 0, true, false},
        {"claimed", 2, 0, true, true},
        {"refused without the list", 2, 4, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A successful row raises the balance to 160, so each row goes back to 100.
        data->getUserbase().__set_SoftMoney(100);
        mine.__set_CampRewardsAvailable(true);
        store();
        // Starts at 1, a value no row expects at the end, so a count that was never updated would
        // fail the check.
        data->setCampRewardCount(1.f);
        tr::getCampRewardsCount::Response count;
        count.__set_RewardCount(row.count);
        camps.setRewardsCount(count);
        tr::receiveCampRewards::Response claim;
        claim.__set_Result(static_cast<int8_t>(row.claimResult));
        claim.__set_Message("later");
        ks::structRewards reward;
        reward.__set_SoftMoney(30);
        // Two rewards of 30 have to be added up: the reward screen shows 60 and the balance goes
        // from 100 to 160.
        claim.__set_RewardsList({reward, reward});
        camps.setReceiveRewards(claim);
        // The envelope alone: a reply without the list.
        if (!row.withList)
            world.scriptResult(MenuCampMatch::kReceiveRewards, static_cast<int8_t>(row.claimResult),
                               "later");
        const size_t claimsBefore = world.callsTo(MenuCampMatch::kReceiveRewards).size();
        MenuCampMatch* screen = open<MenuCampMatch>();
        screen->onGetRewards(nullptr);
        // Two rounds of draining are needed because the claim is sent only after the reply with
        // the count has been handled.
        drain();
        frames.step(2);
        drain();
        frames.step(2);
        // A successful claim brings the count to 0, while a refused one keeps the 2 that the
        // server reported.
        EXPECT_FLOAT_EQ(data->getCampRewardCount(), row.rewardScreen ? 0.f : float(row.count));
        if (row.count == 0) {
            EXPECT_EQ(laddertest::riseUp(screen), "T1449");
            EXPECT_EQ(world.callsTo(MenuCampMatch::kReceiveRewards).size(), claimsBefore);
            // Without a claim there is neither a reward screen nor a message box, so the remaining
            // checks do not apply.
            continue;
        }
        EXPECT_EQ(world.callsTo(MenuCampMatch::kReceiveRewards).size(), claimsBefore + 1);
        EXPECT_EQ(topIs<ferv::MenuFragResult>(), row.rewardScreen);
        // A refusal leaves the rewards marked as available, so the user can claim them later.
        EXPECT_EQ(data->getMyCamp().CampRewardsAvailable, !row.rewardScreen);
        EXPECT_EQ(data->getUserbase().SoftMoney, row.rewardScreen ? 160 : 100);
        if (row.rewardScreen)
            EXPECT_EQ(ferv::MenuFragResult::getRewardsData().SoftMoney, 60);
        else
            EXPECT_TRUE(topIs<ferv::MessageBox>());
    }
}

TEST_F(MenuCampActionsTest, TheHubOpensTheRewardTableAndBack) {
    MenuCampMatch* screen = open<MenuCampMatch>();
    screen->onRewardsPreview(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuCampBonusInfo>(); }));
    frames.step(60);
    // The static_cast is allowed because the ASSERT above has just proved the type of the top
    // screen.
    static_cast<ferv::MenuCampBonusInfo*>(top())->onBack(nullptr);
    frames.step(10);
    // Compares the pointer, so going back has to uncover the same hub and not build a new one.
    EXPECT_EQ(top(), screen);
}

TEST_F(MenuCampActionsTest, TheVipBadgeOpensTheVipPagesOverTheHub) {
    MenuCampMatch* screen = open<MenuCampMatch>();
    screen->onVIP(nullptr);
    drain();
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuVIP>());
    const auto& stack = QuorvelLib::Director::getSceneStack();
    // The size is checked first because the next line reads the second entry from the top, which
    // must be the hub lying directly beneath.
    ASSERT_GE(stack.size(), 2u);
    EXPECT_EQ(stack[stack.size() - 2], screen);
}

}  // namespace
