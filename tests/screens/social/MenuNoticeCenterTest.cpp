/*
 * Drives the notice center through its start, its announcements and its mails against a scripted
 * game world. The fixture opens the screen above a small opener, which fetches announcements into
 * the client state beforehand, so a test prepares world and counters first and calls open() last.
 * The start requests run one after another and the content stays hidden until they are over, which
 * is why many tests wait for started() before touching a tab. Checks then compare the rows and
 * controls with the requests the world recorded.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "engine/LabelTTF.h"
#include "getMails_types.h"
#include "getPvPMatchLog_types.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/lists/ZelkItem.h"
#include "receiveMailReward_types.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/social/MenuNoticeCenter.h"
#include "screens/social/NoticeFixture.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// The screen the notice center opens over; it also fetches the
// announcements, as the home screen does.
class Opener : public ferv::MenuCommon {
public:
    static Opener* make() { return initScreen(new Opener()); }
    // Called once the announcements have arrived, so the count tells fetchAnnouncements when to
    // stop waiting.
    void initAnnouncements() override { ++inits; }
    int inits = 0;

protected:
    Opener() = default;
};

// Keeps the opener at the bottom of the scene stack and the latest notice center in screen. The
// helpers that read controls use that pointer, so open() has to come before them.
class MenuNoticeCenterTest : public testsupport::NoticeFixture {
protected:
    void SetUp() override {
        NoticeFixture::SetUp();
        // There must be a scene below the notice center, both for popping it between cases and for
        // the test in which it backs out by itself.
        opener = start(Opener::make());
    }

    // The announcements of the world, packs extracted, in the client state.
    void fetchAnnouncements() {
        opener->getAnnouncement();
        // Waits for exactly one call, so this helper works once for each opener.
        ASSERT_TRUE(pumpUntil([&] { return opener->inits == 1; }));
    }
    // The tab has to be set between creation and doinit(), since the setup already picks the
    // checked button and the marker from it. A second call replaces screen but does not pop the
    // former one.
    ferv::MenuNoticeCenter* open(ferv::NoticeTabs tab = ferv::kNoticeAnnouncements) {
        screen = ferv::MenuNoticeCenter::create_noinit();
        screen->setEnterTab(tab);
        screen->doinit();
        push(screen);
        return screen;
    }
    // The root node becomes visible only when the start requests are over, so this doubles as the
    // wait for all of them.
    bool started() {
        return pumpUntil([&] { return screen->getControlByName("root")->isVisible(); });
    }
    bool visible(const char* name) { return screen->getControlByName(name)->isVisible(); }
    // The text sits two levels down, in the first child of the marker's first child. A hidden
    // marker returns early, which keeps "not shown" apart from any text.
    std::string redPoint(const char* name) {
        if (!visible(name)) return "hidden";
        engine::Node* sprite = screen->getControlByName(name)->getChildren().front();
        return dynamic_cast<engine::LabelTTF*>(sprite->getChildren().front())->getString();
    }
    // Lists every request since the world began, in order. Tests that care about a part of it note
    // the count beforehand and cut that many from the front.
    std::vector<int32_t> servicesSent() const {
        std::vector<int32_t> out;
        for (const auto& call : world.calls()) out.push_back(call.serviceId);
        return out;
    }
    // The status is taken as a plain number and cast, so a test can walk through the values 0 to
    // 3.
    static ks::AMail mail(int32_t id, int32_t status) {
        ks::AMail m;
        m.__set_id(id);
        m.__set_Title("title " + std::to_string(id));
        m.__set_Content("content");
        m.__set_CreateTime(1000);
        m.__set_Status(static_cast<ks::MAIL_STATUS::type>(status));
        return m;
    }

    Opener* opener = nullptr;
    ferv::MenuNoticeCenter* screen = nullptr;
};

TEST_F(MenuNoticeCenterTest, TheEntryTabPicksTheCheckedButtonAndTheMarker) {
    struct Case {
        int tab;
        const char* button;
    };
    // Only tabs 3 and 4 have a button of their own here; 0, 1, 2 and 5 all fall back to the
    // announcements.
    const Case cases[] = {{0, "btnAnnouncements"},     {1, "btnAnnouncements"},
                          {2, "btnAnnouncements"},     {5, "btnAnnouncements"},
                          {3, "btnChampionshipBonus"}, {4, "btnGamblingBonus"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.tab);
        open(static_cast<ferv::NoticeTabs>(row.tab));
        auto* chosen = screen->getControlByName<QuorvelLib::ZelkCheckBox>(row.button);
        EXPECT_TRUE(chosen->getChecked());
        EXPECT_FLOAT_EQ(screen->getControlByName("curChoice")->getPositionY(),
                        chosen->getPositionY());
        // The checked state is compared for all three buttons, so a second one left checked fails
        // as well.
        for (const char* other : {"btnAnnouncements", "btnChampionshipBonus", "btnGamblingBonus"}) {
            auto* box = screen->getControlByName<QuorvelLib::ZelkCheckBox>(other);
            EXPECT_EQ(box->getChecked(), std::string(other) == row.button) << other;
        }
        ASSERT_TRUE(started());
        // Popped so that the next case opens over the opener again, and not over this screen.
        QuorvelLib::Director::popScene();
        frames.step(2);
    }
}

// Zero hides the marker, 1 to 9 show as they are, and from 10 on the text is "9+". The values 9
// and 10 sit on both sides of that limit.
TEST_F(MenuNoticeCenterTest, RedPointsShowTheCountersUpToNinePlus) {
    tr::getUserVals::structUserVals counts;
    counts.__set_AnnouncementsRewardCount(0);
    counts.__set_PvPAttackCount(1);
    counts.__set_PvPBeAttackCount(9);
    counts.__set_ChampionshipRewardCount(10);
    counts.__set_GamblingRewardCount(42);
    counts.__set_MailCount(3);
    // The counters must be stored before open(), because the markers are filled while the screen
    // is built.
    ferv::GlobalData::sharedGlobalData()->setUserValues(counts);
    open();
    EXPECT_EQ(redPoint("am0"), "hidden");
    EXPECT_EQ(redPoint("am1"), "1");
    EXPECT_EQ(redPoint("am2"), "9");
    EXPECT_EQ(redPoint("am3"), "9+");
    EXPECT_EQ(redPoint("am4"), "9+");
    EXPECT_EQ(redPoint("am5"), "3");
}

TEST_F(MenuNoticeCenterTest, TheStartCallsGoInOrderAndTheContentShowsAfterTheLast) {
    // Runs once with an accepted last reply and once with a refused one, since the content has to
    // show in both.
    for (int8_t last : {int8_t(0), int8_t(-5)}) {
        SCOPED_TRACE(static_cast<int>(last));
        const size_t before = world.calls().size();
        // The delay on the mail reply opens a window in which the other three are answered and the
        // root can still be seen hidden.
        world.script(18000, testserver::Reply::bytes(
                                testserver::GameWorld::envelopeBytes(last, "mail server down"))
                                .delayed(400));
        open();
        EXPECT_FALSE(visible("root"));
        ASSERT_TRUE(pumpUntil([&] { return world.calls().size() >= before + 3; }));
        std::vector<int32_t> sent = servicesSent();
        // The world keeps the calls of the former round too, so those are cut off before looking
        // at this one.
        sent.erase(sent.begin(), sent.begin() + static_cast<long>(before));
        // At least three, not exactly three: the fourth request may already be on its way.
        ASSERT_GE(sent.size(), 3u);
        frames.step(5);
        // Three answered, the mails still pending.
        EXPECT_FALSE(visible("root"));
        ASSERT_TRUE(started());
        sent = servicesSent();
        sent.erase(sent.begin(), sent.begin() + static_cast<long>(before));
        // Compared only now, when the screen has started and the fourth request is certain to be
        // recorded.
        EXPECT_EQ(sent, (std::vector<int32_t>{600, 1204, 8002, 18000}));
        EXPECT_FALSE(world.requests<tr::getPvPMatchLog::Request>(600).back().AttackNotice);
        EXPECT_EQ(screen->getWebLockCount(), 0);
        // The refused mail reply leaves a message on top. It has to be popped first, or the pop
        // below would remove the message and leave the screen.
        if (last < 0) {
            EXPECT_TRUE(topIs<ferv::ConfirmDialog>() || topIs<ferv::MessageBox>());
            QuorvelLib::Director::popScene();
            frames.step(2);
        }
        QuorvelLib::Director::popScene();
        frames.step(2);
    }
}

TEST_F(MenuNoticeCenterTest, AnnouncementsSortByStateThenPriorityThenId) {
    // The two flags choose the group: (true, false) is key 1, (false, false) key 2, (false, true)
    // key 10 and (true, true) key 11. Within key 2, ids 5 and 6 come before 3 through their
    // priority of -1, and being equal there they follow their ids.
    putAnnouncements({announcement(1, true, true), announcement(2, false, true),
                      announcement(3, false, false), announcement(4, true, false),
                      announcement(5, false, false, -1), announcement(6, false, false, -1)});
    fetchAnnouncements();
    open();
    // Keys 1, 2 (priorities -1, -1, 0), 10, 11.
    EXPECT_EQ(rowIds(screen, "lstAM"), (std::vector<int>{4, 5, 6, 3, 2, 1}));
    // One row of each group is enough, since the buttons depend on the same two flags as the key.
    EXPECT_EQ(buttons(row(screen, "lstAM", 4)), "btn1");
    EXPECT_EQ(buttons(row(screen, "lstAM", 3)), "btn0");
    EXPECT_EQ(buttons(row(screen, "lstAM", 2)), "btn0 btn2");
    EXPECT_EQ(buttons(row(screen, "lstAM", 1)), "btn2");
    EXPECT_EQ(row(screen, "lstAM", 4)->getCCBFile(), "res/announcements/am4/am.ccbi");
    EXPECT_FALSE(visible("lbl0"));
}

TEST_F(MenuNoticeCenterTest, TheAnnouncementsTabMovesTheMarkerAndKeepsItsRows) {
    putAnnouncements({announcement(1, false, false), announcement(2, true, false)});
    fetchAnnouncements();
    open();
    ASSERT_TRUE(started());
    drain();
    screen->onMail(screen->getControlByName("btnMail"));
    drain();
    // Counted after the drain, so that late requests of the mail tab are not taken for ones made
    // by the way back.
    const size_t calls = world.calls().size();
    const std::vector<int> rows = rowIds(screen, "lstAM");
    engine::Node* tab = screen->getControlByName("btnAnnouncements");
    (screen->*screen->getMenuEventHandle("onAnnouncement"))(tab);
    drain();
    EXPECT_FLOAT_EQ(screen->getControlByName("curChoice")->getPositionY(), tab->getPositionY());
    EXPECT_EQ(world.calls().size(), calls);
    EXPECT_EQ(rowIds(screen, "lstAM"), rows);
    // The literal order is checked too, because comparing the rows with themselves would also pass
    // on an empty list.
    EXPECT_EQ(rows, (std::vector<int>{2, 1}));
}

TEST_F(MenuNoticeCenterTest, WithoutAnnouncementsTheEmptyLabelShows) {
    open();
    EXPECT_TRUE(rowIds(screen, "lstAM").empty());
    EXPECT_TRUE(visible("lbl0"));
}

// Three ways for a page to be unusable: number 7 has a path climbing out of its folder, 8 a
// package without the page, and 9 a page that cannot be parsed. Only number 1 is left, so one bad
// entry does not take the others with it.
TEST_F(MenuNoticeCenterTest, PagesOutsideTheirFolderOrMissingAreLeftOut) {
    ks::Announcement escaping = announcement(7, false, false);
    escaping.__set_CCBPath("../x");
    ks::Announcement missing = announcement(8, false, false);
    missing.__set_PackageData(zipBytes({{"other.ccbi", kPage}}));
    ks::Announcement broken = announcement(9, false, false);
    broken.__set_PackageData(zipBytes({{"am.ccbi", "{not a layout"}}));
    putAnnouncements({announcement(1, false, false), escaping, missing, broken});
    testsupport::LogCapture log;
    fetchAnnouncements();
    open();
    EXPECT_EQ(rowIds(screen, "lstAM"), (std::vector<int>{1}));
    const fs::path cache = QuorvelLib::FileManager::getCachePath();
    const fs::path root =
        fs::path(QuorvelLib::FileManager::getPathInCache("datas/res/announcements"));
    // Walks the whole cache and not just the announcements folder, as a file unpacked elsewhere
    // could not be found otherwise.
    for (const auto& item : fs::recursive_directory_iterator(cache)) {
        if (!item.is_regular_file()) continue;
        const std::string path = item.path().string();
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // path begins with the root.
        EXPECT_EQ(path.rfind(root.string(), 0), 0u) << path;
    }
}

// Announcements whose pages are all left out leave the tab empty: its label shows.
TEST_F(MenuNoticeCenterTest, OnlyUnusablePagesShowTheEmptyLabel) {
    ks::Announcement escaping = announcement(7, false, false);
    escaping.__set_CCBPath("../x");
    ks::Announcement missing = announcement(8, false, false);
    missing.__set_PackageData(zipBytes({{"other.ccbi", kPage}}));
    putAnnouncements({escaping, missing});
    fetchAnnouncements();
    open();
    EXPECT_TRUE(rowIds(screen, "lstAM").empty());
    EXPECT_TRUE(visible("lbl0"));
}

TEST_F(MenuNoticeCenterTest, AnActionAsksForTheAnnouncementsThenTheCounts) {
    // With 4 set in the world, the same number in the client state shows that the reply to the
    // count request has been stored.
    world.edit([](testserver::WorldState& s) { s.noticeCount.__set_MailCount(4); });
    open();
    ASSERT_TRUE(started());
    // Lets the start finish completely, so that the calls counted from here belong to the action.
    settle();
    const size_t before = world.calls().size();
    screen->afterAnnouncementAction();
    ASSERT_TRUE(pumpUntil(
        [&] { return ferv::GlobalData::sharedGlobalData()->getNoticeCount().MailCount == 4; }));
    std::vector<int32_t> sent = servicesSent();
    sent.erase(sent.begin(), sent.begin() + static_cast<long>(before));
    EXPECT_EQ(sent, (std::vector<int32_t>{1100, 1200}));
    // The counts do not move the red points.
    EXPECT_EQ(redPoint("am5"), "hidden");

    // A reply without the counts stores nothing.
    world.script(1200, testserver::Reply::bytes(testserver::GameWorld::envelopeBytes(0, "")));
    screen->getNoticeCount();
    // Waits for the released lock as well as the request. With the request alone, the check below
    // could run before the reply was handled and pass for nothing.
    ASSERT_TRUE(pumpUntil(
        [&] { return world.callsTo(1200).size() == 2 && screen->getWebLockCount() == 0; }));
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getNoticeCount().MailCount, 4);
}

// The first start request fails at the HTTP level here, and the screen leaves by itself. This
// differs from a mail reply that arrives with a negative result, after which the content still
// shows.
TEST_F(MenuNoticeCenterTest, AFailedStartCallBacksOutWhileTheContentIsHidden) {
    world.script(600, testserver::Reply::withStatus(500));
    open();
    ASSERT_TRUE(pumpUntil([&] { return topIs<Opener>(); }));
}

TEST_F(MenuNoticeCenterTest, TheMailTabShowsClaimButtonsOnlyForUnclaimedMails) {
    world.edit([&](testserver::WorldState& s) {
        // One mail for each status: the claim button belongs to 0 and 2, not to 1 and 3.
        s.mails = {mail(10, 0), mail(11, 1), mail(12, 2), mail(13, 3)};
    });
    tr::getUserVals::structUserVals counts;
    // A count above zero makes the mail marker visible at first, so finding it hidden and the
    // count at 0 is the work of the visit.
    counts.__set_MailCount(2);
    ferv::GlobalData::sharedGlobalData()->setUserValues(counts);
    open();
    ASSERT_TRUE(started());
    // The reply stores the mails; the rows wait for the tab.
    EXPECT_EQ(screen->getMailsHeld().size(), 4u);
    EXPECT_TRUE(rowIds(screen, "lstMails").empty());

    screen->onMail(screen->getControlByName("btnMail"));
    EXPECT_FLOAT_EQ(screen->getControlByName("curChoice")->getPositionY(),
                    screen->getControlByName("btnMail")->getPositionY());
    EXPECT_EQ(rowIds(screen, "lstMails"), (std::vector<int>{10, 11, 12, 13}));
    EXPECT_TRUE(flag(row(screen, "lstMails", 10), "btnBonus.Visible"));
    EXPECT_FALSE(flag(row(screen, "lstMails", 11), "btnBonus.Visible"));
    EXPECT_TRUE(flag(row(screen, "lstMails", 12), "btnBonus.Visible"));
    EXPECT_FALSE(flag(row(screen, "lstMails", 13), "btnBonus.Visible"));
    EXPECT_NE(row(screen, "lstMails", 10)->getValue("time.String"), nullptr);
    EXPECT_FALSE(visible("lbl5"));
    EXPECT_EQ(redPoint("am5"), "hidden");
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getUserValues().MailCount, 0);
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(1205).size() == 1; }));

    // A second visit builds nothing and marks nothing read.
    screen->onMail(screen->getControlByName("btnMail"));
    // Gives a second 1205 request time to appear before its absence is checked.
    frames.step(10);
    settle();
    EXPECT_EQ(rowIds(screen, "lstMails").size(), 4u);
    EXPECT_EQ(world.callsTo(1205).size(), 1u);
}

TEST_F(MenuNoticeCenterTest, AClaimMergesTheRewardShowsItAndRemovesTheRow) {
    ks::structRewards reward;
    // With 5 diamonds held, a merged reward gives 35, while the result screen must get the 30
    // alone.
    reward.__set_HardMoney(30);
    world.edit([&](testserver::WorldState& s) {
        s.mails = {mail(10, 0), mail(12, 2)};
        s.mailRewards[10] = reward;
    });
    ferv::GlobalData::sharedGlobalData()->getUserbase().__set_HardMoney(5);
    open();
    ASSERT_TRUE(started());
    // The tab as the user opens it: its panel shows and the rows get cells
    // (the list shows a screen's height around its middle).
    screen->getControlByName<QuorvelLib::ZelkList>("lstMails")->setShowRange(320.f);
    // Checking the box runs the tab's handler, so the rows exist right after it.
    screen->getControlByName<QuorvelLib::ZelkCheckBox>("btnMail")->setChecked(true);
    ASSERT_EQ(rowIds(screen, "lstMails").size(), 2u);
    // A row has no cell until the list has been drawn for a while, and the claim button lives in
    // the cell.
    frames.step(30);
    ASSERT_NE(row(screen, "lstMails", 10)->getLinkItem(), nullptr);
    engine::Node* claim = row(screen, "lstMails", 10)->getLinkItem()->getControlByName("btnBonus");
    screen->onBonus(claim);
    EXPECT_EQ(screen->getIntValues()["receiveid"], 10);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuFragResult>(); }));
    EXPECT_EQ(world.requests<tr::receiveMailReward::Request>(19000).at(0).MailId, 10);
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getUserbase().HardMoney, 35);
    EXPECT_EQ(ferv::MenuFragResult::getRewardsData().HardMoney, 30);
    EXPECT_EQ(rowIds(screen, "lstMails"), (std::vector<int>{12}));
    // Only the row goes away; the stored mails still hold both entries.
    EXPECT_EQ(screen->getMailsHeld().size(), 2u);
    frames.step(30);
    QuorvelLib::Director::popScene();
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuNoticeCenter>(); }));

    // A positive claim without a reward is a refusal: the row stays.
    world.script(19000, testserver::Reply::bytes(
                            testserver::GameWorld::envelopeBytes(0, "already claimed")));
    engine::Node* other = row(screen, "lstMails", 12)->getLinkItem()->getControlByName("btnBonus");
    screen->onBonus(other);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MessageBox>(); }));
    // Neither the row nor the balance of 35 may change, as nothing was given.
    EXPECT_EQ(rowIds(screen, "lstMails"), (std::vector<int>{12}));
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getUserbase().HardMoney, 35);
}

TEST_F(MenuNoticeCenterTest, WithoutMailsTheEmptyLabelShows) {
    open();
    ASSERT_TRUE(started());
    screen->onMail(screen->getControlByName("btnMail"));
    EXPECT_TRUE(visible("lbl5"));
    frames.step(5);
    // With no mails there is nothing to mark read, so visiting the tab sends no request.
    EXPECT_TRUE(world.callsTo(1205).empty());
}

}  // namespace
