// The home screen's buttons, level gates and the screens that open by
// themselves, against the game world.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MenuMainCallsFixture.h"
#include "core/home/MenuConfig.h"
#include "core/home/MenuGameMode.h"
#include "core/home/MenuProfile.h"
#include "getGuildDetail_types.h"
#include "match/Menu1By1Fight.h"
#include "screens/modes/MenuChapterRewards.h"
#include "screens/modes/MenuGambling.h"
#include "screens/modes/MenuPvPLogs.h"
#include "screens/modes/MenuPvPSearch.h"
#include "screens/shop/MenuAchievement.h"
#include "screens/shop/MenuAddEnergy.h"
#include "screens/shop/MenuBuyCoin.h"
#include "screens/shop/MenuGachaNew.h"
#include "screens/shop/MenuKnowledgeChallenge.h"
#include "screens/shop/MenuOnlineRewards.h"
#include "screens/shop/MenuRewards.h"
#include "screens/shop/MenuShop.h"
#include "screens/shop/MenuShopDiamond.h"
#include "screens/shop/MenuShowGirlVote.h"
#include "screens/shop/MenuSigninReward.h"
#include "screens/shop/MenuVIP.h"
#include "screens/social/MenuAnnouncements.h"
#include "screens/social/MenuChat.h"
#include "screens/social/MenuFriendBooster.h"
#include "screens/social/MenuLeaderboard.h"
#include "screens/social/MenuNoticeCenter.h"
#include "screens/social/MenuUnion.h"
#include "screens/squad/MenuFormation.h"
#include "screens/squad/MenuFragment.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuTranningRoom.h"
#include "screens/squad/MenuUpdatePlayers.h"

namespace {

namespace ks = homescreen::ks;
namespace tr = kickvale::transport;
using ferv::MenuMain;

// The tests call the button callbacks directly, or tap the nodes, and then look at the top of the
// scene stack, the refusal text or the calls the test server recorded. A callback that pushes a
// screen can be checked at once; one that waits for a reply needs frames pumped first.
class MenuMainNavigationTest : public homescreen::MenuMainCallsFixture {
protected:
    using Press = std::function<void(MenuMain*)>;
    template <class T>
    static bool isTop() {
        // A static function without arguments, so that isTop of a screen type can be stored as the
        // opened check in the case tables.
        return topIs<T>();
    }
    // Back to the home screen after a push.
    void back() {
        frames.step();
        QuorvelLib::Director::popScene();
        // The home screen runs again in these frames and may open another screen by itself, so
        // after back() the top need not be the home screen. The chapter reward test relies on
        // this.
        frames.step(2);
    }
    static tr::getTasks::structRewardInfo gift(bool canReceive) {
        tr::getTasks::structRewardInfo info;
        info.__set_CanReceive(canReceive);
        return info;
    }
};

// ---- Gates -------------------------------------------------------------------------------

TEST_F(MenuMainNavigationTest, GatesPassAtTheLimitAndRefuseBelowItWithTheLimitInTheText) {
    // Each row sets only its own limit. The refusal is the expected text followed by that limit,
    // so a gate that reads another limit fails on the number as well.
    struct Case {
        const char* name;
        Press press;
        std::function<void(ks::structGlobalVals&)> limit;
        std::function<bool()> opened;
        const char* refusal;
    };
    const Case cases[] = {
        {"pvp", [](MenuMain* m) { m->onPvP(m->getControlByName("btnArena")); },
         [](ks::structGlobalVals& g) { g.__set_PvpLevelLimit(8); }, isTop<ferv::MenuPvPSearch>,
         "T256 8"},
        {"training room", [](MenuMain* m) { m->onTrainingRoom(nullptr); },
         [](ks::structGlobalVals& g) { g.__set_TrainroomLevelLimit(8); },
         isTop<ferv::MenuTranningRoom>, "T303 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken from the current values, so the limits a row does not set are kept.
        ks::structGlobalVals limits = data()->getGlobalVals();
        c.limit(limits);
        data()->setGlobalVals(limits);
        setLevel(7);
        enter();
        c.press(home);
        EXPECT_EQ(top(), home);
        EXPECT_EQ(riseUpText(), c.refusal);
        // Level 8 equals the limit and must pass. The same screen is used without entering again,
        // so the gate has to read the level at the press and not at the entry.
        setLevel(8);
        c.press(home);
        EXPECT_TRUE(c.opened());
        back();
        ASSERT_EQ(top(), home);
    }
}

// Both gates guard a call to the server, so a refusal has to show its text and also send nothing.
TEST_F(MenuMainNavigationTest, TheGuildAndCampGatesSendTheirCallOnlyFromTheLimit) {
    ks::structGlobalVals limits = data()->getGlobalVals();
    limits.__set_GuildLevelLimit(9);
    limits.__set_PvpLevelLimit(9);
    data()->setGlobalVals(limits);
    setLevel(8);
    enter();
    home->onUnion(nullptr);
    EXPECT_EQ(riseUpText(), "T302 9");
    home->onCampMatch(home->getControlByName("btnCampMatch"));
    EXPECT_EQ(riseUpText(), "T1504 9");
    // Lets a call that was wrongly sent reach the server; without this the empty lists below would
    // prove nothing.
    drain();
    EXPECT_TRUE(world.callsTo(800).empty());
    EXPECT_TRUE(world.callsTo(22000).empty());

    setLevel(9);
    home->onUnion(nullptr);
    // The call leaves while frames are pumped, and the guild screen comes up later still, so both
    // are waited for.
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(800).size() == 1; }));
    EXPECT_EQ(world.requests<tr::getGuildDetail::Request>(800)[0].GuildId, -1);
    ASSERT_TRUE(waitForTop<ferv::MenuUnion>());
    back();
    home->onCampMatch(nullptr);
    EXPECT_TRUE(pumpUntil([&] { return world.callsTo(22000).size() == 1; }));
}

// The limit of 3 is not taken from the global values set up here, yet it appears in the refusal
// like the others. Level 3 itself passes.
TEST_F(MenuMainNavigationTest, ImprovingCardsNeedsLevelThreeAndSaysSo) {
    setLevel(2);
    enter();
    // The typed null picks the callback by its parameter type, which a bare nullptr would not
    // state.
    home->onUpdate(static_cast<engine::Ref*>(nullptr));
    EXPECT_EQ(top(), home);
    EXPECT_EQ(riseUpText(), "T1468 3");
    setLevel(3);
    home->onUpdate(static_cast<engine::Ref*>(nullptr));
    EXPECT_TRUE(topIs<ferv::MenuUpdatePlayers>());
}

// ---- Buttons -----------------------------------------------------------------------------

TEST_F(MenuMainNavigationTest, EachButtonPushesItsScreenWithItsTutorialParameter) {
    // A null param means that the tutorial parameter is not checked for that button. Callbacks
    // with a second argument of 0 are the control event kind. The coin display and the buy button
    // lead to the same screen.
    struct Case {
        const char* name;
        Press press;
        std::function<bool()> opened;
        const char* param;
    };
    const Case cases[] = {
        {"match", [](MenuMain* m) { m->onMatch(nullptr); }, isTop<ferv::MenuGameMode>,
         "HasEnterModeMenu"},
        {"formation", [](MenuMain* m) { m->onFormation(nullptr); }, isTop<ferv::MenuFormation>,
         "HasOpenFormation"},
        {"fragment", [](MenuMain* m) { m->onFragment(nullptr); }, isTop<ferv::MenuFragment>,
         "HasOpenFragment"},
        {"gift", [](MenuMain* m) { m->onGift(nullptr); }, isTop<ferv::MenuRewards>, "HasShowGifts"},
        {"storage", [](MenuMain* m) { m->onStorage(nullptr); }, isTop<ferv::MenuStorage>,
         "HasOpenStorage"},
        {"achievements", [](MenuMain* m) { m->onAchieve(nullptr); }, isTop<ferv::MenuAchievement>,
         "HasGotoAchievement"},
        {"gacha door", [](MenuMain* m) { m->onMagicDoor(nullptr); }, isTop<ferv::MenuGachaNew>,
         "HasrEnterGachaDoor"},
        {"profile", [](MenuMain* m) { m->onProfile(nullptr, 0); }, isTop<ferv::MenuProfile>,
         nullptr},
        {"vip", [](MenuMain* m) { m->onVIP(nullptr, 0); }, isTop<ferv::MenuVIP>, nullptr},
        {"buy coin", [](MenuMain* m) { m->onBuyCoin(nullptr); }, isTop<ferv::MenuBuyCoin>, nullptr},
        {"coin", [](MenuMain* m) { m->onCoin(nullptr, 0); }, isTop<ferv::MenuBuyCoin>, nullptr},
        {"diamond", [](MenuMain* m) { m->onDiamond(nullptr, 0); }, isTop<ferv::MenuShopDiamond>,
         nullptr},
        {"option", [](MenuMain* m) { m->onOption(nullptr); }, isTop<ferv::MenuConfig>, nullptr},
        {"energy", [](MenuMain* m) { m->onAddEng(nullptr); }, isTop<ferv::MenuAddEnergy>, nullptr},
        {"shop", [](MenuMain* m) { m->onShop(nullptr); }, isTop<ferv::MenuShop>, nullptr},
        {"rank", [](MenuMain* m) { m->onRank(nullptr); }, isTop<ferv::MenuLeaderboard>, nullptr},
        {"quiz", [](MenuMain* m) { m->onQA(nullptr); }, isTop<ferv::MenuKnowledgeChallenge>,
         nullptr},
        {"one by one", [](MenuMain* m) { m->on1By1Fight(nullptr); }, isTop<ferv::Menu1By1Fight>,
         nullptr},
        {"notice", [](MenuMain* m) { m->onNotice(nullptr); }, isTop<ferv::MenuNoticeCenter>,
         nullptr},
        {"gambling", [](MenuMain* m) { m->onGambling(nullptr, 0); }, isTop<ferv::MenuGambling>,
         nullptr},
        {"online reward", [](MenuMain* m) { m->onOnlineReward(nullptr); },
         isTop<ferv::MenuOnlineRewards>, nullptr},
        {"show girl", [](MenuMain* m) { m->onShowGirlVote(nullptr); },
         isTop<ferv::MenuShowGirlVote>, nullptr},
        {"chat", [](MenuMain* m) { m->onChat(nullptr); }, isTop<ferv::MenuChat>, nullptr},
    };
    enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new probe for each row, so a parameter noted for an earlier button cannot satisfy this
        // one.
        homescreen::TutorialParamProbe probe;
        // Both values are set away from what onFormation leaves behind. They are reset in every
        // row because the formation row changes them, and the check after the loop needs them at
        // false and 3.
        ferv::MenuFormation::s_isEnableEditing = false;
        data()->setCurFormationType(3);
        c.press(home);
        EXPECT_TRUE(c.opened());
        // A successful push leaves touch off; the friends club test shows it on again when nothing
        // was pushed.
        EXPECT_FALSE(touchEnabled());
        if (c.param != nullptr) {
            EXPECT_EQ(probe.param(c.param), 1);
        }
        back();
        // The screen is entered once for all rows, so going on without it on top would make every
        // later row fail for the wrong reason.
        ASSERT_EQ(top(), home);
    }
    home->onFormation(nullptr);
    EXPECT_TRUE(ferv::MenuFormation::s_isEnableEditing);
    EXPECT_EQ(data()->getCurFormationType(), 0);
}

// The other button tests call the callbacks themselves; here the taps go through the packaged
// layout, which would reveal a control bound to nothing or to another callback.
TEST_F(MenuMainNavigationTest, TheLayoutBindsItsButtonsToTheCallbacks) {
    enter();
    taps.tapNode(home->getControlByName("btnShop"));
    frames.step(6);
    EXPECT_TRUE(topIs<ferv::MenuShop>());
    back();
    // A control event.
    taps.tapNode(home->getControlByName("btnProfile"));
    frames.step(6);
    EXPECT_TRUE(topIs<ferv::MenuProfile>());
}

TEST_F(MenuMainNavigationTest, PvPSetsTheGameModeBeforeTheSearch) {
    enter();
    // Starts from another mode, so the change made by onPvP can be seen.
    data()->setCurGameMode(ks::MatchMode::MODE_NORMAL);
    home->onPvP(nullptr);
    EXPECT_EQ(data()->getCurGameMode(), ks::MatchMode::MODE_PVP);
    EXPECT_TRUE(topIs<ferv::MenuPvPSearch>());
}

TEST_F(MenuMainNavigationTest, TheFriendsClubGetsBothCountsAndIsNotPushedWhenItCannotInit) {
    tr::getUserVals::structUserVals values;
    // The club gets numbers for both: 4 requests stay 4, and the flag for friends calling for help
    // becomes a count of 1. The values are set before the entry, which asks for them.
    values.__set_FriendRequestCount(4);
    values.__set_HasFriendsCallingHelp(true);
    homeServices.setUserValues(values);
    enter();
    home->onFriends(nullptr);
    auto* club = dynamic_cast<ferv::MenuFriendBooster*>(top());
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(club->getFriendRequestCount(), 4);
    EXPECT_EQ(club->getFriendCallHelpCount(), 1);
    back();

    // Without its layout the club has nothing to show.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(resources.path());
    home->onFriends(nullptr);
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(KV_SOURCE_DIR "/");
    frames.step();
    EXPECT_EQ(top(), home);
    // The failed push must give touch back, or the home screen would no longer react.
    EXPECT_TRUE(touchEnabled());
}

TEST_F(MenuMainNavigationTest, LogoutEndsTheLoginAndTheScreenStays) {
    enter();
    home->onLogout(nullptr);
    EXPECT_EQ(top(), home);
    // A user id of -1 stands for no active login.
    EXPECT_EQ(data()->getAccountSystem().ActiveLoginInfo.UserId, -1);
}

// ---- Screens that open by themselves -----------------------------------------------------

TEST_F(MenuMainNavigationTest, ThePvPLogOpensOnTheFirstFrameOnly) {
    data()->setPvPLog({tr::getPvPMatchLog::structPvPMatchLog()});
    open();
    EXPECT_TRUE(topIs<ferv::MenuPvPLogs>());
    back();
    // The log is still stored here, so only the screen's own state, the check pending on a new
    // screen, keeps it from opening again.
    frames.step(3);
    EXPECT_EQ(top(), home);
    // The shared client data outlives the test, so the log is emptied for the next one.
    data()->setPvPLog({});
}

TEST_F(MenuMainNavigationTest, ChapterRewardsComeBeforeAnnouncementsAndNoneDuringATutorial) {
    // The counters' reply carries no user base here, so it leaves the
    // chapter reward as the test sets it.
    world.answer<tr::getUserVals::Request, tr::getUserVals::Response>(
        4000, [](const auto&, auto&, testserver::WorldState&) {});
    user().__set_ChapterReward(1);
    data()->setHasNewAnnouncement(true);
    // Switched on before the entry, since the first frames would otherwise open the chapter
    // rewards. With both conditions met, three frames must leave the home screen on top.
    QuorvelLib::ZelkTutorial::s_enableTutorial = true;
    enter();
    frames.step(3);
    EXPECT_EQ(top(), home);

    QuorvelLib::ZelkTutorial::s_enableTutorial = false;
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuChapterRewards>());
    back();
    // Still marked: it opens again.
    EXPECT_TRUE(topIs<ferv::MenuChapterRewards>());
    // Cleared while the rewards screen is still on top, so the frames run by back() find only the
    // announcement left to open.
    user().__set_ChapterReward(0);
    back();
    EXPECT_TRUE(topIs<ferv::MenuAnnouncements>());
    data()->setHasNewAnnouncement(false);
}

TEST_F(MenuMainNavigationTest, SignInOpensOncePerScreenAndOnlyWithADailyGift) {
    struct Case {
        const char* name;
        ferv::GlobalData::GiftMap gifts;
        bool opens;
    };
    // Key 2 is the gift that opens the sign-in screen; key 6 is present but does not.
    const Case cases[] = {
        {"no gift", {}, false},
        {"another gift only", {{6, gift(true)}}, false},
        {"daily sign gift", {{2, gift(true)}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data()->setGifts(c.gifts);
        // Each case needs a new screen, because signInCheckDone belongs to the screen and would
        // carry over.
        resetStack();
        enter();
        frames.step(2);
        EXPECT_EQ(topIs<ferv::MenuSigninReward>(), c.opens);
        // Any gift in the list completes the check, even when nothing opens. With an empty list it
        // stays undone.
        EXPECT_EQ(home->state().signInCheckDone, !c.gifts.empty());
        if (!c.opens) continue;
        back();
        // The daily gift is still in the list, so these frames would open the screen again if the
        // flag did not hold it back.
        frames.step(2);
        EXPECT_EQ(top(), home);
        EXPECT_TRUE(home->state().signInCheckDone);
    }
}

}  // namespace
