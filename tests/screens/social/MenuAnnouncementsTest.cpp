/*
 * Checks the announcements popup from the fetched data to its rows, its reload after an action and
 * its way out to the home screen. A small screen asks the test server for the announcements first,
 * and the popup is pushed once the answer has been counted. The last test needs neither server nor
 * scene and pins the sort key and the two comparers that give the rows their order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/home/MenuMain.h"
#include "quorvel/scene/Director.h"
#include "screens/social/AnnouncementRows.h"
#include "screens/social/MenuAnnouncements.h"
#include "screens/social/NoticeFixture.h"

namespace {

namespace ks = kickvale::structs;

// Sends the request that fills the announcements and counts the answers by overriding
// initAnnouncements, which gives the tests something definite to wait for.
class Fetcher : public ferv::MenuCommon {
public:
    static Fetcher* make() { return initScreen(new Fetcher()); }
    void initAnnouncements() override { ++inits; }
    int inits = 0;

protected:
    Fetcher() = default;
};

class MenuAnnouncementsTest : public testsupport::NoticeFixture {
protected:
    void SetUp() override {
        NoticeFixture::SetUp();
        fetcher = start(Fetcher::make());
    }
    void fetchAnnouncements() {
        fetcher->getAnnouncement();
        // The wait is for exactly one answer on this fetcher, so the helper is meant for a single
        // use in a test.
        ASSERT_TRUE(pumpUntil([&] { return fetcher->inits == 1; }));
    }
    Fetcher* fetcher = nullptr;
};

TEST_F(MenuAnnouncementsTest, ThePopupShowsOnlyTheButtonOfEachPagesState) {
    // The arguments after the id are finished and received. The four pages get the keys 11, 10, 2
    // and 1, so ascending keys list them as 4, 3, 2, 1.
    putAnnouncements({announcement(1, true, true), announcement(2, false, true),
                      announcement(3, false, false), announcement(4, true, false)});
    fetchAnnouncements();
    auto* popup = push(ferv::MenuAnnouncements::create());
    EXPECT_EQ(rowIds(popup, "lstAM"), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(buttons(row(popup, "lstAM", 4)), "btn1");
    EXPECT_EQ(buttons(row(popup, "lstAM", 3)), "btn0");
    // Received but not finished: none here.
    EXPECT_EQ(buttons(row(popup, "lstAM", 2)), "");
    EXPECT_EQ(buttons(row(popup, "lstAM", 1)), "btn2");
    // It held no lock, so none is released and touch is on.
    EXPECT_EQ(popup->getWebLockCount(), 0);
    EXPECT_TRUE(touchEnabled());
}

TEST_F(MenuAnnouncementsTest, AnActionAsksForTheAnnouncementsAgainAndRebuildsTheRows) {
    putAnnouncements({announcement(3, false, false)});
    fetchAnnouncements();
    auto* popup = push(ferv::MenuAnnouncements::create());
    ks::Announcement finished = announcement(3, true, false);
    finished.__set_PackageData("");
    world.edit([&](testserver::WorldState& s) { s.announcements[3] = finished; });
    // The first fetch has already used this call, so the test compares with the count taken here
    // and not with a fixed total.
    const size_t before = world.callsTo(1100).size();
    popup->afterAnnouncementAction();
    ASSERT_TRUE(pumpUntil([&] { return buttons(row(popup, "lstAM", 3)) == "btn1"; }));
    EXPECT_EQ(world.callsTo(1100).size(), before + 1);
    EXPECT_EQ(rowIds(popup, "lstAM"), (std::vector<int>{3}));
}

TEST_F(MenuAnnouncementsTest, NextClearsTheFlagAndLeavesOneFreshHomeScreen) {
    ferv::GlobalData::sharedGlobalData()->setHasNewAnnouncement(true);
    auto* popup = push(ferv::MenuAnnouncements::create());
    popup->onNext(nullptr);
    frames.step(3);
    EXPECT_FALSE(ferv::GlobalData::sharedGlobalData()->getHasNewAnnouncement());
    // A single scene must remain: the popup and the screen under it are both gone, and not merely
    // covered by the new home screen.
    ASSERT_EQ(QuorvelLib::Director::getSceneStack().size(), 1u);
    EXPECT_TRUE(topIs<ferv::MenuMain>());
}

TEST(AnnouncementOrderTest, KeysOrderByStateThenPriorityThenId) {
    struct Case {
        bool finished;
        bool received;
        int key;
    };
    // Smaller keys come first. Being finished moves a page forward while its reward is open (1
    // before 2) but back once the reward is received (11 after 10).
    const Case cases[] = {{true, false, 1}, {false, false, 2}, {false, true, 10}, {true, true, 11}};
    for (const Case& row : cases) {
        ks::Announcement a;
        a.__set_IsTaskFinished(row.finished);
        a.__set_IsRewardReceived(row.received);
        EXPECT_EQ(ferv::announcementKey(a), row.key);
    }
    ks::Announcement a;
    a.__set_ID(9);
    a.__set_Prio(1);
    ks::Announcement b = a;
    b.__set_ID(3);
    // State and priority are equal here, so the id decides and 3 comes before 9.
    EXPECT_TRUE(ferv::CompAm()(b, a));
    EXPECT_FALSE(ferv::CompAm()(a, b));
    // An element must not come before itself, because the standard sorts and ordered containers
    // require a strict ordering.
    EXPECT_FALSE(ferv::Comp()(a, a));
    // Now a has priority 1 and b has 2, so a comes first although its id, 9, is the larger one.
    // Priority outranks the id.
    b.__set_Prio(2);
    EXPECT_TRUE(ferv::Comp()(a, b));
}

}  // namespace
