// The achievements screen: the star level each achievement shows with its
// keys and progress, the claim of a bonus with its flip, and the rebuild
// when the overlay's check changed the tree.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "achievement_types.h"
#include "core/home/MenuLevelUp.h"
#include "core/state/AchievementManager.h"
#include "getAchievementReward_types.h"
#include "quorvel/lists/ZelkGroupList.h"
#include "quorvel/lists/ZelkItem.h"
#include "screens/shop/MenuAchievement.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/TaskScreensFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuAchievement;

// One star level as a test writes it. The progress script may be left out: {11, 1, true, true} is
// level 11 with one star, unlocked, received, and a progress of 1 out of 2.
struct Level {
    int32_t id;
    int8_t star;
    bool unlocked;
    bool received;
    std::string progress = "v = 1 m = 2";
};

// Builds the table row for one level. All rows go to group 1, which starOf relies on, and the
// brief carries the level's id, so a test can read from a list row which level it shows: id 13
// gives "level 13".
ks::AchievementRow row(int16_t type, const Level& level) {
    ks::AchievementRow r;
    r.__set_ID(level.id);
    r.__set_GroupID(1);
    r.__set_GroupName("Matches");
    r.__set_TypeID(type);
    r.__set_TypeName("kind " + std::to_string(type));
    r.__set_StarLevel(level.star);
    r.__set_Brief("level " + std::to_string(level.id));
    r.__set_ProgressExpression(level.progress);
    r.__set_BonusSoftMoney(100);
    r.__set_BonusHardMoney(5);
    r.__set_IsUnlocked(level.unlocked);
    r.__set_HasReceiveReward(level.received);
    return r;
}

class MenuAchievementTest : public shoptest::TaskScreensFixture {
protected:
    // The manager is shared by the whole process, so its tree is emptied before each test. The
    // user takes the same id that the base in grant() carries.
    void SetUp() override {
        TaskScreensFixture::SetUp();
        tree().setAchievementSystem(ks::AchievementSystem());
        user().__set_Id(testserver::GameWorld::kUserId);
    }
    // Emptied again once the base teardown is done, so tests of other fixtures do not find these
    // achievements.
    void TearDown() override {
        TaskScreensFixture::TearDown();
        tree().setAchievementSystem(ks::AchievementSystem());
    }
    static ferv::AchievementManager& tree() {
        return *ferv::AchievementManager::sharedAchievementManager();
    }
    // Achievement type t with its levels.
    static void add(int16_t type, const std::vector<Level>& levels) {
        // A call adds to the tree and does not replace it, so tests build several achievements
        // with one call each.
        std::vector<ks::AchievementRow> rows;
        for (const Level& level : levels) rows.push_back(row(type, level));
        tree().initAchievementSystem(rows);
    }
    // Gives a reference into the manager's live tree, found by group 1, type and level id. Tests
    // read through it what a claim changed, and write through it to change the tree under an open
    // screen.
    static ks::StarAchievement& starOf(int16_t type, int16_t id) {
        return tree()
            .getAchievementSystem()
            .AchievementGroups[1]
            .Achievements[type]
            .StarAchievements[id];
    }
    // Opens the screen over another one. The levels must be added first, as the rows are built
    // from the tree on opening.
    MenuAchievement* open() {
        start(ferv::MenuFragResult::create());
        return push(MenuAchievement::create());
    }
    // The list keys its rows by achievement type, not by level id, so the row is found under the
    // same number whichever level it shows. Null means that the type has no row.
    static QuorvelLib::ZelkItemData* rowOf(MenuAchievement* screen, int type) {
        return screen->getControlByName<QuorvelLib::ZelkGroupList>("lstAchievement")
            ->getItemDataByGuid(type);
    }
    static std::string key(QuorvelLib::ZelkItemData* row, const char* name) {
        QuorvelLib::VariantPtr value = row != nullptr ? row->getValue(name) : nullptr;
        return value != nullptr ? value->getStringValue() : "<none>";
    }
    // False also stands for a missing row or key, so an expected false says something about a row
    // only after that row was found.
    static bool flag(QuorvelLib::ZelkItemData* row, const char* name) {
        QuorvelLib::VariantPtr value = row != nullptr ? row->getValue(name) : nullptr;
        return value != nullptr && value->getBoolValue();
    }
    // The button lives on the item linked to the row's data, not on the data itself. Null when the
    // type has no row or the row has no linked item.
    static engine::Node* rewardButton(MenuAchievement* screen, int type) {
        QuorvelLib::ZelkItemData* row = rowOf(screen, type);
        if (row == nullptr || row->getLinkItem() == nullptr) return nullptr;
        return row->getLinkItem()->getControlByName("btnRewards");
    }
    // Sets up the server's answer to a claim and must run before the claim is made. The level
    // decides whether the claim raises the user: 0 never does, while 4 does for a user at level 3.
    void grant(int16_t level, bool withUserBase = true) {
        if (!withUserBase) {
            // The envelope alone: a positive result without a user base.
            world.scriptResult(MenuAchievement::kGetAchievementReward, 3, "later");
            return;
        }
        world.answer<tr::getAchievementReward::Request, tr::getAchievementReward::Response>(
            MenuAchievement::kGetAchievementReward,
            [level](const auto&, auto& response, testserver::WorldState&) {
                ks::Userbase base;
                base.__set_Id(testserver::GameWorld::kUserId);
                base.__set_Level(level);
                base.__set_HardMoney(50);
                response.__set_UserBase(base);
            });
    }
    // Counts the claims that reached the server. Tests drain first, so that a request still on its
    // way is counted too.
    size_t claims() const { return world.callsTo(MenuAchievement::kGetAchievementReward).size(); }
};

// A row stands for the first level not yet received: 13 for type 1, 31 for type 3. With all levels
// received, type 2 keeps its third as complete, while type 4, which stops at two stars, drops out
// of the list.
TEST_F(MenuAchievementTest, EachAchievementShowsItsFirstLevelNotReceived) {
    add(1, {{11, 1, true, true}, {12, 2, true, true}, {13, 3, false, false, "v = 3 m = 5"}});
    add(2, {{21, 1, true, true}, {22, 2, true, true}, {23, 3, true, true}});
    add(3, {{31, 1, true, false}, {32, 2, false, false}});
    add(4, {{41, 1, true, true}, {42, 2, true, true}});
    add(5, {{51, 5, false, false}});
    auto* screen = open();
    QuorvelLib::ZelkItemData* locked = rowOf(screen, 1);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(key(locked, "desc.String"), "level 13");
    EXPECT_EQ(key(locked, "name.String"), "kind 1");
    EXPECT_FALSE(flag(locked, "btnRewards.Visible"));
    EXPECT_TRUE(flag(locked, "progressItem.Visible"));
    EXPECT_EQ(key(locked, "percent.String"), "3/5");
    // The bar's length follows the ratio: 88.8 at 3/5 means 148 for a full bar.
    EXPECT_FLOAT_EQ(locked->getValue("progress.Length")->getFloatValue(), 88.8f);
    // Level 13 is the third star and still locked, so the first two stars show as earned and the
    // third place shows rstar2 in place of star2.
    EXPECT_TRUE(flag(locked, "star0.Visible"));
    EXPECT_TRUE(flag(locked, "star1.Visible"));
    EXPECT_FALSE(flag(locked, "star2.Visible"));
    EXPECT_TRUE(flag(locked, "rstar2.Visible"));
    EXPECT_FALSE(flag(locked, "complete.Visible"));
    EXPECT_TRUE(flag(locked, "nodeBonus.Visible"));
    // Both bonuses of the row are shown as one number: 100 soft and 5 hard money make 105.
    EXPECT_EQ(key(locked, "bonusvalue.String"), "105");
    EXPECT_EQ(key(locked, "bonusIcon.File"), "res/images/ui/mainMenu/gold_ui_02.png");
    EXPECT_EQ(locked->getValue("starid")->getIntValue(), 13);

    QuorvelLib::ZelkItemData* done = rowOf(screen, 2);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(key(done, "desc.String"), "level 23");
    EXPECT_TRUE(flag(done, "complete.Visible"));
    EXPECT_FALSE(flag(done, "nodeBonus.Visible"));
    EXPECT_TRUE(flag(done, "star2.Visible"));

    QuorvelLib::ZelkItemData* ready = rowOf(screen, 3);
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(key(ready, "desc.String"), "level 31");
    EXPECT_TRUE(flag(ready, "btnRewards.Visible"));
    // Level 31 has the default script, a valid 1 out of 2, yet shows no progress: an unlocked
    // level offers its button instead.
    EXPECT_FALSE(flag(ready, "progressItem.Visible"));
    EXPECT_TRUE(flag(ready, "icon0.Visible"));

    // Every level received and none of level 3: no row.
    EXPECT_EQ(rowOf(screen, 4), nullptr);
    // A star outside 1 to 3 still has its row.
    EXPECT_NE(rowOf(screen, 5), nullptr);
    // Type 3 has a reward to collect, which is what keeps the next button on screen.
    EXPECT_TRUE(visible(screen, "btnNext"));
}

// Progress comes from running a script that has to set v and m. The endless loop must be cut off,
// or opening the screen would hang. The last case is a good script after the bad ones, showing
// that they do not spoil the scripts run later.
TEST_F(MenuAchievementTest, ProgressShowsOnlyForAScriptThatReportsAReachableTarget) {
    struct Case {
        const char* name;
        const char* script;
        const char* percent;
    };
    const Case cases[] = {
        {"under the target", "v = 3 m = 5", "3/5"},    {"past the target", "v = 6 m = 5", "<none>"},
        {"no target", "v = 1 m = 0", "<none>"},        {"a loop", "while true do end", "<none>"},
        {"io", "io.write('x') v = 1 m = 2", "<none>"}, {"neither set", "local x = 1", "<none>"},
        {"after the others", "v = 2 m = 4", "2/4"},
    };
    int16_t type = 1;
    for (const Case& c : cases) add(type++, {{type * 10, 1, false, false, c.script}});
    auto* screen = open();
    type = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuorvelLib::ZelkItemData* row = rowOf(screen, type++);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(key(row, "percent.String"), c.percent);
        // The progress item and its text go together: a script that gives no text hides the bar as
        // well.
        EXPECT_EQ(flag(row, "progressItem.Visible"), std::string(c.percent) != "<none>");
    }
}

TEST_F(MenuAchievementTest, AClaimFlipsTheCardAndRebuildsTheRowAtItsNextLevel) {
    add(1, {{11, 1, true, false}, {12, 2, false, false}});
    add(2, {{21, 1, true, false}});
    grant(0);
    auto* screen = open();
    // Levels 11 and 21 are unlocked and not received, which makes two; 12 is still locked. After
    // the claim of 11 only 21 is left, hence the 1 at the end.
    EXPECT_EQ(tree().getUnlockedAchievementCount(), 2);
    screen->onGetRewards(rewardButton(screen, 1));
    // The level is marked as soon as the reply is taken in, while the card is still turning, so
    // the claim is still running in the checks that follow.
    ASSERT_TRUE(pumpUntil([&] { return starOf(1, 11).HasReceiveReward; }));
    EXPECT_EQ(world.requests<tr::getAchievementReward::Request>(1002)[0].AchievementId, 11);
    EXPECT_TRUE(screen->isClaiming());
    EXPECT_TRUE(visible(screen, "nodeEffect"));
    EXPECT_EQ(user().HardMoney, 50);
    // The claimed card turns about its vertical axis to its received side.
    engine::Node* effect = screen->getControlByName("nodeEffect");
    ASSERT_FALSE(effect->getChildren().empty());
    engine::Node* card = effect->getChildren().back();
    frames.advanceTime(0.7);
    EXPECT_NEAR(card->getOrbitAngle(), 180.f, 1.f);
    // Another row's button does nothing while the card turns.
    screen->onGetRewards(rewardButton(screen, 2));
    frames.advanceTime(1.0);
    EXPECT_TRUE(visible(screen, "btnNext"));
    // The steps add up to 4.7 seconds since the reply, past the turn, the pause and the turn back;
    // only then is the claim over and the effect hidden.
    frames.advanceTime(3.0);
    EXPECT_FALSE(screen->isClaiming());
    EXPECT_FALSE(visible(screen, "nodeEffect"));
    drain();
    // Checked after the drain, so the press on the second row is known to have sent nothing, not
    // merely to be late.
    EXPECT_EQ(claims(), 1u);
    EXPECT_EQ(key(rowOf(screen, 1), "desc.String"), "level 12");
    EXPECT_EQ(tree().getUnlockedAchievementCount(), 1);
}

// A claim marks the star level the last list build recorded under its id,
// the one its row came from, even when another achievement repeats the id.
TEST_F(MenuAchievementTest, AClaimMarksTheStarLevelTheListRecorded) {
    add(1, {{5, 1, true, false}});
    add(2, {{5, 1, true, false}});
    grant(0);
    auto* screen = open();
    screen->onGetRewards(rewardButton(screen, 2));
    ASSERT_TRUE(pumpUntil([&] { return starOf(2, 5).HasReceiveReward; }));
    EXPECT_FALSE(starOf(1, 5).HasReceiveReward);
}

// The button outlives the reply and goes during the flip, within a second, before the claim has
// ended. The only level is received by then, so there is nothing to scroll to.
TEST_F(MenuAchievementTest, TheLastCollectableRewardHidesNextDuringTheFlip) {
    add(1, {{11, 1, true, false}});
    grant(0);
    auto* screen = open();
    EXPECT_TRUE(visible(screen, "btnNext"));
    screen->onGetRewards(rewardButton(screen, 1));
    ASSERT_TRUE(pumpUntil([&] { return starOf(1, 11).HasReceiveReward; }));
    EXPECT_TRUE(visible(screen, "btnNext"));
    frames.advanceTime(1.0);
    EXPECT_TRUE(screen->isClaiming());
    EXPECT_FALSE(visible(screen, "btnNext"));
}

TEST_F(MenuAchievementTest, NextScrollsToTheCollectableRowAndHidesOnceNoneIsLeft) {
    // Locked achievements above the one collectable row, far down the list.
    for (int16_t type = 1; type < 12; ++type) add(type, {{type * 10, 1, false, false}});
    add(12, {{121, 1, true, false}});
    auto* screen = open();
    auto* list = screen->getControlByName<QuorvelLib::ZelkGroupList>("lstAchievement");
    frames.step(2);
    // Opening jumped to it.
    const float atReady = list->getCurrentPosition();
    // Moves the list away from the collectable row first. Without a real change of position, the
    // later comparison would hold even if the button did nothing.
    list->gotoToItem(1);
    frames.step(2);
    ASSERT_GT(std::abs(list->getCurrentPosition() - atReady), 1.f) << "the list must scroll";
    ASSERT_TRUE(visible(screen, "btnNext"));
    taps.tapNode(screen->getControlByName("btnNext"));
    frames.step(6);
    // The tap starts an animated scroll, so the position is read only after it has had time to
    // finish.
    frames.advanceTime(2.0);
    EXPECT_NEAR(list->getCurrentPosition(), atReady, 1.f);
    EXPECT_TRUE(visible(screen, "btnNext"));
    // Collected elsewhere: the next press finds nothing and the button goes.
    starOf(12, 121).HasReceiveReward = true;
    taps.tapNode(screen->getControlByName("btnNext"));
    frames.step(6);
    EXPECT_FALSE(visible(screen, "btnNext"));
    drain();
    // The button only scrolls: two presses, and no claim was sent.
    EXPECT_EQ(claims(), 0u);
}

// The reply raises the user from 3 to 4. The old base is kept aside with level 3, and the claim
// stays open under the level-up screen until that is popped.
TEST_F(MenuAchievementTest, ARaisedLevelOpensTheLevelUpScreenBeforeTheCardTurnsBack) {
    add(1, {{11, 1, true, false}});
    user().__set_Level(3);
    grant(4);
    auto* screen = open();
    screen->onGetRewards(rewardButton(screen, 1));
    ASSERT_TRUE(pumpUntil([&] { return starOf(1, 11).HasReceiveReward; }));
    EXPECT_EQ(data()->getOldUserbase().Level, 3);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuLevelUp>(); }));
    EXPECT_TRUE(screen->isClaiming());
    // The card turns back once the screen is shown again.
    frames.step(2);
    QuorvelLib::Director::popScene();
    frames.advanceTime(2.0);
    EXPECT_EQ(top(), screen);
    EXPECT_FALSE(screen->isClaiming());
}

// A positive result is not enough for a grant. Without a user base the level stays unreceived and
// the money stays at 7, not the 50 a full reply would bring; the user sees a message box.
TEST_F(MenuAchievementTest, AGrantWithoutAUserBaseEndsTheClaimUnchanged) {
    add(1, {{11, 1, true, false}});
    grant(0, false);
    user().__set_HardMoney(7);
    auto* screen = open();
    screen->onGetRewards(rewardButton(screen, 1));
    ASSERT_TRUE(pumpUntil([] { return messageBox() != nullptr; }));
    EXPECT_FALSE(screen->isClaiming());
    EXPECT_FALSE(starOf(1, 11).HasReceiveReward);
    EXPECT_EQ(user().HardMoney, 7);
    EXPECT_FALSE(visible(screen, "nodeEffect"));
}

TEST_F(MenuAchievementTest, ARefusedOrFailedClaimEndsWithTheRowsAsTheyWere) {
    struct Case {
        const char* name;
        testserver::Reply reply;
    };
    const Case cases[] = {
        {"a negative result",
         testserver::Reply::bytes(testserver::GameWorld::envelopeBytes(-3, "no"))},
        {"a failed transfer", testserver::Reply::withStatus(500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // add() only adds, so the tree is emptied for each case to start again from one unlocked,
        // unreceived level.
        tree().setAchievementSystem(ks::AchievementSystem());
        add(1, {{11, 1, true, false}});
        world.script(MenuAchievement::kGetAchievementReward, c.reply);
        auto* screen = open();
        screen->onGetRewards(rewardButton(screen, 1));
        ASSERT_TRUE(pumpUntil([&] { return !screen->isClaiming(); }));
        EXPECT_FALSE(starOf(1, 11).HasReceiveReward);
        // The row keeps its button, so the reward can be claimed again after a refusal or a failed
        // transfer.
        EXPECT_TRUE(flag(rowOf(screen, 1), "btnRewards.Visible"));
        resetStack();
        drain();
    }
}

TEST_F(MenuAchievementTest, AChangedTreeIsShownOnTheNextFrame) {
    add(1, {{11, 1, false, false}});
    auto* screen = open();
    EXPECT_FALSE(flag(rowOf(screen, 1), "btnRewards.Visible"));
    starOf(1, 11).__set_IsUnlocked(true);
    // The flag is how the screen learns of the change. It is cleared once the rows are rebuilt, so
    // one change does not rebuild them on every frame.
    overlay->setAchievementModified(true);
    frames.step(2);
    EXPECT_TRUE(flag(rowOf(screen, 1), "btnRewards.Visible"));
    EXPECT_FALSE(overlay->getAchievementModified());
}

TEST_F(MenuAchievementTest, TheTutorialRowLendsItsButtonToTheTutorial) {
    add(207, {{2071, 1, true, false}});
    auto* screen = open();
    // Needed before the comparison: two null pointers would be equal and pass. The name must lead
    // to the row's own button, not to a copy of it.
    ASSERT_NE(rewardButton(screen, 207), nullptr);
    EXPECT_EQ(screen->getControlByName("btnRewardsPos"), rewardButton(screen, 207));
}

}  // namespace
