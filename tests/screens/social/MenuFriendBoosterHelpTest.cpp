// The friends club's help and booster tabs against the game world: calling
// for help and its countdown, boosting friends, the booster grid and buying
// a slot.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boostFriend_types.h"
#include "buySlot_types.h"
#include "callHelp_types.h"
#include "core/home/MenuLevelUp.h"
#include "getBoosters_types.h"
#include "getFriendsCallingHelp_types.h"
#include "tests/screens/social/FriendsFixture.h"

namespace {

using namespace friendstest;
using ferv::MenuFriendBooster;

// Builds a slot as the server lists it. Lock 1 means the slot is still for sale, and an open slot
// with id -1 is empty. A named booster also gets a picture name made from the id, such as face12.
ks::Booster booster(int slot, int lock, int32_t id, const std::string& name = "") {
    ks::Booster out;
    out.__set_Slot(static_cast<int8_t>(slot));
    out.__set_Lock(static_cast<int8_t>(lock));
    out.__set_Id(id);
    out.__set_Name(name);
    out.__set_Profile(name.empty() ? "" : "face" + std::to_string(id));
    return out;
}

// Sets the world's answers and the user's counts and prices before the club opens, because opening
// it already asks for boosters and the remaining time.
class MenuFriendBoosterHelpTest : public FriendsFixture {
protected:
    void answerBoosters(const std::vector<ks::Booster>& list) {
        tr::getBoosters::Response reply;
        reply.__set_Boosters(list);
        friendWorld.setBoosters(reply);
    }
    void answerRemainTime(int seconds) {
        // The query for the remaining time is answered with the same response type as the call
        // itself, and only the seconds are filled in.
        tr::callHelp::Response reply;
        reply.__set_LeftTime(seconds);
        friendWorld.setRemainTime(reply);
    }
    void answerCallingHelp(const std::vector<int32_t>& ids) {
        tr::getFriendsCallingHelp::Response reply;
        reply.__set_Friends(users(ids));
        friendWorld.setCallingHelp(reply);
    }
    void setCounts(int calls, int boosts) {
        // The user record is copied, changed and set back whole, so money, level and the other
        // fields keep their values.
        ks::Userbase base = data->getUserbase();
        base.__set_CallHelpCount(static_cast<int8_t>(calls));
        base.__set_BoostFriendCount(static_cast<int8_t>(boosts));
        data->setUserbase(base);
    }
    void setPrices(std::vector<int32_t> soft, std::vector<int32_t> hard) {
        ks::structGlobalVals values = data->getGlobalVals();
        // Both price lists are indexed by slot number. With soft {100, 0} and hard {0, 50}, slot 1
        // costs 50 diamonds; a slot beyond the end of the lists has no price.
        values.__set_BuySlotCost({{"costSoft", soft}, {"costHard", hard}});
        data->setGlobalVals(values);
    }
};

// ---- Calling for help ---------------------------------------------------------------

TEST_F(MenuFriendBoosterHelpTest, LimitLabelsShowTheCountsAgainstTheVipRow) {
    // One call of 3 and two boosts of 2: the first number comes from the user's counts, the second
    // from the VIP row.
    setCounts(1, 2);
    openClub();
    EXPECT_EQ(labelOf(club, "callHelpLimit"), "T238(1,3)");
    EXPECT_EQ(labelOf(club, "boostLimit"), "T237(2,2)");
}

TEST_F(MenuFriendBoosterHelpTest, ACallAtTheLimitOrWithoutAVipRowIsRefusedByItsDialog) {
    struct Case {
        const char* name;
        bool vipRow;
        int calls;
    };
    // Without a VIP row no call is allowed, so even a count of 0 is at the limit. That case stands
    // last because the loop does not put the VIP table back.
    const Case cases[] = {{"at the limit", true, 3}, {"no VIP row", false, 0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        setCounts(row.calls, 0);
        if (!row.vipRow) {
            ks::structGlobalVals values = data->getGlobalVals();
            values.__set_VIPDef({});
            data->setGlobalVals(values);
        }
        openClub();
        club->onCallHelp(nullptr);
        frames.step();
        EXPECT_EQ(dialogMessage(), "T231");
        // Requests still under way are let through first, so a call sent in spite of the dialog
        // would be counted.
        drain();
        EXPECT_EQ(sent(MenuFriendBooster::kCallHelp), 0u);
        startFresh(Opener::make());
    }
}

TEST_F(MenuFriendBoosterHelpTest, AnAnsweredCallChargesCountsAndStartsTheCountdown) {
    tr::callHelp::Response reply;
    reply.__set_LeftTime(600);
    friendWorld.setCallHelp(reply);
    openClub();
    EXPECT_TRUE(shown(club, "callHelp"));
    club->onCallHelp(nullptr);
    drain();
    // The price of 300 is taken from the user's coins and the count rises by one only once the
    // reply has come. The 600 seconds of the reply then start the countdown.
    EXPECT_EQ(data->getUserbase().SoftMoney, 5000 - 300);
    EXPECT_EQ(data->getUserbase().CallHelpCount, 1);
    EXPECT_EQ(labelOf(club, "callHelpLimit"), "T238(1,3)");
    EXPECT_TRUE(shown(club, "nextHelp"));
    EXPECT_FALSE(shown(club, "callHelp"));
    EXPECT_NEAR(club->getRemainTime(), 600.f, 1.f);
}

TEST_F(MenuFriendBoosterHelpTest, ARefusedCallChargesNothingAndShowsTheMessage) {
    tr::callHelp::Response reply;
    reply.__set_Result(1);
    reply.__set_Message("no friends");
    // A refusal may still carry a waiting time. It must be ignored, or the call button would give
    // way to a countdown for a call that never took place.
    reply.__set_LeftTime(600);
    friendWorld.setCallHelp(reply);
    openClub();
    club->onCallHelp(nullptr);
    drain();
    EXPECT_EQ(data->getUserbase().SoftMoney, 5000);
    EXPECT_EQ(data->getUserbase().CallHelpCount, 0);
    EXPECT_EQ(dialogMessage(), "no friends");
    EXPECT_TRUE(shown(club, "callHelp"));
}

TEST_F(MenuFriendBoosterHelpTest, TheCountdownEndsInOneRemainingTimeQuery) {
    struct Case {
        float start;
    };
    // 2 s reaches 0 exactly on the second frame: that ends the wait too.
    for (float start : {1.5f, 2.0f}) {
        SCOPED_TRACE(start);
        answerRemainTime(0);
        openClub();
        drain();
        // Opening the club has already sent such a query, so only the increase counts.
        const size_t before = sent(MenuFriendBooster::kGetHelpRemainTime);
        club->setRemainTime(start);
        // From 1.5 the first second leaves 0.5, shown as 0 seconds because the fraction is cut
        // off. The next would give -0.5, and the time is held at 0.
        club->onUpdate(1.f);
        EXPECT_EQ(labelOf(club, "timeRemain"), start == 1.5f ? "0 m 00 s" : "0 m 01 s");
        club->onUpdate(1.f);
        EXPECT_FLOAT_EQ(club->getRemainTime(), 0.f);
        // The time is already 0 in this frame, and a second query must not follow the first.
        club->onUpdate(1.f);
        drain();
        EXPECT_EQ(sent(MenuFriendBooster::kGetHelpRemainTime), before + 1);
        startFresh(Opener::make());
    }
}

TEST_F(MenuFriendBoosterHelpTest, TheCountdownShowsMinutesAndSecondsWithinTheHour) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The label leaves the hour out and pads the
    // seconds to two digits.
    answerRemainTime(3725);
    openClub();
    EXPECT_TRUE(shown(club, "nextHelp"));
    EXPECT_FALSE(shown(club, "btnCallHelp"));
    club->setRemainTime(3725.5f);
    club->onUpdate(0.25f);
    EXPECT_EQ(labelOf(club, "timeRemain"), "2 m 05 s");
}

TEST_F(MenuFriendBoosterHelpTest, AZeroWaitSwitchesBackToTheCallAndKeepsTheTime) {
    answerRemainTime(100);
    openClub();
    ASSERT_TRUE(shown(club, "nextHelp"));
    // A reply of 0 switches the areas but does not overwrite the stored time, which is still close
    // to 100 after the few frames that have passed.
    answerRemainTime(0);
    club->getHelpRemainTime();
    drain();
    EXPECT_TRUE(shown(club, "callHelp"));
    EXPECT_TRUE(shown(club, "btnCallHelp"));
    EXPECT_FALSE(shown(club, "nextHelp"));
    EXPECT_GT(club->getRemainTime(), 90.f);
}

// ---- Boosting friends -------------------------------------------------------------------

TEST_F(MenuFriendBoosterHelpTest, HelpRowsShowTheBoostCostAndExperience) {
    answerCallingHelp({12});
    // The first argument is the number of friends calling for help; the boost test below opens
    // with 2 and watches that number fall.
    openClub(1, 0);
    const auto row = rowWithId(club, "lstNeedHelp", 12);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(valueOf(row, "cost.String"), "T228(7)");
    EXPECT_EQ(valueOf(row, "exp.String"), "T229(40)");
    EXPECT_EQ(valueOf(row, "level.String"), "Lv.13");
    EXPECT_FALSE(shown(club, "lblNoFriendNeedHelp"));
}

TEST_F(MenuFriendBoosterHelpTest, ABoostReplyRemovesTheRowAndActsOnItsResult) {
    struct Case {
        const char* name;
        int8_t result;
        bool levelUp;
        const char* message;
        int callHelpCount;
    };
    // The row goes in every case, but the number of calling friends falls from 2 to 1 only for
    // result 0. Results 1 and 2 have their own dialogs, and another value shows nothing.
    const Case cases[] = {
        {"level up", 0, true, "", 1},      {"experience", 0, false, "T221(40)", 1},
        {"refused", 1, false, "T223", 2},  {"too late", 2, false, "T224", 2},
        {"other result", 5, false, "", 2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ks::Userbase base = data->getUserbase();
        base.__set_Level(30);
        base.__set_Exp(100);
        base.__set_BoostFriendCount(0);
        data->setUserbase(base);
        // The reply carries the user as the server sees him after the boost. Experience going from
        // 100 to 140 gives the 40 in the message, while a level-up starts the new level at 10.
        ks::Userbase fresh = base;
        fresh.__set_BoostFriendCount(1);
        if (row.levelUp) {
            fresh.__set_Level(31);
            fresh.__set_Exp(10);
        } else {
            fresh.__set_Exp(140);
        }
        tr::boostFriend::Response reply;
        reply.__set_Result(row.result);
        reply.__set_UserBase(fresh);
        friendWorld.setBoost(reply);
        answerCallingHelp({12, 13});
        openClub(2, 0);
        club->onBoost(cellControl(club, "lstNeedHelp", 12, "btnBoost"));
        drain();
        frames.step();
        // The world keeps the requests of the earlier cases, so the last one belongs to this
        // boost.
        auto boosts = world.requests<tr::boostFriend::Request>(MenuFriendBooster::kBoostFriend);
        ASSERT_FALSE(boosts.empty());
        EXPECT_EQ(boosts.back().FriendId, 12);
        EXPECT_EQ(idsOf(club, "lstNeedHelp"), (std::vector<int>{13}));
        EXPECT_EQ(club->getFriendCallHelpCount(), row.callHelpCount);
        if (row.levelUp) {
            EXPECT_TRUE(topIs<ferv::MenuLevelUp>());
            // The old record is kept beside the new one, so both the level before and the level
            // after are there for the level-up screen.
            EXPECT_EQ(data->getOldUserbase().Level, 30);
            EXPECT_EQ(data->getUserbase().Level, 31);
        } else if (row.result == 0) {
            EXPECT_EQ(top(), club);
            EXPECT_EQ(campaigntest::CampaignFixture::riseUp(club), row.message);
            EXPECT_EQ(labelOf(club, "boostLimit"), "T237(1,2)");
        } else if (row.message[0] != '\0') {
            EXPECT_EQ(dialogMessage(), row.message);
            // The refused replies carry a record with 140 experience as well. Still having 100
            // shows that the record is used for result 0 only.
            EXPECT_EQ(data->getUserbase().Exp, 100);
        } else {
            EXPECT_EQ(top(), club);
            EXPECT_EQ(data->getUserbase().Exp, 100);
        }
        startFresh(Opener::make());
    }
}

TEST_F(MenuFriendBoosterHelpTest, ABoostAtTheLimitIsRefusedByItsDialog) {
    // Two boosts meet the VIP limit of 2, so the dialog comes before any request is sent.
    setCounts(0, 2);
    answerCallingHelp({12});
    openClub(1, 0);
    club->onBoost(cellControl(club, "lstNeedHelp", 12, "btnBoost"));
    frames.step();
    EXPECT_EQ(dialogMessage(), "T234");
    drain();
    EXPECT_EQ(sent(MenuFriendBooster::kBoostFriend), 0u);
}

// ---- Booster slots --------------------------------------------------------------------------

TEST_F(MenuFriendBoosterHelpTest, TheGridEndsAtTheFirstSlotForSale) {
    // Slot 2 is the first locked one and closes the grid, so slot 3 gets no row although it was
    // sent. Slot 0 is filled and slot 1 is open but empty.
    answerBoosters(
        {booster(0, 0, 12, "ann"), booster(1, 0, -1), booster(2, 1, -1), booster(3, 1, -1)});
    openClub();
    EXPECT_EQ(idsOf(club, "lstBoosters"), (std::vector<int>{0, 1, 2}));
    const auto filled = rowWithId(club, "lstBoosters", 0);
    EXPECT_TRUE(flagOf(filled, "onHelp.Visible"));
    EXPECT_FALSE(flagOf(filled, "normal.Visible"));
    EXPECT_NE(valueOf(filled, "avatar:avatar.Url").find("face12.png"), std::string::npos);
    const auto empty = rowWithId(club, "lstBoosters", 1);
    EXPECT_TRUE(flagOf(empty, "normal.Visible"));
    EXPECT_FALSE(flagOf(empty, "btnBuy.Visible"));
    const auto locked = rowWithId(club, "lstBoosters", 2);
    EXPECT_TRUE(flagOf(locked, "buy.Visible"));
    EXPECT_TRUE(flagOf(locked, "btnBuy.Visible"));
    // The default price of slot 2 is in coins, so the coin picture goes with it.
    EXPECT_EQ(valueOf(locked, "cost.String"), "300");
    EXPECT_TRUE(flagOf(locked, "coin.Visible"));
    EXPECT_EQ(valueOf(locked, "get.String"), "+5%");
    EXPECT_EQ(valueOf(locked, "noname.String"), "T225(5)");
    EXPECT_EQ(club->getFilledBoosters(), 1);
    EXPECT_EQ(labelOf(club, "boostCount"), "T226(1)");
    // Each filled slot adds 5 percent; one filled slot gives 5 and a count of 1.
    EXPECT_EQ(labelOf(club, "boostPower"), "T227(5,1)");
    EXPECT_FALSE(shown(club, "fullHelp"));
}

// The repeated slot gets no second row, but every filled booster walked counts.
TEST_F(MenuFriendBoosterHelpTest, ASlotListedTwiceGetsOneRow) {
    answerBoosters({booster(0, 0, 12, "ann"), booster(0, 0, 12, "ann"), booster(1, 0, -1)});
    openClub();
    EXPECT_EQ(idsOf(club, "lstBoosters"), (std::vector<int>{0, 1}));
    EXPECT_EQ(club->getFilledBoosters(), 2);
    EXPECT_EQ(labelOf(club, "boostCount"), "T226(2)");
    // Both entries of slot 0 are counted, so the power is 2 * 5 = 10 although only one row shows
    // them.
    EXPECT_EQ(labelOf(club, "boostPower"), "T227(10,2)");
}

TEST_F(MenuFriendBoosterHelpTest, FourFilledSlotsShowFullHelpAndHideBothHelpAreas) {
    // Four filled slots leave no room for a helper, so neither the call nor the countdown is
    // offered. The power is 4 * 5 = 20.
    answerBoosters({booster(0, 0, 1, "a"), booster(1, 0, 2, "b"), booster(2, 0, 3, "c"),
                    booster(3, 0, 4, "d")});
    openClub();
    EXPECT_TRUE(shown(club, "fullHelp"));
    EXPECT_FALSE(shown(club, "callHelp"));
    EXPECT_FALSE(shown(club, "nextHelp"));
    EXPECT_EQ(labelOf(club, "boostPower"), "T227(20,4)");
}

TEST_F(MenuFriendBoosterHelpTest, ADiamondSlotShowsItsPriceAndNeedsTheDiamondsOnly) {
    // The zero in the soft list is what makes slot 1 a diamond slot, and the user has no coins at
    // all, so a check against coins would refuse him even with enough diamonds.
    setPrices({100, 0}, {0, 50});
    answerBoosters({booster(0, 0, -1), booster(1, 1, -1)});
    ks::Userbase base = data->getUserbase();
    base.__set_SoftMoney(0);
    base.__set_HardMoney(49);
    data->setUserbase(base);
    openClub();
    const auto locked = rowWithId(club, "lstBoosters", 1);
    EXPECT_EQ(valueOf(locked, "cost.String"), "50");
    EXPECT_FALSE(flagOf(locked, "coin.Visible"));
    EXPECT_TRUE(flagOf(locked, "diamond.Visible"));

    engine::Node* buy = cellControl(club, "lstBoosters", 1, "btnBuy");
    ASSERT_NE(buy, nullptr);
    // With 49 diamonds against a price of 50 the purchase stops at a message box, before the
    // question whether to buy.
    club->onBuySlot(buy, 0);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MessageBox>());
    // The message box has to go first, or the second try would start with the club covered.
    QuorvelLib::Director::popScene();
    frames.step(2);

    base.__set_HardMoney(50);
    data->setUserbase(base);
    club->onBuySlot(buy, 0);
    frames.step();
    EXPECT_EQ(dialogMessage(), "T232(T12(50),2,1)");
    ASSERT_TRUE(answerDialog(MenuFriendBooster::kDialogYes));
    auto bought = world.requests<tr::buySlot::Request>(MenuFriendBooster::kBuySlot);
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].Slot, 1);
    // The slot is opened in the club's own list and the 50 diamonds are taken, which leaves 0. The
    // row is then redrawn as a normal empty slot.
    EXPECT_EQ(club->getBoosterList()[1].Lock, 0);
    EXPECT_EQ(data->getUserbase().HardMoney, 0);
    EXPECT_EQ(data->getUserbase().SoftMoney, 0);
    const auto opened = rowWithId(club, "lstBoosters", 1);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(flagOf(opened, "normal.Visible"));
    EXPECT_FALSE(flagOf(opened, "buy.Visible"));
}

// The question is answered with yes and the request is sent, but a nonzero result must leave lock,
// money and row as they were and show the server's message.
TEST_F(MenuFriendBoosterHelpTest, ARefusedPurchaseUnlocksAndChargesNothing) {
    tr::buySlot::Response reply;
    reply.__set_Result(1);
    reply.__set_Message("sold out");
    friendWorld.setBuySlot(reply);
    answerBoosters({booster(0, 0, -1), booster(1, 1, -1)});
    openClub();
    club->onBuySlot(cellControl(club, "lstBoosters", 1, "btnBuy"), 0);
    frames.step();
    ASSERT_TRUE(answerDialog(MenuFriendBooster::kDialogYes));
    EXPECT_EQ(sent(MenuFriendBooster::kBuySlot), 1u);
    EXPECT_EQ(club->getBoosterList()[1].Lock, 1);
    EXPECT_EQ(data->getUserbase().SoftMoney, 5000);
    EXPECT_TRUE(flagOf(rowWithId(club, "lstBoosters", 1), "buy.Visible"));
    EXPECT_EQ(dialogMessage(), "sold out");
}

TEST_F(MenuFriendBoosterHelpTest, ASlotWithoutAPriceCannotBeBought) {
    // The lists end at slot 0, so slot 1 has neither a coin nor a diamond price. It is still drawn
    // as locked, but without its button.
    setPrices({100}, {0});
    answerBoosters({booster(0, 0, -1), booster(1, 1, -1)});
    openClub();
    const auto locked = rowWithId(club, "lstBoosters", 1);
    EXPECT_TRUE(flagOf(locked, "buy.Visible"));
    EXPECT_FALSE(flagOf(locked, "btnBuy.Visible"));
    // The handler is called directly although the button is hidden, so it must refuse a slot
    // without a price by itself and open no dialog.
    club->onBuySlot(cellControl(club, "lstBoosters", 1, "btnBuy"), 0);
    frames.step();
    EXPECT_EQ(top(), club);
}

}  // namespace
