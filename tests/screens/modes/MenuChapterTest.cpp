// The chapter map: which chapters it builds and locks, the row contents,
// the taps and tab gates, the opening-hours countdowns and their call, the
// zoom into a chapter, and what a campaign match leaves pending.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "getChapterTimeRules_types.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "screens/modes/MenuChapter.h"
#include "screens/modes/MenuChapterRewards.h"
#include "screens/modes/MenuStage.h"
#include "screens/social/MenuStoryFriends.h"
#include "screens/social/MenuUserDetail.h"
#include "tests/screens/modes/CampaignFixture.h"
#include "tools/testserver/Reply.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::chapters;
using campaigntest::labelOf;
using campaigntest::runningTimeline;
using campaigntest::shown;
using ferv::MenuChapter;

// Start, end and next start are seconds on the same clock as getCurServerTime(), which the tests
// use as their base.
tr::getChapterTimeRules::ChapterTimeRule rule(int chapterId, int s, int e, int n) {
    tr::getChapterTimeRules::ChapterTimeRule out;
    out.__set_ChapterId(chapterId);
    out.__set_DailyStartTime(s);
    out.__set_DailyEndTime(e);
    out.__set_NextStartTime(n);
    return out;
}

// Most tests fill data, open the map over a MenuStage and call its handlers directly, then read
// the chapter buttons, the top scene and the calls the server received. Button indexes count from
// zero while chapter ids and rule keys count from one, so index 1 belongs to chapter 2.
class MenuChapterTest : public campaigntest::CampaignFixture {
protected:
    // The map is created on a new stack each time, so a test can change data and open again to see
    // the new state. Data meant to shape the rows has to be set before this call.
    MenuChapter* open() {
        startFresh(ferv::MenuStage::create());
        return push(MenuChapter::create());
    }
    // Counts the list's data entries and not its cells, so the result does not depend on how many
    // rows are in view.
    size_t rowCount(MenuChapter* screen) {
        return screen->getMap()->getItemContainer()->getItemDatas().size();
    }
    // A failed ASSERT leaves just this helper, not the calling test, which goes on with its next
    // line. The index in the message tells which tap it was.
    void tapChapter(MenuChapter* screen, int index) {
        QuorvelLib::Actor* button = screen->chapterButtonOf(index);
        ASSERT_NE(button, nullptr) << index;
        screen->onChapter(button->getControlByName("chBtn"), 0);
    }
    // A tab that cannot be found counts as unchecked.
    bool checked(MenuChapter* screen, const char* tab) {
        auto* box = screen->getControlByName<QuorvelLib::ZelkCheckBox>(tab);
        return box != nullptr && box->getChecked();
    }
};

// Stage ids hold the chapter in the hundreds. With 301 as the next stage, chapters 1 to 3 are
// open, so the last open index is 2. Chapter 4 is added as a locked row and chapter 5 is not
// built, which gives four rows.
TEST_F(MenuChapterTest, TheNextStageDecidesTheOpenChaptersAndTheLockedOneShownAfterThem) {
    data->setChaptersNormal(chapters(5, 3, 0));
    data->getUserbase().__set_LastNormalId(301);
    MenuChapter* screen = open();
    ASSERT_EQ(rowCount(screen), 4u);
    EXPECT_EQ(screen->getLastOpenChapter(), 2);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runningTimeline(screen->chapterButtonOf(i)) == "locked", i == 3);
        EXPECT_EQ(labelOf(screen->chapterButtonOf(i), "chapterName"),
                  "chapter " + std::to_string(i + 1));
        EXPECT_FALSE(shown(screen->chapterButtonOf(i), "elite"));
    }
    tapChapter(screen, 3);
    EXPECT_EQ(riseUp(screen), "T128");
    EXPECT_TRUE(topIs<MenuChapter>());
}

// An id of 50 lies below the first chapter, so a single locked row is built and refuses with T127.
// With 201 two chapters are open and the third is the locked one, which refuses with T126.
TEST_F(MenuChapterTest, HardChaptersRefuseWithTheirOwnTexts) {
    struct Row {
        int next;
        size_t rows;
        int tapped;
        const char* text;
    } rows[] = {{50, 1, 0, "T127"}, {201, 3, 2, "T126"}};
    data->setChaptersHard(chapters(5, 3, 0));
    data->setCurGameMode(ks::MatchMode::MODE_HARD);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.next);
        data->getUserbase().__set_LastHardId(static_cast<int16_t>(row.next));
        MenuChapter* screen = open();
        ASSERT_EQ(rowCount(screen), row.rows);
        EXPECT_TRUE(shown(screen->chapterButtonOf(0), "elite"));
        tapChapter(screen, row.tapped);
        EXPECT_EQ(riseUp(screen), row.text);
    }
}

// Event chapters ignore the player's progress: all four rows are built and none is locked. What
// can close one is its time rule.
TEST_F(MenuChapterTest, EventChaptersAreAllOpenAndARuleWithoutAStartClosesOne) {
    data->setChaptersActivity(chapters(4, 2, 0));
    data->setCurGameMode(ks::MatchMode::MODE_EVENT);
    const int now = data->getCurServerTime();
    // The rule is for chapter 2, index 1. Its start of 0 closes the chapter even though its end is
    // still 100 seconds ahead.
    data->setChaptersTimes({{2, rule(2, 0, now + 100, now + 200)}});
    MenuChapter* screen = open();
    ASSERT_EQ(rowCount(screen), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(runningTimeline(screen->chapterButtonOf(i)), "activity");
    tapChapter(screen, 1);
    EXPECT_EQ(riseUp(screen), "T125");
    // Chapter 1 has no rule and counts as open, so the tap is accepted: the tabs are hidden, the
    // button zooms in and the stage map follows.
    tapChapter(screen, 0);
    EXPECT_EQ(data->getCurChapter(), 0);
    EXPECT_FALSE(shown(screen, "btnNormal"));
    EXPECT_EQ(runningTimeline(screen->chapterButtonOf(0)), "ZoomIn");
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuStage>(); }));
}

// Each stage counts from 0 to 3 stars and the total is three per stage. For {5, -2, 3} that is 3 +
// 0 + 3 = 6 of 9. The marker needs a full count that is not yet received, and a chapter without
// stages does not qualify although 0 equals 0.
TEST_F(MenuChapterTest, StarsCountThreePerStageAndTheMarkerWaitsForAllOfThem) {
    struct Row {
        const char* name;
        std::vector<int> stars;
        bool received;
        const char* text;
        bool marker;
    } rows[] = {
        {"twenty of twenty-four", {3, 3, 3, 3, 3, 3, 2, 0}, false, "20/24", false},
        {"all of them", std::vector<int>(8, 3), false, "24/24", true},
        {"all, received", std::vector<int>(8, 3), true, "24/24", false},
        {"out of range clamped", {5, -2, 3}, false, "6/9", false},
        {"no stage", {}, false, "0/0", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ks::ChapterInfo only = campaigntest::chapter(0, row.stars);
        only.__set_RewardHardMoneyReceived(row.received);
        data->setChaptersNormal({only});
        MenuChapter* screen = open();
        EXPECT_EQ(labelOf(screen->chapterButtonOf(0), "starNum"), row.text);
        EXPECT_EQ(shown(screen->chapterButtonOf(0), "nodeFullStarReward"), row.marker);
    }
}

// Stage 420 is short of the limit 501, and the text names chapter 4, one below the limit's
// hundreds, as the one to finish. The level at this point is enough for the event tab's 10 but not
// for the hard tab's 40.
TEST_F(MenuChapterTest, TabGatesRefuseWithTheirLimitsAndKeepTheTabs) {
    data->setChaptersNormal(chapters(3, 3, 0));
    ks::structGlobalVals vals;
    vals.__set_HardModeLevelLimit(40);
    vals.__set_EventModeLevelLimit(10);
    vals.__set_EventModeLastNormalIdLimit(501);
    data->setGlobalVals(vals);
    data->getUserbase().__set_LastNormalId(420);
    MenuChapter* screen = open();
    screen->onActivity(nullptr);
    EXPECT_EQ(riseUp(screen), "T124(4)");
    EXPECT_TRUE(checked(screen, "btnNormal"));
    EXPECT_FALSE(checked(screen, "btnActivity"));
    screen->onHard(nullptr);
    EXPECT_EQ(riseUp(screen), "T122(40)");
    EXPECT_FALSE(checked(screen, "btnHard"));
    // Now both event gates fail, since the stage is still 420. The level text T123 appears, so the
    // level is checked before the stage.
    data->getUserbase().__set_Level(5);
    screen->onActivity(nullptr);
    EXPECT_EQ(riseUp(screen), "T123(10)");
    drain();
    // A refused tab must not ask the server for the time rules.
    EXPECT_TRUE(world.callsTo(MenuChapter::kGetChapterTimeRules).empty());
    EXPECT_EQ(top(), screen);
}

// The rows run in order on one screen and one cell, so labels left by one row are still there for
// the next. The time left counts to the start before opening, to the end while open and to the
// next start once closed. For the open row that is 3700 seconds, or 01:01:40; the hours are left
// out when they are zero, as in 01:30 for 90 seconds.
TEST_F(MenuChapterTest, TheCountdownFollowsTheRuleTable) {
    data->setChaptersActivity(chapters(1, 2, 0));
    data->setCurGameMode(ks::MatchMode::MODE_EVENT);
    MenuChapter* screen = open();
    drain();
    QuorvelLib::ZelkItem* cell =
        screen->getMap()->getItemContainer()->getItemDatas()[0]->getLinkItem();
    ASSERT_NE(cell, nullptr);
    QuorvelLib::Actor* button = screen->chapterButtonOf(0);
    // The clock is read once and the loop steps no frames, so the expected times stay exact.
    const int now = data->getCurServerTime();
    struct Row {
        const char* name;
        bool hasRule;
        int s, e, n;
        bool timer;
        const char* text;
        const char* left;
        bool result;
    } rows[] = {
        {"no rule", false, 0, 0, 0, false, "", "", true},
        {"before the start", true, now + 90, now + 200, now + 300, true, "T130", "01:30", true},
        {"open", true, now - 10, now + 3700, now + 9000, true, "T129", "01:01:40", true},
        // A start at or after the end can only be open while now < end <= start,
        // which is also before the start: those rows of the table never occur.
        {"start after the end", true, now + 50, now + 20, now + 60, true, "T130", "00:50", true},
        {"closed, next ahead", true, now - 100, now - 10, now + 30, true, "T130", "00:30", true},
        {"closed, next passed", true, now - 100, now - 10, now - 5, true, "T130", "00:30", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The table is emptied first, so the row without a rule really finds none. Its timer is
        // hidden, yet the update still returns true.
        data->setChaptersTimes({});
        if (row.hasRule) data->setChaptersTimes({{1, rule(1, row.s, row.e, row.n)}});
        // False is returned when the next start has passed as well, meaning the rule is out of
        // date. The label is then left alone, so the last row still reads 00:30 from the row
        // before it.
        EXPECT_EQ(screen->updateChapterTimer(cell, 1), row.result);
        EXPECT_EQ(shown(button, "nodeTimer"), row.timer);
        if (!row.timer) continue;
        EXPECT_EQ(labelOf(button, "timerName"), row.text);
        EXPECT_EQ(labelOf(button, "timer"), row.left);
        auto* name = button->getControlByName<engine::LabelTTF>("timerName");
        // The red part of the label's colour tells the two states apart: 255 while the chapter is
        // open, 0 while it waits.
        EXPECT_EQ(name->getFontFillColor().r, std::string(row.text) == "T129" ? 255 : 0);
    }
}

// The server answers with the same outdated rule, so the countdown finds it expired again after
// the reply. The screen's requested flag is what keeps this from becoming a new call on each
// update.
TEST_F(MenuChapterTest, ACountdownPastItsNextStartAsksOnceAndEventModeStays) {
    data->setChaptersActivity(chapters(2, 2, 0));
    data->setCurGameMode(ks::MatchMode::MODE_EVENT);
    const int now = data->getCurServerTime();
    data->setChaptersTimes({{1, rule(1, now - 100, now - 50, now - 10)}});
    campaign.setTimeRules({{1, rule(1, now - 100, now - 50, now - 10)}});
    MenuChapter* screen = open();
    // 310 frames leave the countdown plenty of updates in which it could ask again.
    frames.step(5 * 60 + 10);
    drain();
    EXPECT_EQ(world.callsTo(MenuChapter::kGetChapterTimeRules).size(), 1u);
    EXPECT_TRUE(screen->getTimeRulesRequested());
    // A rules reply in event mode refreshes the table and keeps the screen, unlike the event tab,
    // where the reply brings in a new one.
    EXPECT_EQ(top(), screen);
}

// The mode must not change before a successful reply. If it changed on the tap, the three failing
// rows would leave the map in event mode with normal chapters on show.
TEST_F(MenuChapterTest, TheEventTabOpensOnTheRulesReplyOnly) {
    data->setChaptersNormal(chapters(2, 2, 0));
    data->setChaptersActivity(chapters(2, 2, 0));
    struct Row {
        const char* name;
        int result;
        bool dropped;
    } rows[] = {{"success", 0, false},
                {"refused", 3, false},
                {"ended login", -98, false},
                {"dropped", 0, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The success row leaves event mode behind, so the mode is reset before each screen is
        // opened.
        data->setCurGameMode(ks::MatchMode::MODE_NORMAL);
        // The dropped reply is a valid success envelope cut off after two bytes, so the failure
        // comes from the connection and not from a result code.
        if (row.dropped)
            world.script(MenuChapter::kGetChapterTimeRules,
                         testserver::Reply::bytes(testserver::GameWorld::envelopeBytes(0, "x"))
                             .closedAfter(2));
        else if (row.result != 0)
            world.scriptResult(MenuChapter::kGetChapterTimeRules, static_cast<int8_t>(row.result),
                               "no");
        MenuChapter* screen = open();
        screen->onActivity(nullptr);
        drain();
        frames.step(2);
        if (row.result == 0 && !row.dropped) {
            ASSERT_TRUE(topIs<MenuChapter>());
            // The old and the new map have the same type, so the pointers must be compared to see
            // that the screen was replaced.
            EXPECT_NE(top(), screen);
            EXPECT_EQ(data->getCurGameMode(), ks::MatchMode::MODE_EVENT);
            continue;
        }
        EXPECT_EQ(data->getCurGameMode(), ks::MatchMode::MODE_NORMAL);
        EXPECT_TRUE(checked(screen, "btnNormal"));
        if (row.result == 3) {
            EXPECT_TRUE(topIs<ferv::MessageBox>());
        }
        // An ended login shows no box over the map; instead the overlay holds touches back for a
        // while.
        if (row.result == -98) {
            EXPECT_EQ(top(), screen);
            EXPECT_GT(overlay->getNoTouchTime(), 0.f);
        }
        if (row.dropped) {
            EXPECT_EQ(top(), screen);
            EXPECT_EQ(overlayMessage(), "T151");
        }
    }
}

// Stage 305 belongs to chapter 3, so the map goes to index 2 without a tap. The other buttons and
// the tabs are hidden for the zoom, just as they are after a tap.
TEST_F(MenuChapterTest, ADirectStageZoomsIntoItsChapterAndOpensTheStageMap) {
    data->setChaptersNormal(chapters(4, 6, 0));
    data->getUserbase().__set_LastNormalId(402);
    data->setDirectStageId(305);
    MenuChapter* screen = open();
    EXPECT_EQ(data->getCurChapter(), 2);
    EXPECT_FALSE(shown(screen, "btnNormal"));
    EXPECT_FALSE(screen->chapterButtonOf(0)->isVisible());
    EXPECT_EQ(runningTimeline(screen->chapterButtonOf(2)), "ZoomIn");
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuStage>(); }));
    // The stage map goes on to the stage itself.
    ASSERT_TRUE(
        pumpUntil([&] { return world.callsTo(ferv::MenuStage::kGetClubTeam).size() == 1; }));
    // The stage map's own call is allowed to finish before the next screen is opened, so its reply
    // cannot fall into the second half of the test.
    drain();
    frames.step(2);

    // A stage beyond the list is ignored.
    data->setDirectStageId(905);
    // The first half left 2 here. Setting 0 makes it visible if 905, chapter 9 of 4, were to
    // change the current chapter after all.
    data->setCurChapter(0);
    MenuChapter* other = open();
    EXPECT_EQ(data->getCurChapter(), 0);
    EXPECT_TRUE(shown(other, "btnNormal"));
}

// With 201 as the next stage the last open chapter is index 1. A pending chest goes first, and the
// flag to continue must survive it, so that the zoom is postponed and not lost.
TEST_F(MenuChapterTest, ContinuingZoomsIntoTheLastOpenChapterUnlessAChestIsPending) {
    data->setChaptersNormal(chapters(4, 3, 0));
    data->getUserbase().__set_LastNormalId(201);
    data->setIsGotoStageDirectly(true);
    data->getUserbase().__set_ChapterReward(30);
    open();
    EXPECT_TRUE(data->getIsGotoStageDirectly());
    ASSERT_TRUE(topIs<ferv::MenuChapterRewards>());
    // The chest goes back without a claim: the value stays, the chest does
    // not come again for this screen.
    frames.step();
    QuorvelLib::Director::popScene();
    frames.step(10);
    EXPECT_TRUE(topIs<MenuChapter>());
    data->getUserbase().__set_ChapterReward(0);
    open();
    // The flag is cleared once the zoom begins, so a later visit to the map does not zoom by
    // itself.
    EXPECT_FALSE(data->getIsGotoStageDirectly());
    EXPECT_EQ(data->getCurChapter(), 1);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuStage>(); }));
}

// The text carries the count and the total reward: 2 friends at 10 each give 20. Setting the count
// back to 0 is what keeps the message from coming again.
TEST_F(MenuChapterTest, OvertakenFriendsAreAnnouncedOnce) {
    data->setChaptersNormal(chapters(1, 3, 0));
    ks::structGlobalVals vals;
    vals.__set_SurpassReward(10);
    data->setGlobalVals(vals);
    data->setSurpassCount(2);
    open();
    frames.step();
    ASSERT_TRUE(ferv::ConfirmDialog::isShowing());
    EXPECT_EQ(labelOf(top(), "msg"), "T120(2,20)");
    EXPECT_EQ(labelOf(top(), "title"), "T121");
    EXPECT_EQ(data->getSurpassCount(), 0);
}

// Friends are grouped by the chapter of their next stage: 101 and 102 fall on chapter 1, 201 on
// chapter 2. Several friends show a count, a single one shows the name, and a chapter without
// friends hides the whole group.
TEST_F(MenuChapterTest, FriendsOnAChapterShowAndOpenByTheirCount) {
    std::vector<ks::ChapterInfo> list = chapters(3, 2, 0);
    data->setChaptersNormal(list);
    data->getUserbase().__set_LastNormalId(301);
    auto friendAt = [](int id, int stage) {
        ks::structUserBriefBase out;
        out.__set_Id(id);
        out.__set_Name("friend " + std::to_string(id));
        out.__set_LastNormalId(static_cast<int16_t>(stage));
        return out;
    };
    data->setFriends({friendAt(1, 101), friendAt(2, 102), friendAt(3, 201)});
    MenuChapter* screen = open();
    QuorvelLib::Actor* first = screen->chapterButtonOf(0);
    QuorvelLib::Actor* second = screen->chapterButtonOf(1);
    EXPECT_TRUE(shown(first, "nodeMulti"));
    EXPECT_EQ(labelOf(first, "fname"), "T95(2)");
    EXPECT_FALSE(shown(second, "nodeMulti"));
    EXPECT_EQ(labelOf(second, "fname"), "friend 3");
    EXPECT_FALSE(shown(screen->chapterButtonOf(2), "favatarsnodeparent"));

    // A single friend opens the detail directly, and the screen learns who it is through the
    // current brief in data. Two or more open the grid instead.
    screen->onSelectFriends(second->getControlByName("btnSelectFriends"), 0);
    frames.step();
    ASSERT_TRUE(topIs<ferv::MenuUserDetail>());
    EXPECT_EQ(data->getCurUserBrief().Id, 3);
    // The map stays on the stack under the detail, so the button pointers taken earlier are still
    // valid after the pop.
    QuorvelLib::Director::popScene();
    frames.step();
    screen->onSelectFriends(first->getControlByName("btnSelectFriends"), 0);
    frames.step();
    auto* grid = dynamic_cast<ferv::MenuStoryFriends*>(top());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getFriends().size(), 2u);
}

// Zooming in hides the tabs and the other chapters and locks the scroll. The return has to undo
// each of these, or the map would come back partly unusable.
TEST_F(MenuChapterTest, BackFromTheStageMapZoomsOutAndGivesTheMapBack) {
    data->setChaptersNormal(chapters(3, 3, 0));
    data->getUserbase().__set_LastNormalId(201);
    MenuChapter* screen = open();
    tapChapter(screen, 1);
    EXPECT_TRUE(screen->getMap()->getLockScroll());
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuStage>(); }));
    drain();
    // Back is taken once the push has ended.
    frames.step(30);
    dynamic_cast<ferv::MenuStage*>(top())->onBack(nullptr);
    EXPECT_EQ(runningTimeline(screen->chapterButtonOf(1)), "ZoomOut");
    // The map can be on top while the zoom out is still running, so the wait also asks for the
    // tabs to be shown.
    ASSERT_TRUE(pumpUntil([&] { return top() == screen && shown(screen, "btnNormal"); }));
    frames.step(60);
    for (const char* name : {"btnNormal", "btnHard", "btnActivity", "helpMsg"})
        EXPECT_TRUE(shown(screen, name)) << name;
    EXPECT_FALSE(screen->getMap()->getLockScroll());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(screen->chapterButtonOf(i)->isVisible()) << i;
    EXPECT_TRUE(touchEnabled());
    // The map works again: a second tap zooms in once more.
    tapChapter(screen, 0);
    EXPECT_EQ(data->getCurChapter(), 0);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuStage>(); }));
}

// The rows belong to one mode, so switching tabs builds a new screen instead of refilling the old
// one: one hard row before, two normal rows after.
TEST_F(MenuChapterTest, TheNormalTabReplacesTheMapByAFreshNormalOne) {
    data->setChaptersNormal(chapters(2, 3, 0));
    data->setChaptersHard(chapters(1, 3, 0));
    data->setCurGameMode(ks::MatchMode::MODE_HARD);
    MenuChapter* screen = open();
    ASSERT_EQ(rowCount(screen), 1u);
    EXPECT_TRUE(checked(screen, "btnHard"));
    const size_t depth = QuorvelLib::Director::getSceneStack().size();
    screen->onNormal(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return topIs<MenuChapter>() && top() != screen; }));
    auto* fresh = dynamic_cast<MenuChapter*>(top());
    EXPECT_EQ(data->getCurGameMode(), ks::MatchMode::MODE_NORMAL);
    // The new map takes the place of the old one. If it were pushed on top, the stack would grow
    // by one with each change of tab.
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), depth);
    EXPECT_EQ(rowCount(fresh), 2u);
    EXPECT_TRUE(checked(fresh, "btnNormal"));
    EXPECT_FALSE(checked(fresh, "btnHard"));
}

}  // namespace
