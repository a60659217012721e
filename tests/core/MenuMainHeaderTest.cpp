// The home screen's header, badges, bubbles and one-second tick on a client
// state filled in each test, with the packaged layouts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MenuMainFixture.h"
#include "core/state/AchievementManager.h"
#include "engine/ParticleSystem.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/util/TimeUtils.h"

namespace {

using homescreen::ks::Userbase;

// The tests write client state, then call one of the screen's refresh methods directly or step
// frames, and read labels, bars and points back by control name. A direct call lets no frame pass,
// so a countdown can be compared to the second. Unless a test overwrites them, expected values
// follow from the base fixture: level 5, experience 50, energy 40 of 100 and VIP 3.
class MenuMainHeaderTest : public homescreen::MenuMainFixture {
protected:
    // Energy with the next point due in `left` seconds.
    static void energyIn(int energy, int max, int left) {
        // A copy is needed because storeUser empties the stored user base before filling it again;
        // name, level and money survive only through this copy.
        Userbase base = user();
        base.__set_Energy(energy);
        base.__set_EnergyMax(static_cast<int16_t>(max));
        // The next point is due two seconds after the stored update time.
        base.__set_EnergyUpdateTime(left - 2);
        // Also stamps the base with kNow, so the countdown starts from a server clock that was
        // just set.
        storeUser(base);
    }
    // The bag gets a single item whose quantity is the count, so the badge must read quantities
    // and not entries: fragments(37) is one entry and has to show 9+. A count of 0 still stores an
    // entry, for which the mark must stay hidden.
    static void fragments(int count) {
        ferv::GlobalData::GoodsMap bag;
        homescreen::ks::Goods piece;
        piece.__set_Category(homescreen::ks::CategoryType::Piece);
        piece.__set_Package(1);
        piece.__set_Quantity(count);
        bag[1] = piece;
        data()->setBag(bag);
    }
    // These controls belong to the teamManageButtons container and are not looked up through the
    // home screen, which must already be open when this is called.
    engine::Node* groupControl(const char* name) const {
        return home->state().teamManageButtons->getControlByName(name);
    }
};

// Three moments are checked: the VIP badge right after the start, the header and the hidden
// bubbles once the entry's calls are answered, and the starting flags on a second screen that is
// created but never started.
TEST_F(MenuMainHeaderTest, CreationShowsTheUserBaseAndStartsFromTheStateTable) {
    ferv::ChatManager::sharedChatManager()->setWSUrl("ws://chat.example/1");
    // Started by hand, because open() drains before it returns.
    home = start(ferv::MenuMain::create());
    // The VIP badge plays the level once at entry: read it before the calls are
    // waited for, which can take longer than the badge's short timeline.
    auto* vip = home->getControlByName<QuorvelLib::Actor>("vipImage");
    ASSERT_NE(vip, nullptr);
    // The badge's sequences are named by the level as text; 3 is the VIP level of the fixture's
    // user base.
    EXPECT_EQ(vip->getCurrentActionId(), vip->getSequenceId("3"));
    drain();
    const ferv::MenuMain::ScreenState& s = home->state();
    EXPECT_EQ(s.shownSoftMoney, 1200);
    EXPECT_EQ(s.shownHardMoney, 30);
    EXPECT_EQ(s.shownLevel, 5);
    EXPECT_EQ(s.shownExp, 50);
    EXPECT_EQ(s.shownEnergy, 40);
    EXPECT_TRUE(s.teamManageFolded);
    // The flags as a screen starts with them, before its first entry.
    const ferv::MenuMain::ScreenState& fresh = ferv::MenuMain::create()->state();
    EXPECT_TRUE(fresh.pvpLogCheckPending);
    EXPECT_FALSE(fresh.userValuesInFlight || fresh.onlineRewardReady || fresh.signInCheckDone ||
                 fresh.boostsUsedUp);
    EXPECT_EQ(label("name"), "Kit");
    EXPECT_EQ(label("level"), "5");
    // Both money widgets have a label called moneyL, so each is read through its own widget.
    EXPECT_EQ(labelOf(home->getSoftMoneyWidget(), "moneyL"), "1200");
    EXPECT_EQ(labelOf(home->getHardMoneyWidget(), "moneyL"), "30");
    EXPECT_TRUE(visible("btnChat"));
    for (const char* hidden :
         {"amcount", "amRewardCount", "friendRequest", "friendCallHelp", "trNode",
          "nodeOnlineReward", "btnOnlineReward", "btnShowGirl", "newTasks"})
        EXPECT_FALSE(visible(hidden)) << hidden;
    EXPECT_EQ(redPoint("taskCount"), "");
    // The avatar's picture name is noted for the user's id.
    EXPECT_EQ(data()->getId2Profile()[testserver::GameWorld::kUserId], "face.png");
    // The gift button rests with its effect stopped.
    auto* effect = home->state().giftButton->getControlByName<engine::ParticleSystem>("giftEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->isActive());
    EXPECT_TRUE(home->isAccelerometerEnabled());
}

TEST_F(MenuMainHeaderTest, WithoutAChatAddressTheChatButtonHides) {
    open();
    EXPECT_FALSE(visible("btnChat"));
}

TEST_F(MenuMainHeaderTest, EveryBadgeShowsNinePlusFromTenAndHidesAtZero) {
    open();
    const char* badges[] = {"acount",  "campRemind",    "taskCount",        "amGachaFree",
                            "amcount", "amRewardCount", "onlineRewardCount"};
    // redPoint gives an empty text for a hidden point, so the expected text checks visibility as
    // well: 0 hides the point, 9 is the last count written as a number and 10 the first written as
    // 9+.
    struct Case {
        int count;
        const char* shown;
    } cases[] = {{0, ""}, {1, "1"}, {9, "9"}, {10, "9+"}, {37, "9+"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        for (const char* badge : badges) {
            home->setCountRedPoint(badge, c.count);
            EXPECT_EQ(redPoint(badge), c.shown) << badge;
        }
        // One refresh call has to update two marks, the one on the home screen and the one among
        // the team buttons.
        fragments(c.count);
        home->setFragNumRemind();
        EXPECT_EQ(visible("FragRemindMain"), c.count >= 1);
        EXPECT_EQ(groupControl("FragRemind")->isVisible(), c.count >= 1);
        if (c.count >= 1) {
            EXPECT_EQ(label("fragNumMain"), c.shown);
            EXPECT_EQ(labelOf(home->state().teamManageButtons, "fragNum"), c.shown);
        }
        // The camp reward count alone drives the gift number here, as resetState left the gift
        // list empty. From 1 on, the effect runs and the button plays highLight; at 0 the effect
        // stops and the button returns to normal.
        data()->setCampRewardCount(static_cast<float>(c.count));
        home->setGiftNumRemind();
        QuorvelLib::Actor* gift = home->state().giftButton;
        auto* effect = gift->getControlByName<engine::ParticleSystem>("giftEffect");
        EXPECT_EQ(effect->isActive(), c.count >= 1);
        EXPECT_EQ(gift->getCurrentActionId(),
                  gift->getSequenceId(c.count >= 1 ? "highLight" : "normal"));
        if (c.count >= 1) {
            EXPECT_EQ(labelOf(gift, "giftNum"), c.shown);
        }
    }
}

TEST_F(MenuMainHeaderTest, EnergyShowsTheCountdownBelowTheMaximum) {
    // The bar is 120 times energy over maximum, so 40 of 100 gives 48. Energy of 130 is written as
    // it is but the bar stops at 120, a maximum of 0 gives an empty bar instead of a division by
    // zero, and a point overdue by 3 seconds reads 00:00. At or above the maximum the countdown is
    // dropped.
    struct Case {
        int energy, max, left;
        const char* text;
        float bar;  // of the layout's 120
    } cases[] = {{40, 100, 75, "40/100  01:15", 48.f},
                 {40, 100, 0, "40/100  00:00", 48.f},
                 {40, 100, -3, "40/100  00:00", 48.f},
                 {100, 100, 75, "100/100", 120.f},
                 {130, 100, 75, "130/100", 120.f},
                 {0, 0, 75, "0/0", 0.f},
                 {5, 0, 75, "5/0", 0.f}};
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        energyIn(c.energy, c.max, c.left);
        home->setEnergy();
        EXPECT_EQ(label("energy"), c.text);
        EXPECT_FLOAT_EQ(barLength("engBar"), c.bar);
    }
}

TEST_F(MenuMainHeaderTest, ExperienceBarIsCappedAndFullWithoutATableEntry) {
    // The table is indexed by level: entry 5 is 100, so 50 experience fills half of the 120. A
    // table that is too short or empty, an entry of 0 and a negative level leave nothing to divide
    // by, and the bar is then full.
    struct Case {
        int level, exp;
        std::vector<int32_t> table;
        float bar;
    } cases[] = {{5, 50, {0, 10, 20, 40, 80, 100}, 60.f},
                 {5, 100, {0, 10, 20, 40, 80, 100}, 120.f},
                 {5, 400, {0, 10, 20, 40, 80, 100}, 120.f},
                 {5, 50, {0, 10, 20}, 120.f},
                 {5, 50, {0, 10, 20, 40, 80, 0}, 120.f},
                 {5, 50, {}, 120.f},
                 {-1, 50, {0, 10}, 120.f}};
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.exp << " " << c.table.size());
        // Changes a copy of the current values, so the level limits and the energy step stay as
        // the fixture set them.
        homescreen::ks::structGlobalVals values = data()->getGlobalVals();
        values.__set_UserLevelExp(c.table);
        data()->setGlobalVals(values);
        user().__set_Level(static_cast<int16_t>(c.level));
        // setExp reads the shown experience, not the user base's. With the stored 50 the second
        // case would give 60 instead of 120.
        home->state().shownExp = c.exp;
        home->setExp();
        EXPECT_FLOAT_EQ(barLength("expBar"), c.bar);
    }
}

// Each frame compares the shown values with the user base and rewrites what differs, so a test
// only changes the user base and steps a frame. The bar follows the table entry of the current
// level: 75 of 100 gives 90 at level 5, and 30 of 150 gives 24 at level 6.
TEST_F(MenuMainHeaderTest, FramesRefreshOnlyWhatTheUserBaseChanged) {
    open();
    user().__set_SoftMoney(1500);
    user().__set_Exp(75);
    frames.step();
    EXPECT_EQ(labelOf(home->getSoftMoneyWidget(), "moneyL"), "1500");
    EXPECT_EQ(home->state().shownExp, 75);
    EXPECT_FLOAT_EQ(barLength("expBar"), 90.f);
    // A new level takes the experience with it.
    user().__set_Level(6);
    user().__set_Exp(30);
    frames.step();
    EXPECT_EQ(label("level"), "6");
    EXPECT_EQ(home->state().shownExp, 30);
    EXPECT_FLOAT_EQ(barLength("expBar"), 24.f);
    user().__set_HardMoney(31);
    user().__set_Energy(41);
    frames.step();
    EXPECT_EQ(labelOf(home->getHardMoneyWidget(), "moneyL"), "31");
    // Only the first six characters are compared, which leaves the countdown after them out of the
    // check.
    EXPECT_EQ(label("energy").substr(0, 6), "41/100");
    // Steady frames leave the labels as they are, even when someone else
    // wrote them.
    home->getControlByName<engine::LabelTTF>("level")->setString("marked");
    frames.step(3);
    EXPECT_EQ(label("level"), "marked");
}

TEST_F(MenuMainHeaderTest, CampBadgeFollowsTheRuleAtItsBoundaries) {
    // The badge needs level 5, a competition id other than 0 and a notice time that has come. It
    // then shows while the end lies ahead, or after the end while rewards are left. An end equal
    // to now counts as ended, and a reward count of 0.5 is enough. The badge reads 1 whatever the
    // reward count is.
    struct Case {
        const char* what;
        int level, id, notice, end;
        float rewards;
        bool shown;
    } cases[] = {
        {"running", 5, 1, kNow - 10, kNow + 10, 0.f, true},
        {"notice now", 5, 1, kNow, kNow + 10, 0.f, true},
        {"notice later", 5, 1, kNow + 1, kNow + 10, 0.f, false},
        {"ended, no rewards", 5, 1, kNow - 10, kNow, 0.f, false},
        {"ended, rewards", 5, 1, kNow - 10, kNow, 0.5f, true},
        {"below the level", 4, 1, kNow - 10, kNow + 10, 0.f, false},
        {"no competition", 5, 0, kNow - 10, kNow + 10, 1.f, false},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user().__set_Level(static_cast<int16_t>(c.level));
        kickvale::transport::getCampInfos::Response camp;
        camp.__set_Id(c.id);
        camp.__set_NoticeTime(c.notice);
        camp.__set_EndTime(c.end);
        data()->setCampInfo(camp);
        data()->setCampRewardCount(c.rewards);
        home->setCampMatchemind();
        EXPECT_EQ(redPoint("campRemind"), c.shown ? "1" : "");
    }
}

TEST_F(MenuMainHeaderTest, TaskBadgeCountsDoneTasksOnlyWithoutNewOnes) {
    // New tasks take precedence: with 2 new and 3 done the mark shows and the count is hidden, not
    // set beside it.
    struct Case {
        int newCount, done;
        bool mark;
        const char* badge;
    } cases[] = {{0, 0, false, ""},
                 {0, 3, false, "3"},
                 {2, 3, true, ""},
                 {1, 0, true, ""},
                 {0, 12, false, "9+"}};
    open();
    for (const Case& c : cases) {
        home->setTaskRemind(c.newCount, c.done);
        EXPECT_EQ(visible("newTasks"), c.mark) << c.newCount << " " << c.done;
        EXPECT_EQ(redPoint("taskCount"), c.badge) << c.newCount << " " << c.done;
    }
}

TEST_F(MenuMainHeaderTest, AchievementBadgeCountsUnlockedStarsWithRewardsWaiting) {
    ferv::AchievementManager* manager = ferv::AchievementManager::sharedAchievementManager();
    // The manager is shared and resetState does not touch it, so its content is kept here and put
    // back at the end of the test.
    const homescreen::ks::AchievementSystem saved = manager->getAchievementSystem();
    homescreen::ks::AchievementSystem system;
    for (int i = 0; i < 12; ++i) {
        homescreen::ks::StarAchievement star;
        star.__set_IsUnlocked(true);
        // Only the first of the twelve stars has had its reward taken, which leaves eleven
        // waiting.
        star.__set_HasReceiveReward(i == 0);
        system.AchievementGroups[1].Achievements[1].StarAchievements[static_cast<int16_t>(i)] =
            star;
    }
    manager->setAchievementSystem(system);
    open();
    home->initAchievementCount();
    EXPECT_EQ(redPoint("acount"), "9+");
    manager->setAchievementSystem(saved);
}

TEST_F(MenuMainHeaderTest, HelpBubblePopsInAndShowsItsNoteOrTheTimeLeft) {
    open();
    engine::Node* bubble = home->getControlByName("helpTime");
    ASSERT_NE(bubble, nullptr);
    // The first frame popped it in; the pop-in ends at full size.
    EXPECT_TRUE(bubble->isVisible());
    frames.advanceTime(0.5);
    EXPECT_FLOAT_EQ(bubble->getScale(), 1.f);

    ferv::MenuMain::ScreenState& s = home->state();
    // The rows follow the order of the checks. Without friends the text is T308 even with time
    // left, used-up boosts come next, and only then does the time decide: 0 gives T310, and 3725.5
    // is cut to 3725 whole seconds.
    struct Case {
        int friends;
        bool usedUp;
        float remain;
        std::string text;
    } cases[] = {{0, false, 30.f, "T308"},
                 {3, true, 30.f, "T309"},
                 {3, false, 0.f, "T310"},
                 {3, false, 3725.5f, QuorvelLib::timeSnap2String(3725)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        s.shownFriendsCount = c.friends;
        s.boostsUsedUp = c.usedUp;
        s.helpRemainTime = c.remain;
        home->updateHelpTime();
        EXPECT_EQ(label("lblHelpTime"), c.text);
    }
    // The countdown runs with the frames and is written once a second.
    auto* text = home->getControlByName<engine::LabelTTF>("lblHelpTime");
    text->setString("marked");
    s.helpRemainTime = 3725.5f;
    // The last case already wrote second 3725, so the same time must not write the label again and
    // the marker stays.
    home->updateHelpTime();
    EXPECT_EQ(label("lblHelpTime"), "marked");
    // 3725.5 less 0.6 is 3724.9, which crosses into a new whole second and makes the label change.
    frames.advanceTime(0.6);
    EXPECT_EQ(label("lblHelpTime"), QuorvelLib::timeSnap2String(3724));
    // Run out: the ready note, with the time held at 0.
    s.helpRemainTime = 0.01f;
    frames.step(2);
    EXPECT_EQ(label("lblHelpTime"), "T310");
    EXPECT_EQ(s.helpRemainTime, 0.f);
}

TEST_F(MenuMainHeaderTest, TrainingRoomBubbleNeedsTheLevelAndKeepsItsLabelForOtherStatuses) {
    open();
    // One below the fixture's training room limit of 5.
    user().__set_Level(4);
    home->updateTrainingRoomState(0);
    EXPECT_FALSE(visible("trNode"));
    user().__set_Level(5);
    // Statuses 0 and 1 have texts of their own; the other values tried, a negative one included,
    // give T305. The row after status 1 shows that T305 replaces the earlier text.
    struct Case {
        int status;
        const char* text;
    } cases[] = {{0, "T306"}, {1, "T307"}, {2, "T305"}, {5, "T305"}, {-1, "T305"}};
    for (const Case& c : cases) {
        home->updateTrainingRoomState(c.status);
        EXPECT_TRUE(visible("trNode"));
        EXPECT_EQ(label("lblTr"), c.text) << c.status;
    }
}

// The tick is called directly, so the server clock stays at kNow and only the stored reward time
// moves. onlineRewardReady remembers that the point was raised: it is still set at the end, which
// is why the last tick does not raise the point again.
TEST_F(MenuMainHeaderTest, TickCountsTheOnlineRewardDownAndSetsItsPointOnce) {
    open();
    kickvale::transport::getUserVals::structUserVals values;
    // No reward time: nothing starts.
    values.__set_OnlineRewardCanRecieveTime(0);
    data()->setUserValues(values);
    home->scheduleUpdatePreSecond(1.f);
    EXPECT_FALSE(home->state().onlineRewardReady);
    EXPECT_EQ(redPoint("onlineRewardCount"), "");

    values.__set_OnlineRewardCanRecieveTime(kNow + 90);
    data()->setUserValues(values);
    home->scheduleUpdatePreSecond(1.f);
    EXPECT_TRUE(visible("onlineRewardTimer"));
    EXPECT_EQ(label("onlineRewardTimer"), QuorvelLib::timeStamp2RemineTime(90));
    EXPECT_FALSE(home->state().onlineRewardReady);

    // A reward time equal to the server clock is already due; the timer gives way to the point in
    // the same tick.
    values.__set_OnlineRewardCanRecieveTime(kNow);
    data()->setUserValues(values);
    home->scheduleUpdatePreSecond(1.f);
    EXPECT_FALSE(visible("onlineRewardTimer"));
    EXPECT_TRUE(home->state().onlineRewardReady);
    EXPECT_EQ(redPoint("onlineRewardCount"), "1");
    // Once set, the point is left to the reply that clears it.
    home->setCountRedPoint("onlineRewardCount", 0);
    home->scheduleUpdatePreSecond(1.f);
    EXPECT_EQ(redPoint("onlineRewardCount"), "");
}

TEST_F(MenuMainHeaderTest, TheTickRunsEverySecondWhileTheScreenRunsAndRefreshesEnergy) {
    // Stored before the screen opens, so the entry itself writes the first countdown.
    energyIn(40, 100, 75);
    open();
    EXPECT_EQ(label("energy"), "40/100  01:15");
    // A little over a second, enough for exactly one tick.
    frames.advanceTime(1.1);
    EXPECT_EQ(label("energy"), "40/100  01:14");
    // Leaving the screen must stop the tick: two more seconds pass and the label stays at 01:14.
    home->onExit();
    frames.advanceTime(2.0);
    EXPECT_EQ(label("energy"), "40/100  01:14");
    // Pairs the exit made by hand, so the teardown finds the screen entered.
    home->onEnter();
}

}  // namespace
