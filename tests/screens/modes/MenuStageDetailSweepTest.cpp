// The sweep on the stage detail: the counters, the checks of one and several
// sweeps, the reset of the day's sweeps and the sweep reply.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "match/AClub.h"
#include "quorvel/controls/ZelkSimpleButton.h"
#include "refreshWipeOutCount_types.h"
#include "screens/modes/MenuRefreshClubCount.h"
#include "screens/modes/MenuStage.h"
#include "screens/modes/MenuStageDetail.h"
#include "screens/modes/MenuWipeOutResult.h"
#include "tests/screens/modes/CampaignFixture.h"
#include "wipeOut_types.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::labelOf;
using ferv::MenuStageDetail;

// A reward of coins alone, so the merged total in the reply case is a plain sum.
ks::structRewards coins(int amount) {
    ks::structRewards out;
    out.__set_SoftMoney(amount);
    return out;
}

class MenuStageDetailSweepTest : public campaigntest::CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        // The stars per stage: stage 0 has the three that a sweep needs, while stage 1 with two is
        // there for the refusal.
        data->setChaptersNormal({campaigntest::chapter(0, {3, 2})});
        data->setCurChapter(0);
        data->setCurStage(0);
        data->setCurrentClub1(std::make_shared<ferv::AClub>(ks::Userteam()));
        ks::structGlobalVals vals;
        std::vector<ks::structVipItem> vip(2);
        // Only row 1 gets sweeps, and the user is level 1: 20 a day, of which setUsed(15) leaves
        // five.
        vip[1].__set_WipeOutCount(20);
        vals.__set_VIPDef(vip);
        vals.__set_RefreshWipeOutCountCost(50);
        // Indexed by level, so level 5 needs 500 to be complete. The experience gained by a sweep
        // is worked out from this table.
        vals.__set_UserLevelExp({0, 100, 200, 300, 400, 500, 600, 700});
        data->setGlobalVals(vals);
        ks::Userbase& user = data->getUserbase();
        user.__set_VIP(1);
        user.__set_Energy(100);
        user.__set_HardMoney(60);
        user.__set_SoftMoney(10);
        setUsed(15);
        ks::ClubBase club;
        club.__set_EnergyNeed(6);
        // A daily limit of 0 means no limit of the stage's own; the count is then held against 99,
        // which leaves 99 - 3 = 96 attempts.
        club.__set_DailyLimit(0);
        club.__set_DailyCount(3);
        data->setClubBase(club);
    }
    void setUsed(int used) { data->getUserValues().__set_WipeOutCount(static_cast<int16_t>(used)); }
    // The stage map's entry calls answer with the world's user: the case's
    // own state is put back before the stage detail opens.
    MenuStageDetail* open() {
        // Copies, not references: the replies to the entry calls write into the same client data,
        // and a reference would follow them.
        const ks::Userbase user = data->getUserbase();
        const auto values = data->getUserValues();
        const ks::structGlobalVals vals = data->getGlobalVals();
        const ks::ClubBase club = data->getClubBase();
        // The drain must come before the setters. A reply still under way would otherwise land
        // afterwards and overwrite the restored values.
        auto restore = [&] {
            drain();
            data->setUserbase(user);
            data->setUserValues(values);
            data->setGlobalVals(vals);
            data->setClubBase(club);
        };
        startFresh(ferv::MenuStage::create());
        frames.step();
        restore();
        MenuStageDetail* screen = push(MenuStageDetail::create());
        // Opening the detail can bring in replies too, so the state is put back once more. What a
        // case sets before open() therefore still holds when it presses a button.
        restore();
        return screen;
    }
    static QuorvelLib::ZelkSimpleButton* multiButton(MenuStageDetail* screen) {
        return screen->getControlByName<QuorvelLib::ZelkSimpleButton>("btnWipeOut10");
    }
    // Gives an empty list when the top screen is not a confirm dialog, so comparing with expected
    // codes also checks that a dialog is showing.
    static std::vector<int> dialogCodes() {
        auto* dialog = dynamic_cast<ferv::ConfirmDialog*>(top());
        return dialog != nullptr ? dialog->getButtonCodes() : std::vector<int>{};
    }
};

TEST_F(MenuStageDetailSweepTest, TheCountersShowTheDaysSweepsAndTheMultiSweepCount) {
    struct Row {
        const char* name;
        int vip;
        int used;
        int energyNeed;
        const char* counter;
        bool multiShown;
        int n;
    } rows[] = {
        // min(100 / 6 = 16, 20 - 15, 10, 99 - 3) = 5
        {"allowance decides", 1, 15, 6, "15/20", true, 5},
        {"one left", 1, 19, 6, "19/20", false, 1},
        {"a stage without energy cost", 1, 5, 0, "5/20", true, 10},
        {"no VIP row", 5, 15, 6, "15/0", false, -15},
    };
    // One left gives min(16, 1, 10, 96) = 1, and a single sweep needs no multi button. With no
    // energy cost that bound drops out instead of dividing by zero: min(15, 10, 96) = 10. Without
    // a VIP row the count is 0 - 15 = -15; it is passed on negative, and the button is hidden.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        data->getUserbase().__set_VIP(row.vip);
        setUsed(row.used);
        data->getClubBase().__set_EnergyNeed(static_cast<int8_t>(row.energyNeed));
        MenuStageDetail* screen = open();
        EXPECT_EQ(labelOf(screen, "wipeOutCount"), row.counter);
        EXPECT_EQ(MenuStageDetail::multiSweepCount(), row.n);
        ASSERT_NE(multiButton(screen), nullptr);
        EXPECT_EQ(multiButton(screen)->isVisible(), row.multiShown);
        if (row.multiShown) {
            EXPECT_EQ(multiButton(screen)->getString(), "T1516(" + std::to_string(row.n) + ")");
        }
    }
    // Without a VIP row every sweep goes to the reset dialog.
    open()->onWipeOut(nullptr);
    frames.step();
    EXPECT_EQ(dialogCodes(), (std::vector<int>{0, 90, 100}));
}

TEST_F(MenuStageDetailSweepTest, ASingleSweepStopsAtTheFirstFailedCheckAndSendsNothing) {
    struct Row {
        const char* name;
        int stage;
        int energy;
        int used;
        int dailyLimit;
        std::vector<int> codes;
        bool attempts;
        const char* message;
    } rows[] = {
        {"two stars", 1, 0, 20, 3, {40}, false, "T1515"},
        {"no energy", 0, 0, 20, 3, {0, 110}, false, nullptr},
        {"no sweeps left", 0, 100, 20, 3, {0, 90, 100}, false, nullptr},
        {"no attempts left", 0, 100, 15, 3, {}, true, nullptr},
    };
    // The order of the checks is stars, energy, sweeps, then attempts. Each row but the last also
    // fails a later check: two stars comes with no energy and no sweeps, for instance, and must
    // still end at T1515. A reordering would bring up the wrong dialog.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        data->setCurStage(row.stage);
        MenuStageDetail* screen = open();
        data->getUserbase().__set_Energy(row.energy);
        setUsed(row.used);
        // Three attempts are already used, so a limit of 3 leaves none.
        data->getClubBase().__set_DailyLimit(static_cast<int8_t>(row.dailyLimit));
        screen->onWipeOut(nullptr);
        frames.step();
        if (row.attempts) {
            EXPECT_TRUE(topIs<ferv::MenuRefreshClubCount>());
        } else {
            EXPECT_EQ(dialogCodes(), row.codes);
        }
        if (row.message != nullptr) {
            EXPECT_EQ(labelOf(top(), "msg"), row.message);
        }
    }
    drain();
    // Counted once after the whole table, so a request sent by any of the rows would show up.
    EXPECT_TRUE(world.callsTo(MenuStageDetail::kWipeOut).empty());
}

TEST_F(MenuStageDetailSweepTest, SeveralSweepsWithoutEnergyRiseUpAndOtherwiseSendN) {
    MenuStageDetail* screen = open();
    // One short of the 6 a sweep needs, so not even one is possible. Unlike the single sweep,
    // which opens a dialog for this, the multi button only raises a short message over the
    // unchanged screen.
    data->getUserbase().__set_Energy(5);
    screen->onWipeOut10(nullptr);
    frames.step();
    EXPECT_EQ(labelOf(screen->getMessageBox(), "shortMsg"), "T164");
    EXPECT_EQ(top(), screen);

    screen = open();
    data->getUserbase().__set_Energy(100);
    screen->onWipeOut10(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(MenuStageDetail::kWipeOut).size() == 1; }));
    const tr::wipeOut::Request sent = world.requests<tr::wipeOut::Request>(210)[0];
    EXPECT_EQ(sent.UserId, testserver::GameWorld::kUserId);
    EXPECT_EQ(sent.TeamId1, 101);
    EXPECT_EQ(sent.MatchMode, ks::MatchMode::MODE_NORMAL);
    // The count from the first table case again: min(16, 5, 10, 96) = 5.
    EXPECT_EQ(sent.MatchCount, 5);
    EXPECT_EQ(screen->getIntValues()["matchcount"], 5);
}

TEST_F(MenuStageDetailSweepTest, TheResetDialogSaysWhatIsLeftAndWhatItCosts) {
    struct Row {
        int used;
        const char* message;
    } rows[] = {
        {20, "T1456\nT1457(50)\nT1459"},
        {15, "\nT1457(50)\nT1458(5)\nT1459"},
    };
    // With 20 of 20 used the text opens with T1456 and has no line for what is left. With 15 used
    // the first line stays empty and T1458 names the remaining five. The price of 50 is in both.
    for (const Row& row : rows) {
        setUsed(row.used);
        MenuStageDetail* screen = open();
        screen->onFullWipeOutCount(nullptr);
        frames.step();
        ASSERT_TRUE(ferv::ConfirmDialog::isShowing());
        EXPECT_EQ(labelOf(top(), "msg"), row.message);
        EXPECT_EQ(labelOf(top(), "title"), "T110");
        EXPECT_EQ(dialogCodes(), (std::vector<int>{0, 90, 100}));
    }
}

TEST_F(MenuStageDetailSweepTest, TheResetChecksDiamondsAndAppliesOnlyASuccess) {
    struct Row {
        const char* name;
        int diamonds;
        int result;
        bool sent;
        int diamondsAfter;
        const char* counter;
    } rows[] = {
        {"short of diamonds", 40, 0, false, 40, "20/20"},
        {"bought", 60, 0, true, 10, "0/20"},
        {"refused", 60, 3, true, 60, "20/20"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setUsed(20);
        data->getUserbase().__set_HardMoney(row.diamonds);
        // Only the refused row scripts a result. It comes last in the table, so its script cannot
        // reach the purchase before it.
        if (row.result != 0) world.scriptResult(MenuStageDetail::kRefreshWipeOut, 3, "not now");
        // Calls add up over the rows, so each row compares with the count taken before it.
        const size_t before = world.callsTo(MenuStageDetail::kRefreshWipeOut).size();
        MenuStageDetail* screen = open();
        screen->onFullWipeOutCount(nullptr);
        frames.step();
        ASSERT_TRUE(tapDialogButton(MenuStageDetail::kResetCode));
        // The frames let the dialog close and the handler run, the drain brings the reply in, and
        // the last frames show what it caused.
        frames.step(2);
        drain();
        frames.step(2);
        EXPECT_EQ(world.callsTo(MenuStageDetail::kRefreshWipeOut).size() - before,
                  row.sent ? 1u : 0u);
        if (!row.sent) {
            // The screen base offers the diamond shop instead.
            EXPECT_EQ(dialogCodes(), (std::vector<int>{0, 30}));
        }
        if (row.result != 0) {
            EXPECT_TRUE(topIs<ferv::MessageBox>());
        }
        EXPECT_EQ(data->getUserbase().HardMoney, row.diamondsAfter);
        EXPECT_EQ(labelOf(screen, "wipeOutCount"), row.counter);
    }
}

TEST_F(MenuStageDetailSweepTest, ASweepReplyMergesTheRewardsCountsAndShowsThePopup) {
    tr::wipeOut::Response reply;
    // Five rewards for the five sweeps the request asks for, 150 coins in total.
    reply.__set_RewardsList({coins(10), coins(20), coins(30), coins(40), coins(50)});
    ks::Userbase after = data->getUserbase();
    after.__set_Level(6);
    after.__set_Exp(50);
    // Deliberately not 160, which is what adding the rewards to the 10 coins held would give. The
    // two sums tell the merged base from the one sent by the server.
    after.__set_SoftMoney(170);
    reply.__set_UserBase(after);
    campaign.setWipeOutReply(reply);
    data->getUserbase().__set_Level(5);
    data->getUserbase().__set_Exp(450);
    MenuStageDetail* screen = open();
    screen->onWipeOut10(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuWipeOutResult>(); }));
    auto* popup = dynamic_cast<ferv::MenuWipeOutResult*>(top());
    EXPECT_EQ(popup->getRewardsList().size(), 5u);
    // 450 of 500 at level 5, then 50 into level 6.
    EXPECT_EQ(popup->getGotExp(), 100);
    EXPECT_EQ(data->getUserValues().WipeOutCount, 20);
    // Both counters grow by the number of sweeps sent: 15 + 5 = 20 and 3 + 5 = 8.
    EXPECT_EQ(data->getClubBase().DailyCount, 8);
    // The merged coins went onto the base the reply then replaced.
    EXPECT_EQ(data->getOldUserbase().SoftMoney, 160);
    EXPECT_EQ(data->getOldUserbase().Level, 5);
    EXPECT_EQ(data->getUserbase().Level, 6);
    EXPECT_EQ(data->getUserbase().SoftMoney, 170);
}

TEST_F(MenuStageDetailSweepTest, ARefusedSweepChangesNothing) {
    world.scriptResult(MenuStageDetail::kWipeOut, 2, "busy");
    MenuStageDetail* screen = open();
    screen->onWipeOut(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MessageBox>(); }));
    EXPECT_EQ(labelOf(top(), "msg"), "busy");
    // Counters and coins move only on a success, although the request had already gone out.
    EXPECT_EQ(data->getUserValues().WipeOutCount, 15);
    EXPECT_EQ(data->getClubBase().DailyCount, 3);
    EXPECT_EQ(data->getUserbase().SoftMoney, 10);
}

TEST_F(MenuStageDetailSweepTest, ASuccessWithoutTheUserBaseKeepsTheCurrentOne) {
    // The envelope alone: result 0, no rewards, no user base.
    world.scriptResult(MenuStageDetail::kWipeOut, 0);
    data->getUserbase().__set_Level(5);
    MenuStageDetail* screen = open();
    screen->onWipeOut(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuWipeOutResult>(); }));
    // There is no second base to compare with, so the gain is 0 and not a difference from an empty
    // record.
    EXPECT_EQ(dynamic_cast<ferv::MenuWipeOutResult*>(top())->getGotExp(), 0);
    EXPECT_EQ(data->getUserbase().Level, 5);
    EXPECT_EQ(data->getUserbase().Energy, 100);
    // The client counts the sweep itself, 15 + 1, even when the reply brings no user base. Energy
    // stays at 100 because it would only change with that base.
    EXPECT_EQ(data->getUserValues().WipeOutCount, 16);
}

}  // namespace
