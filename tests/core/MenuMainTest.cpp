// The home screen's map with its parallax layers, the team-management group
// with the betting lantern's slides, the three lanterns and the entry, with
// the packaged layouts on a client state filled in each test.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MenuMainFixture.h"
#include "core/base/NotificationScene.h"
#include "core/state/PictureNames.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ParallaxNode.h"
#include "engine/Ref.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkStringLantern.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkLantern.h"
#include "quorvel/util/FileManager.h"
#include "support/TempDir.h"

namespace {

namespace ks = homescreen::ks;

// The scores 2 and 1 are filled in whatever the status, so a row that leaves them out does so
// because of the status. The status comes as a plain number and is cast, which lets a test pass
// one that is unknown to the client, such as 7.
ks::GamblingMatch match(const std::string& a, const std::string& b, int status) {
    ks::GamblingMatch m;
    m.__set_TeamA(a);
    m.__set_TeamB(b);
    m.__set_Status(static_cast<ks::GamblingMatchState::type>(status));
    m.__set_TeamAScore(2);
    m.__set_TeamBScore(1);
    m.__set_LeagueIcon("league.png");
    m.__set_TeamAIcon("a.png");
    m.__set_TeamBIcon("b.png");
    return m;
}

// Tests here fill the client's data first, because the betting lantern is built when the screen is
// created, and then open the screen or only create it. The helpers look controls up by name
// through the screen, and value() and flag() read what a lantern row carries for its controls,
// whether or not that row is in view.
class MenuMainTest : public homescreen::MenuMainFixture {
protected:
    // Replaces the stored betting data with one match for each given day, "Day2" against "Other"
    // for day 2. Days may be negative, and an empty list leaves no day at all.
    static void bettingDays(const std::vector<int>& days) {
        ferv::GlobalData::GamblingMatchMap map;
        for (int day : days)
            map[static_cast<int8_t>(day)] = {match("Day" + std::to_string(day), "Other", 1)};
        data()->setGambingMatchList(map);
    }
    QuorvelLib::ZelkLantern* lantern(const char* name) const {
        return home->getControlByName<QuorvelLib::ZelkLantern>(name);
    }
    static std::string value(const QuorvelLib::ZelkItemDataPtr& row, const char* key) {
        QuorvelLib::VariantPtr v = row->getValue(key);
        return v != nullptr ? v->getStringValue() : "<none>";
    }
    static bool flag(const QuorvelLib::ZelkItemDataPtr& row, const char* key) {
        QuorvelLib::VariantPtr v = row->getValue(key);
        // A missing key reads as false, so a false result does not tell whether the key was set.
        return v != nullptr && v->getBoolValue();
    }
    engine::Node* node(const char* name) const { return home->getControlByName(name); }
};

// ---- Map ---------------------------------------------------------------------------------------

TEST_F(MenuMainTest, TheMapRowCarriesTheCityWithItsControlsInTheScreensRegistry) {
    open();
    auto* list = home->getControlByName<QuorvelLib::ZelkHList>("mapList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItemContainer()->getItemsCount(), 1);
    // The whole map is one row of a list, with the screen as the holder of its events. Its
    // controls must still be found through the screen, as the loop below checks; names kept in a
    // registry of the row's own would be out of the screen's reach.
    EXPECT_EQ(list->getItemContainer()->getEventHolder(), home);
    for (const char* name : {"far",
                             "middle",
                             "near",
                             "sea",
                             "avatarNo1:avatar",
                             "friendCallHelp",
                             "help",
                             "helpTime",
                             "friendRequest",
                             "friendRequestCount",
                             "lblHelpTime",
                             "friendCallHelpCount",
                             "btnGachaDoor",
                             "btnContinue",
                             "arrowContinue",
                             "trNode",
                             "lblTr",
                             "guildLockNode",
                             "trainingLockNode",
                             "lblGuildLocker",
                             "lblTrainingroomLocker",
                             "btnGuild",
                             "nTrainingRoom",
                             "btnTrainingRoom",
                             "nguild",
                             "leadboardLantern"})
        EXPECT_NE(node(name), nullptr) << name;
    // The map's own names stay as they were copied.
    EXPECT_EQ(node("farnode"), node("far"));
    ASSERT_NE(home->state().topBoardNode, nullptr);
    EXPECT_FALSE(home->state().topBoardNode->isVisible());
    engine::Node* cont = node("btnContinue");
    // Placed at the middle of its holder, from where it floats up and down.
    EXPECT_EQ(cont->getPositionX(), 0.f);
    // Opening may already have run some frames of the floating, so the height is only near 0 here.
    // Half a second on it must be above 1, which shows that the running action really moves the
    // button.
    EXPECT_LE(std::fabs(cont->getPositionY()), 4.f);
    EXPECT_GE(cont->getNumberOfRunningActions(), 1u);
    frames.advanceTime(0.5);
    EXPECT_GT(cont->getPositionY(), 1.f);
}

TEST_F(MenuMainTest, ParallaxLayersFollowTheMapScrollAtTheirRatios) {
    open();
    engine::ParallaxNode* parallax = home->getMapParallax();
    ASSERT_NE(parallax, nullptr);
    EXPECT_FLOAT_EQ(parallax->getPositionX(), (kWinFrameWidth - kDesignWidth) * 0.5f);
    const char* names[] = {"sea", "far", "middle", "near"};
    // The index into both arrays is also the z-order, with the sea at the back. A ratio below 1
    // makes a layer move slower than the map and look farther away, one above 1 faster and nearer.
    const float ratios[] = {1.f, 0.5f, 1.f, 2.f};
    for (int z = 0; z < 4; ++z) {
        engine::Node* layer = node(names[z]);
        ASSERT_NE(layer, nullptr) << names[z];
        EXPECT_EQ(layer->getParent(), parallax) << names[z];
        EXPECT_EQ(layer->getLocalZOrder(), z) << names[z];
        engine::Vec2 ratio;
        ASSERT_TRUE(parallax->getParallaxRatio(layer, &ratio));
        EXPECT_EQ(ratio, engine::Vec2(ratios[z], 1.f)) << names[z];
    }
    auto* list = home->getControlByName<QuorvelLib::ZelkHList>("mapList");
    engine::Node* strip = list->getItemContainer();
    float before[4];
    for (int z = 0; z < 4; ++z) before[z] = node(names[z])->nodeToWorldTransform().tx;
    const float stripBefore = strip->getPositionX();
    list->gotoPosition(engine::Point(-300.f, 0.f));
    frames.step();
    // The distance is measured instead of being taken as -300, so the checks hold wherever the
    // list comes to rest. It must not be 0, or they would compare 0 with 0 and pass with nothing
    // moved.
    const float moved = strip->getPositionX() - stripBefore;
    ASSERT_NE(moved, 0.f);
    for (int z = 0; z < 4; ++z) {
        SCOPED_TRACE(names[z]);
        // For a move of -300 the place in the world changes by -150 for far, by -300 for sea and
        // middle, and by -600 for near.
        EXPECT_NEAR(node(names[z])->nodeToWorldTransform().tx - before[z], ratios[z] * moved,
                    0.01f);
        // Each layer sits at its offset plus its share of the summed position.
        const engine::Vec2 at = parallax->absolutePosition();
        // A layer is carried along by its parent, so its own position holds just the difference,
        // the ratio minus 1. At a summed position of -300, far sits at 150 and near at -300, while
        // sea and middle stay at 0.
        EXPECT_NEAR(node(names[z])->getPositionX(), (ratios[z] - 1.f) * at.x, 0.01f);
    }
}

// ---- Team-management group and the betting lantern's slides --------------------------------

TEST_F(MenuMainTest, GroupToggleSetsOpacitiesAndSlidesTheBettingLantern) {
    // A match on day 0 makes the betting lantern visible; a hidden one would not slide.
    bettingDays({0});
    // Looked at before the entry's replies are waited for: how many frames
    // that takes varies, and the "folded" timeline ends on its own.
    home = start(ferv::MenuMain::create());
    ferv::MenuMain::ScreenState& s = home->state();
    ASSERT_NE(s.teamManageButtons, nullptr);
    EXPECT_EQ(s.teamManageButtons->getCurrentActionId(),
              s.teamManageButtons->getSequenceId("folded"));
    drain();
    EXPECT_EQ(s.teamManageButtons->getParent(), node("teamFormationBtn"));
    EXPECT_EQ(s.teamManageButtons->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(s.teamManageButtons->getScale(), 1.2f);
    for (const char* name : {"btnFragmentPos", "btnStoragePos", "btnFormationPos", "btnUpdate"})
        EXPECT_NE(node(name), nullptr) << name;
    engine::Node* lanternNode = s.matchLanternNode;
    ASSERT_NE(lanternNode, nullptr);
    ASSERT_TRUE(lanternNode->isVisible());
    engine::Node* button = node("btnTeamFormation");

    // The layout binds the button to the toggle.
    taps.tapNode(button);
    frames.step(6);
    EXPECT_FALSE(s.teamManageFolded);
    EXPECT_EQ(s.teamManageButtons->getCurrentActionId(),
              s.teamManageButtons->getSequenceId("unfold"));
    frames.advanceTime(0.3);
    // With the group open, the piece reminder and its number are fully transparent, the button is
    // dimmed to 125 of 255, and the lantern has gone down to -100. The 0.3 seconds cover these
    // changes together.
    EXPECT_EQ(node("FragRemindMain")->getOpacity(), 0);
    EXPECT_EQ(node("fragNumMain")->getOpacity(), 0);
    EXPECT_EQ(button->getOpacity(), 125);
    EXPECT_EQ(lanternNode->getPosition(), engine::Vec2(kDesignWidth * 0.5f, -100.f));

    // Called directly this time. The same handler closes what it opened, and teamManageFolded
    // tells it which way to go.
    home->onTeamFormation(button);
    EXPECT_TRUE(s.teamManageFolded);
    EXPECT_EQ(s.teamManageButtons->getCurrentActionId(),
              s.teamManageButtons->getSequenceId("fold"));
    // The lantern waits below the screen before it slides back in.
    frames.advanceTime(0.25);
    EXPECT_FLOAT_EQ(lanternNode->getPositionY(), -100.f);
    // By 0.25 + 0.4 = 0.65 seconds after the toggle, both the wait and the slide are over, and the
    // opacities and the lantern are back where they began.
    frames.advanceTime(0.4);
    EXPECT_EQ(node("FragRemindMain")->getOpacity(), 255);
    EXPECT_EQ(node("fragNumMain")->getOpacity(), 255);
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_EQ(lanternNode->getPosition(), engine::Vec2(kDesignWidth * 0.5f, 0.f));
}

// A tap plays the "unfold" timeline, while the tutorial's call goes to "unfolded"; the button, the
// reminder and the lantern end up the same either way. A reset folds an open group and does
// nothing to a closed one.
TEST_F(MenuMainTest, TheTutorialUnfoldsTheGroupAndResetFoldsItOnlyWhenOpen) {
    bettingDays({1});
    open();
    ferv::MenuMain::ScreenState& s = home->state();
    engine::Node* lanternNode = s.matchLanternNode;
    // Folded: reset changes nothing.
    home->onReset(nullptr, 0);
    EXPECT_TRUE(s.teamManageFolded);
    // The timeline is checked as well as the opacity, because a fold started here would be over
    // within the 0.7 seconds and leave the same 255 behind.
    EXPECT_NE(s.teamManageButtons->getCurrentActionId(),
              s.teamManageButtons->getSequenceId("fold"));
    frames.advanceTime(0.7);
    EXPECT_EQ(node("btnTeamFormation")->getOpacity(), 255);

    home->unfoldManagBtns();
    EXPECT_FALSE(s.teamManageFolded);
    EXPECT_EQ(s.teamManageButtons->getCurrentActionId(),
              s.teamManageButtons->getSequenceId("unfolded"));
    frames.advanceTime(0.3);
    EXPECT_EQ(node("btnTeamFormation")->getOpacity(), 125);
    EXPECT_EQ(node("FragRemindMain")->getOpacity(), 0);
    EXPECT_EQ(lanternNode->getPosition(), engine::Vec2(kDesignWidth * 0.5f, -100.f));

    // The group is open now, so the same call that did nothing above folds it and brings the
    // lantern back to 0.
    home->onReset(nullptr, 0);
    EXPECT_TRUE(s.teamManageFolded);
    frames.advanceTime(0.7);
    EXPECT_EQ(node("btnTeamFormation")->getOpacity(), 255);
    EXPECT_EQ(node("fragNumMain")->getOpacity(), 255);
    EXPECT_EQ(lanternNode->getPosition(), engine::Vec2(kDesignWidth * 0.5f, 0.f));
}

TEST_F(MenuMainTest, AHiddenBettingLanternDoesNotSlide) {
    open();
    engine::Node* lanternNode = home->state().matchLanternNode;
    ASSERT_NE(lanternNode, nullptr);
    // No betting data was stored, so the lantern is hidden. The toggle must then leave it alone:
    // it starts no action on it and the lantern keeps its place.
    ASSERT_FALSE(lanternNode->isVisible());
    const engine::Vec2 at = lanternNode->getPosition();
    home->onTeamFormation(node("btnTeamFormation"));
    frames.advanceTime(0.7);
    EXPECT_EQ(lanternNode->getPosition(), at);
    EXPECT_EQ(lanternNode->getNumberOfRunningActions(), 0u);
}

// ---- Betting lantern ------------------------------------------------------------------------

TEST_F(MenuMainTest, TheBettingDayIsTheFirstWithMatchesInDayOrder) {
    // The order is not that of the map's keys: with 2 and -1 filled, -1 is the lower key, yet 2 is
    // chosen. Day -3 is still found, while 5 and -4 lie outside and are ignored. When no day
    // qualifies the value is 0, and lantern and button are hidden. In the tutorial the row is
    // built, but both stay hidden.
    struct Case {
        const char* what;
        std::vector<int> days;
        bool tutorial;
        int chosen;
        bool shown;
        int rows;
    } cases[] = {
        {"today and yesterday", {2, -1}, false, 2, true, 1},
        {"three days ago", {-3}, false, -3, true, 1},
        {"none", {}, false, 0, false, 0},
        {"outside the week", {5, -4}, false, 0, false, 0},
        {"tutorial", {0, 3}, true, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bettingDays(c.days);
        // The switch is static and outlives the screen, so it is turned off again at the end of
        // the pass; left on, it would hide the lantern in whatever runs next.
        QuorvelLib::ZelkTutorial::s_enableTutorial = c.tutorial;
        // No case expects 99, so a 0 read afterwards was written by create() and is not a
        // leftover.
        data()->setCurGamblingDay(99);
        // Built, not run: the lantern is made at creation.
        home = ferv::MenuMain::create();
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(data()->getCurGamblingDay(), c.chosen);
        EXPECT_EQ(visible("nodeMatchLantern"), c.shown);
        EXPECT_EQ(visible("btnGambling"), c.shown);
        EXPECT_EQ(lantern("lstMatchInfo")->getItemContainer()->getItemsCount(), c.rows);
        QuorvelLib::ZelkTutorial::s_enableTutorial = false;
    }
}

TEST_F(MenuMainTest, AnEmptyDayIsSkipped) {
    ferv::GlobalData::GamblingMatchMap map;
    // A day can be in the map without a match in it. Being there is not enough to be chosen, so 0
    // is passed over for 1, and both matches of day 1 become rows.
    map[0] = {};
    map[1] = {match("A", "B", 1), match("C", "D", 1)};
    data()->setGambingMatchList(map);
    open();
    EXPECT_EQ(data()->getCurGamblingDay(), 1);
    EXPECT_EQ(lantern("lstMatchInfo")->getItemContainer()->getItemsCount(), 2);
}

TEST_F(MenuMainTest, MatchRowsCarryIconsTeamsAndTheScoreOfFinishedMatches) {
    // One odd match among good ones: its status is unknown and two of its three icon names hold a
    // path. The third stays the plain "b.png" and keeps its URL, since each name is judged by
    // itself.
    ks::GamblingMatch refused = match("E", "F", 7);
    refused.__set_LeagueIcon("../league.png");
    refused.__set_TeamAIcon("dir/a.png");
    ferv::GlobalData::GamblingMatchMap map;
    // Status 4 gives the row with the score, status 1 the row with "vs".
    map[0] = {match("A", "B", 4), match("C", "D", 1), refused};
    data()->setGambingMatchList(map);
    open();
    QuorvelLib::ZelkItemContainer* rows = lantern("lstMatchInfo")->getItemContainer();
    ASSERT_EQ(rows->getItemsCount(), 3);
    EXPECT_EQ(rows->getEventHolder(), home);
    const std::string cache =
        QuorvelLib::FileManager::getPathInCache(ferv::MenuMain::kGamblingCacheFolder);
    const std::string hostIp = ferv::Server::sharedServer()->getHostIp();

    QuorvelLib::ZelkItemDataPtr finished = rows->getItemData(0);
    // The GUID is the row's place in the day's list, 0 here and 1 for the next, and not an id
    // taken from the match.
    EXPECT_EQ(finished->getGUID(), 0);
    EXPECT_EQ(finished->getCCBFile(), ferv::MenuMain::kMatchRowFile);
    // An icon gets two sources that end in the same file name, a path in the cache folder and a
    // URL on the host.
    EXPECT_EQ(value(finished, "iconLeague.LocalFilePath"),
              ferv::PictureNames::join(cache, "league.png"));
    EXPECT_EQ(value(finished, "iconLeague.Url"), hostIp + "/ferv/gambling/league.png");
    EXPECT_EQ(value(finished, "iconA.Url"), hostIp + "/ferv/gambling/a.png");
    EXPECT_EQ(value(finished, "iconB.Url"), hostIp + "/ferv/gambling/b.png");
    EXPECT_EQ(value(finished, "TeamA.String"), "A");
    EXPECT_EQ(value(finished, "TeamB.String"), "B");
    EXPECT_FALSE(flag(finished, "vs.Visible"));
    EXPECT_TRUE(flag(finished, "nodeScore.Visible"));
    EXPECT_EQ(value(finished, "scoreA.String"), "2");
    EXPECT_EQ(value(finished, "scoreB.String"), "1");

    QuorvelLib::ZelkItemDataPtr waiting = rows->getItemData(1);
    EXPECT_EQ(waiting->getGUID(), 1);
    EXPECT_TRUE(flag(waiting, "vs.Visible"));
    EXPECT_FALSE(flag(waiting, "nodeScore.Visible"));
    // match() gave this one scores as well, but the row carries no score key at all, not even an
    // empty one.
    EXPECT_EQ(waiting->getValue("scoreA.String"), nullptr);

    // Names that are no plain file names get neither a cache path nor a URL;
    // an unknown status shows "vs".
    QuorvelLib::ZelkItemDataPtr odd = rows->getItemData(2);
    // The keys are there with an empty text. A name such as "../league.png" joined to the cache
    // folder would point outside it, which is why it is dropped and not joined.
    EXPECT_EQ(value(odd, "iconLeague.LocalFilePath"), "");
    EXPECT_EQ(value(odd, "iconLeague.Url"), "");
    EXPECT_EQ(value(odd, "iconA.LocalFilePath"), "");
    EXPECT_EQ(value(odd, "iconA.Url"), "");
    EXPECT_EQ(value(odd, "iconB.Url"), hostIp + "/ferv/gambling/b.png");
    EXPECT_TRUE(flag(odd, "vs.Visible"));
}

// ---- Top-1 and broadcast lanterns --------------------------------------------------------

TEST_F(MenuMainTest, TopOneRowsComeInKeyOrderAndAnEmptyMapEmptiesTheLantern) {
    open();
    std::map<std::string, ks::structUserBriefBase> top;
    ks::structUserBriefBase bo;
    bo.__set_Id(9);
    bo.__set_Name("Bo");
    bo.__set_Profile("bo.png");
    ks::structUserBriefBase al;
    al.__set_Id(4);
    al.__set_Name("Al");
    al.__set_Profile("al.png");
    // "ladder" goes in first, but std::map sorts its keys, so the holder of "cup", Al with id 4,
    // becomes row 0. The key turns into the reward text, and the user's id into the row's GUID.
    top["ladder"] = bo;
    top["cup"] = al;
    home->initLeaderborder(top);
    QuorvelLib::ZelkItemContainer* rows = lantern("leadboardLantern")->getItemContainer();
    ASSERT_EQ(rows->getItemsCount(), 2);
    EXPECT_EQ(rows->getEventHolder(), home);
    EXPECT_EQ(rows->getItemData(0)->getGUID(), 4);
    EXPECT_EQ(value(rows->getItemData(0), "name.String"), "Al");
    EXPECT_EQ(value(rows->getItemData(0), "reward.String"), "cup");
    EXPECT_EQ(rows->getItemData(0)->getCCBFile(), ferv::MenuMain::kTop1RowFile);
    EXPECT_NE(value(rows->getItemData(0), "avatar.Url"), "<none>");
    EXPECT_EQ(rows->getItemData(1)->getGUID(), 9);
    EXPECT_EQ(value(rows->getItemData(1), "reward.String"), "ladder");

    // Rows are replaced and not added to: an empty map leaves none of the two. The container read
    // here is still the one fetched above.
    home->initLeaderborder({});
    EXPECT_EQ(rows->getItemsCount(), 0);
}

TEST_F(MenuMainTest, TheBroadcastMarqueeKeepsTheOverlaysIndexAndRestartsInRandomOrder) {
    open();
    auto* marquee = home->getControlByName<QuorvelLib::ZelkStringLantern>("broadcast");
    ASSERT_NE(marquee, nullptr);
    ks::ABroadcasting one;
    one.__set_content("one");
    ks::ABroadcasting two;
    two.__set_content("two");
    data()->setBroadcastings({one, two});
    overlay->setLanternStrings({one, two}, false);
    ASSERT_FALSE(marquee->getRandom());

    // The marquee stands one text ahead of the overlay, at 1 against 0, and the update carries its
    // index over.
    overlay->setCurrrentBroadcastingIndex(0);
    marquee->setCrtItemIndex(1);
    home->updateBroadcastLantern();
    EXPECT_EQ(overlay->getCurrrentBroadcastingIndex(), 1);
    // The overlay's index never goes back.
    marquee->setCrtItemIndex(0);
    home->updateBroadcastLantern();
    EXPECT_EQ(overlay->getCurrrentBroadcastingIndex(), 1);

    // At the end of its run it starts over with the stored texts, in random order.
    marquee->setCrtItemIndex(2);
    home->updateBroadcastLantern();
    // Index 2 is one past the last of the two texts, which is how the end of a run is recognised.
    EXPECT_TRUE(marquee->getRandom());
    EXPECT_EQ(marquee->getStrings(), (std::vector<std::string>{"one", "two"}));
    // The restart is the exception to the rule above: with the next update the overlay's index is
    // back at -1.
    home->updateBroadcastLantern();
    EXPECT_EQ(overlay->getCurrrentBroadcastingIndex(), -1);
}

TEST_F(MenuMainTest, TheMarqueeAsksForNewTextsAfterThreeMinutesWhileLoggedIn) {
    open();
    // Calls still out from the entry are let through first, so they cannot slip into the count
    // taken below.
    drain();
    overlay->setHasLogin(true);
    overlay->setCurrrentBroadcastingIndex(-1);
    // Just over three minutes, which are 180 seconds. The update sends one call and sets the time
    // back to 0, so the next one does not ask again at once.
    overlay->setBroadcastTime(181.f);
    const size_t before = world.callsTo(ferv::NotificationScene::kBroadcastService).size();
    home->updateBroadcastLantern();
    EXPECT_EQ(overlay->getBroadcastTime(), 0.f);
    drain();
    EXPECT_EQ(world.callsTo(ferv::NotificationScene::kBroadcastService).size(), before + 1);
    // Logged out, nothing is asked.
    overlay->setHasLogin(false);
    // Long past the limit, yet while logged out the update leaves the time as it is instead of
    // setting it back.
    overlay->setBroadcastTime(500.f);
    home->updateBroadcastLantern();
    EXPECT_EQ(overlay->getBroadcastTime(), 500.f);
}

// ---- Entry ---------------------------------------------------------------------------------

TEST_F(MenuMainTest, EachEntryRefreshesTheBadgesAndTheName) {
    open();
    EXPECT_FALSE(visible("FragRemindMain"));
    // A screen on top, changes meanwhile, then the way back.
    push(ferv::MenuMain::create());
    // These changes fall while the screen is covered. Its labels are looked at only after popScene
    // has brought it back and its entry has run again.
    user().__set_Name("Kat");
    user().__set_VIP(5);
    data()->setCampRewardCount(2.f);
    ferv::GlobalData::GoodsMap bag;
    ks::Goods piece;
    piece.__set_Category(ks::CategoryType::Piece);
    // A quantity of 6 with a Package of 2 gives 6 / 2 = 3, the number expected on fragNumMain.
    piece.__set_Package(2);
    piece.__set_Quantity(6);
    bag[3] = piece;
    data()->setBag(bag);
    QuorvelLib::Director::popScene();
    frames.step(2);
    ASSERT_EQ(top(), home);
    EXPECT_EQ(label("name"), "Kat");
    EXPECT_EQ(label("fragNumMain"), "3");
    EXPECT_EQ(labelOf(home->state().giftButton, "giftNum"), "2");
    auto* vip = home->getControlByName<QuorvelLib::Actor>("vipImage");
    // The VIP level picks the timeline by name, so level 5 must be showing the one called "5".
    EXPECT_EQ(vip->getCurrentActionId(), vip->getSequenceId("5"));
}

// ---- Missing layouts -----------------------------------------------------------------------

TEST_F(MenuMainTest, MissingLayoutsAndControlsLeaveEachStepUndone) {
    // Without any layout, and with the screen's layout alone (its nested
    // files, rows, group, gift button and map missing).
    const std::string screenOnly = R"({"root": {"class": "Layer", "children": [
        {"class": "ZelkHList", "member": "mapList", "properties": [
          {"name": "contentSize", "type": "size", "value": [400, 200]}]},
        {"class": "Node", "member": "teamFormationBtn"},
        {"class": "Node", "member": "giftBtns"},
        {"class": "Node", "member": "nodeMatchLantern"},
        {"class": "ZelkLantern", "member": "lstMatchInfo"},
        {"class": "ZelkLantern", "member": "leadboardLantern"}]}})";
    for (const std::string& layout : {std::string(), screenOnly}) {
        SCOPED_TRACE(layout.empty() ? "no layout" : "screen only");
        // The folder lives for one pass. With the resource root pointing at it the packaged
        // layouts cannot be found; the root is set back at the end of the pass, before the folder
        // goes away.
        testsupport::TempDir root;
        if (!layout.empty()) root.write(ferv::MenuMain::kLayoutFile, layout);
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(root.path());
        bettingDays({0});
        home = ferv::MenuMain::create();
        ASSERT_NE(home, nullptr);
        QuorvelLib::Director::popAllAndRunWithScene(home);
        frames.step();
        // Without the map there is no board and no parallax layer.
        EXPECT_EQ(home->state().topBoardNode, nullptr);
        if (home->getMapParallax() != nullptr) {
            EXPECT_EQ(home->getMapParallax()->getChildrenCount(), 0u);
        }
        // Gives the header and the help time something to show, so the 1.5 seconds of frames go
        // through their updates with the labels missing.
        home->state().shownFriendsCount = 2;
        home->state().helpRemainTime = 5.f;
        user().__set_Exp(77);
        user().__set_Energy(12);
        frames.advanceTime(1.5);
        // From here on the point is that each call comes back without a crash, although the
        // controls it works on are not there.
        home->onTeamFormation(nullptr);
        home->onReset(nullptr, 0);
        home->unfoldManagBtns();
        home->setFragNumRemind();
        home->setGiftNumRemind();
        home->setCampMatchemind();
        home->initAchievementCount();
        home->updateTrainingRoomState(1);
        home->setTaskRemind(1, 3);
        std::map<std::string, ks::structUserBriefBase> top;
        // operator[] creates the entry for "cup" with default fields, so this row has an id but
        // neither a name nor a picture.
        top["cup"].__set_Id(4);
        home->initLeaderborder(top);
        home->updateBroadcastLantern();
        frames.step(3);
        // The header still follows the user base (replies may have replaced it).
        EXPECT_EQ(home->state().shownExp, user().Exp);
        EXPECT_EQ(home->state().shownEnergy, user().Energy);
        // The flag has changed three times: the toggle opened the group, the reset closed it and
        // the tutorial's call opened it again. It must follow even with no group to animate.
        EXPECT_FALSE(home->state().teamManageFolded);
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(KV_SOURCE_DIR "/");
    }
}

}  // namespace

// ---- A screen built but never shown --------------------------------------------------------

// Its buttons register on their enter, so neither the screen nor its
// buttons are kept by the touch dispatcher once its last holder lets go.
TEST_F(MenuMainTest, AHomeScreenBuiltButNeverShownIsHeldByNothingElse) {
    engine::TouchDispatcher* touch = engine::Director::getInstance()->getTouchDispatcher();
    const size_t delegates = touch->delegateCount();
    ferv::MenuMain* screen = nullptr;
    {
        engine::AutoreleasePool pool;
        screen = ferv::MenuMain::create();
        ASSERT_NE(screen, nullptr);
        // create() leaves the screen to the autorelease pool, which gives up its hold at the end
        // of this block. The test's own retain keeps the screen alive past that point, so its
        // count can still be read.
        screen->retain();
        // A higher number here would mean that create() had registered something, and a dispatcher
        // that retains its delegates would then keep them alive after the pool is gone.
        EXPECT_EQ(touch->delegateCount(), delegates);
    }
    EXPECT_EQ(screen->getReferenceCount(), 1u) << "nothing but the test holds the screen";
    EXPECT_EQ(touch->delegateCount(), delegates);
    // Drops the last hold, which destroys the screen, so the pointer must not be used after this
    // line.
    screen->release();
    EXPECT_EQ(touch->delegateCount(), delegates);
    drain();
}
