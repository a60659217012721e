// The quests: tab markers and counts, the view report when a tab with new
// quests is left, the rows' order and progress, and the claim of a reward.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkList.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/MenuTasks.h"
#include "screens/shop/TaskScreensFixture.h"
#include "userQuest_types.h"

namespace {

namespace tr = kickvale::transport;
using ferv::MenuTasks;
using Quest = tr::userQuest::structQuest;
using Strings = std::vector<std::string>;

// Runs the quest screen's own handlers against a scripted game world and compares markers, rows,
// client state and the recorded requests. SetUp builds one set of quests, and serve copies it both
// into the client data and into the fixture's tasks object, so that the two sides agree when a
// test starts. A test then opens the screen, steps frames until the list has cells, and calls a
// handler with the control that would have been pressed. Because replies arrive on later frames,
// the tests wait with pumpUntil or drain before they read the result.
Quest quest(int32_t id, int8_t type, int8_t status, int32_t val = 0, int32_t goal = 0) {
    Quest q;
    q.__set_QuestId(id);
    q.__set_Name("quest " + std::to_string(id));
    q.__set_Type(type);
    q.__set_Status(status);
    q.__set_Val(val);
    q.__set_Goal(goal);
    // The claim test starts its user at 0 coins and expects exactly this 100 after quest 12 is
    // claimed.
    q.RewardBrief.__set_SoftMoney(100);
    return q;
}

class MenuTasksTest : public shoptest::TaskScreensFixture {
protected:
    // Tab 1: two new quests and three collectable ones; a quest of type 7 is
    // not counted anywhere.
    void SetUp() override {
        TaskScreensFixture::SetUp();
        // Status 1 is new, 3 is collectable and 0 is neither, so tab 1 counts 3, tab 2 counts 1
        // through quest 21, and tab 3 stays empty. The statuses are mixed along the ids so that
        // the sorted list differs from this order.
        quests = {quest(11, 1, 1), quest(12, 1, 3), quest(13, 1, 1), quest(14, 1, 3),
                  quest(15, 1, 3), quest(16, 1, 0), quest(70, 7, 3), quest(21, 2, 3)};
        serve();
    }
    // Has to run again after quests is changed, and between cases that let a claim alter them;
    // otherwise the two sides start from different quests.
    void serve() {
        data()->setTasks(quests);
        tasks.setQuests(quests);
    }
    // Pushes the quests above another screen, so that going back has a scene to return to.
    MenuTasks* open() {
        start(ferv::MenuFragResult::create());
        auto* screen = push(MenuTasks::create());
        // The list binds its cells on the frames after it was filled.
        frames.step(2);
        return screen;
    }
    // The type is the suffix of the control's name, so type 2 finds "checkBox2"; the result is
    // passed to onType as the pressed tab.
    static QuorvelLib::ZelkCheckBox* tab(MenuTasks* screen, int type) {
        return screen->getControlByName<QuorvelLib::ZelkCheckBox>("checkBox" +
                                                                  std::to_string(type));
    }
    // Returns a copy of what has been sent so far, so it must be read again after more traffic.
    // Requests of earlier loop cases may still be in it, which is why the claim test looks at
    // back().
    std::vector<tr::userQuest::Request> questCalls() const {
        return world.requests<tr::userQuest::Request>(MenuTasks::kUserQuest);
    }

    std::vector<Quest> quests;
};

// While tab 1 holds new quests its count stays empty although three rewards wait; tab 2 has none
// new and shows its 1 at once. Leaving tab 1 sends the view report, and once the marker is gone
// the hidden 3 appears.
TEST_F(MenuTasksTest, NewQuestsHideTheCountUntilTheirTabHasBeenSeen) {
    auto* screen = open();
    EXPECT_EQ(screen->currentType(), 1);
    EXPECT_TRUE(visible(screen, "new1"));
    EXPECT_EQ(redPoint(screen, "count1"), "");
    EXPECT_FALSE(visible(screen, "new2"));
    EXPECT_EQ(redPoint(screen, "count2"), "1");
    EXPECT_EQ(screen->collectableCount(1), 3);
    // Checked before the tab changes, so that the single call found later can only come from
    // leaving tab 1.
    EXPECT_TRUE(questCalls().empty());
    screen->onType(tab(screen, 2));
    ASSERT_TRUE(pumpUntil([&] { return !visible(screen, "new1"); }));
    const auto calls = questCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].ViewQuestsOfType.IsDefined);
    EXPECT_EQ(calls[0].ViewQuestsOfType.Value, 1);
    // Views and claims travel in the same request record, and the defined field tells them apart.
    EXPECT_FALSE(calls[0].ClaimQuestReward.IsDefined);
    EXPECT_EQ(redPoint(screen, "count1"), "3");
    // The report took no lock.
    EXPECT_EQ(screen->getWebLockCount(), 0);
}

TEST_F(MenuTasksTest, ATabLeftTwiceBeforeTheReplyIsReportedOnce) {
    // A reply of the envelope alone, without quests.
    world.script(
        MenuTasks::kUserQuest,
        testserver::Reply::bytes(testserver::GameWorld::envelopeBytes(0, "")).delayed(300));
    // Tab 1 is left twice, for tab 2 and for tab 3, while the delayed reply is still under way.
    // Tab 2 is left once as well, but its only quest has status 3, so it adds no report.
    auto* screen = open();
    screen->onType(tab(screen, 2));
    screen->onType(tab(screen, 1));
    screen->onType(tab(screen, 3));
    drain();
    EXPECT_EQ(questCalls().size(), 1u);
    // A reply without quests keeps those held.
    EXPECT_EQ(data()->getTasks().size(), quests.size());
}

TEST_F(MenuTasksTest, SelectingTheCurrentTabSendsNothingAndRebuildsItsList) {
    auto* screen = open();
    // The rows are compared as objects: six rows before and after, but a different first one,
    // shows that the list was built again and not merely kept.
    const auto before = rowsIn(screen, "list1");
    ASSERT_EQ(before.size(), 6u);
    screen->onType(tab(screen, 1));
    const auto after = rowsIn(screen, "list1");
    ASSERT_EQ(after.size(), 6u);
    EXPECT_NE(before[0], after[0]);
    // Gives a wrongly sent request time to be recorded; without it the empty check could pass too
    // early.
    drain();
    EXPECT_TRUE(questCalls().empty());
}

// Statuses run 3, 1, 0 down the list, and within one status the ids keep the rising order of
// SetUp. The animation name is "state" followed by the status.
TEST_F(MenuTasksTest, CollectableQuestsComeFirstThenNewThenTheRest) {
    auto* screen = open();
    EXPECT_EQ(columnIn(screen, "list1", "name.String"),
              (Strings{"quest 12", "quest 14", "quest 15", "quest 11", "quest 13", "quest 16"}));
    EXPECT_EQ(columnIn(screen, "list1", "#animation"),
              (Strings{"state3", "state3", "state3", "state1", "state1", "state0"}));
    EXPECT_FALSE(visible(screen, "empty1"));
    screen->onType(tab(screen, 3));
    EXPECT_TRUE(rowsIn(screen, "list3").empty());
    EXPECT_TRUE(visible(screen, "empty3"));
}

// The bar is 148 long when full, so 3 of 5 gives 148 x 3 / 5 = 88.8. With a goal of 0 or a value
// past the goal, the row carries neither a text nor a length.
TEST_F(MenuTasksTest, ProgressShowsOnlyForAGoalThatIsNotPassed) {
    struct Case {
        const char* name;
        int32_t val;
        int32_t goal;
        bool shown;
        const char* text;
        float length;
    };
    const Case cases[] = {
        {"under the goal", 3, 5, true, "3/5", 88.8f},
        {"at the goal", 5, 5, true, "5/5", 148.f},
        {"no goal", 1, 0, false, "<none>", 0.f},
        {"past the goal", 6, 5, false, "<none>", 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the client side is replaced, as this test neither claims nor changes tabs.
        data()->setTasks({quest(1, 1, 0, c.val, c.goal)});
        auto* screen = start(MenuTasks::create());
        const auto rows = rowsIn(screen, "list1");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rowFlag(rows[0], "nodeProcess.Visible"), c.shown);
        EXPECT_EQ(rowText(rows[0], "percent.String"), c.text);
        QuorvelLib::VariantPtr length = rows[0]->getValue("progress.Length");
        if (c.shown) {
            ASSERT_NE(length, nullptr);
            EXPECT_FLOAT_EQ(length->getFloatValue(), c.length);
        } else {
            EXPECT_EQ(length, nullptr);
        }
        EXPECT_EQ(rows[0]->getValue("btnGetBonus.Tag")->getIntValue(), 1);
        EXPECT_NE(rows[0]->getValue("bonusList.Items"), nullptr);
        resetStack();
    }
}

TEST_F(MenuTasksTest, AClaimOpensTheRewardScreenOnlyWhenRewardsAreSet) {
    struct Case {
        const char* name;
        int32_t questId;
        bool rewards;
    };
    const Case cases[] = {{"a collectable quest", 12, true}, {"a quest not done", 16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case turns quest 12 into a claimed one, so both sides are filled afresh before
        // the next screen is built.
        serve();
        user().__set_SoftMoney(0);
        auto* screen = open();
        QuorvelLib::ZelkItemData* row =
            screen->getControlByName<QuorvelLib::ZelkList>("list1")->getItemDataByGuid(c.questId);
        // A row has a linked cell only while the list has it bound, and the button can be reached
        // only through that cell.
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->getLinkItem(), nullptr);
        screen->onGetBonus(row->getLinkItem()->getControlByName("btnGetBonus"));
        // The claim's lock going back to 0 marks the reply as handled; the two frames after it let
        // a reward screen come up.
        ASSERT_TRUE(pumpUntil([&] { return screen->getWebLockCount() == 0; }));
        frames.step(2);
        const auto calls = questCalls();
        ASSERT_FALSE(calls.empty());
        EXPECT_TRUE(calls.back().ClaimQuestReward.IsDefined);
        EXPECT_EQ(calls.back().ClaimQuestReward.Value, c.questId);
        EXPECT_EQ(top() != screen && topIs<ferv::MenuFragResult>(), c.rewards);
        // Starting from 0, a paid claim gives 100, and quest 12 leaves the collectable ones: 3
        // becomes 2. Quest 16 has status 0 and changes neither number.
        EXPECT_EQ(user().SoftMoney, c.rewards ? 100 : 0);
        // The list follows the server's quests either way.
        EXPECT_EQ(screen->collectableCount(1), c.rewards ? 2 : 3);
        resetStack();
        // Requests still under way finish here, before the next case fills the quests again, so a
        // late reply cannot alter them.
        drain();
    }
}

// A null sender and a control outside the list both lead to no quest. The refusal is scripted only
// after that part, so it answers the real press on quest 12, whose reward must stay collectable.
TEST_F(MenuTasksTest, APressOutsideARowOrARefusedReplyChangesNothing) {
    auto* screen = open();
    screen->onGetBonus(nullptr);
    screen->onGetBonus(screen->getControlByName("checkBox1"));
    drain();
    EXPECT_TRUE(questCalls().empty());
    world.scriptResult(MenuTasks::kUserQuest, -4, "closed");
    QuorvelLib::ZelkItemData* row =
        screen->getControlByName<QuorvelLib::ZelkList>("list1")->getItemDataByGuid(12);
    screen->onGetBonus(row->getLinkItem()->getControlByName("btnGetBonus"));
    // Either kind of dialog counts as the notice of the refusal.
    ASSERT_TRUE(pumpUntil([] { return confirmDialog() != nullptr || messageBox() != nullptr; }));
    EXPECT_EQ(data()->getTasks().size(), quests.size());
    EXPECT_EQ(screen->collectableCount(1), 3);
}

// Going back also leaves tab 1, but the screen is then gone from the stack, so the report and its
// reply have to work without it. The first quest held begins with status 1 and ends with 0.
TEST_F(MenuTasksTest, LeavingATabWithNewQuestsAsksTheOverlayToReportThem) {
    auto* below = start(ferv::MenuFragResult::create());
    auto* screen = push(MenuTasks::create());
    screen->onBack(nullptr);
    frames.step(2);
    EXPECT_EQ(top(), below);
    ASSERT_TRUE(pumpUntil([this] { return !questCalls().empty(); }));
    EXPECT_EQ(questCalls()[0].ViewQuestsOfType.Value, 1);
    ASSERT_TRUE(pumpUntil([this] { return data()->getTasks()[0].Status == 0; }));
}

TEST_F(MenuTasksTest, LeavingATabWithoutNewQuestsReportsNothing) {
    // One collectable quest and none new; the tab is then left both by a tab change and by going
    // back, and neither may send a report.
    quests = {quest(1, 1, 3)};
    serve();
    auto* below = start(ferv::MenuFragResult::create());
    auto* screen = push(MenuTasks::create());
    screen->onType(tab(screen, 2));
    screen->onBack(nullptr);
    frames.step(2);
    EXPECT_EQ(top(), below);
    drain();
    EXPECT_TRUE(questCalls().empty());
}

}  // namespace
