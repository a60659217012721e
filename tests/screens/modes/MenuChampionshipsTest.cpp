/*
 * Exercises the list of cups: how cards are sorted and drawn, how choosing one leads to a screen
 * or a dialog, and how flipping, friends, last season and the history side bar behave. openList
 * builds the list from given cups, while setPhase and the world hold what the server will answer,
 * so the two can differ on purpose. A choice first passes the sign-up check, then asks for the
 * phase with request 501, and the answer decides what opens. Each later return to the list reloads
 * its cards, so tests that come back need matching cups in the world.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "getChampionshipHistory_types.h"
#include "getChampionshipVsMap_types.h"
#include "getChampionships_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkList.h"
#include "screens/modes/MenuAChampionship.h"
#include "screens/modes/MenuChampionshipFlow.h"
#include "screens/modes/MenuChampionships.h"
#include "screens/modes/MenuChart16.h"
#include "screens/social/MenuStoryFriends.h"
#include "screens/social/MenuUserDetail.h"
#include "signOutChampion_types.h"
#include "tests/screens/modes/CupFixture.h"

namespace {

using namespace cuptest;

class MenuChampionshipsTest : public CupFixture {
protected:
    ferv::MenuChampionships* openList(const std::vector<ks::Championship>& list) {
        ferv::MenuChampionships::ChampionshipMap map;
        // The map is keyed by the cup instance, so a repeated id in the list would keep only its
        // last entry.
        for (const ks::Championship& c : list) map[c.Id] = c;
        ferv::MenuChampionships* screen = ferv::MenuChampionships::create_noinit();
        // The cups are handed over before doinit, which builds the first cards from them without a
        // request to the server.
        screen->setChampionships(map);
        EXPECT_NE(screen->doinit(), nullptr);
        return startFresh(screen);
    }
    QuorvelLib::ZelkHList* cards(ferv::MenuChampionships* screen) {
        return screen->getControlByName<QuorvelLib::ZelkHList>("lstChampionship");
    }
    // A control of the card of that cup; null when the card has no cell.
    engine::Node* cardControl(ferv::MenuChampionships* screen, int cupId, const char* name) {
        // Rows are matched by the cup instance id, so a test can name a card without knowing its
        // place in the sorted list.
        for (const auto& row : rowsOf(cards(screen))) {
            if (row->getGUID() != cupId || row->getLinkItem() == nullptr) continue;
            return row->getLinkItem()->getControlByName(name);
        }
        return nullptr;
    }
    void setPhase(int cupId, int state) {
        world.edit([&](testserver::WorldState& w) {
            // Indexing creates the entry when the cup has none yet. The cast lets a test use
            // numbers such as -1 or 15 as a phase.
            w.cupPhases[cupId].state = static_cast<ks::Chshp_State::type>(state);
            w.cupPhases[cupId].startTime = kNow - 5;
            w.cupPhases[cupId].endTime = kNow + 500;
            w.cupPhases[cupId].serverTime = kNow;
        });
    }
};

// Cup 2 is left out for its phase 14. The others are ordered by their second argument, the kind,
// which gives 2, 4, 4, 6, 9; cups 3 and 5 tie on kind 4 and are ordered by id. That makes the
// display order 6, 3, 5, 4, 1.
TEST_F(MenuChampionshipsTest, CardsSkipInvalidCupsAndSortByKindThenId) {
    auto* screen = openList({cup(1, 9, 0), cup(2, 4, 14), cup(3, 4, 12, true), cup(4, 6, 1),
                             cup(5, 4, 0, true), cup(6, 2, 0)});
    std::vector<int> order;
    for (const auto& row : rowsOf(cards(screen))) order.push_back(row->getGUID());
    EXPECT_EQ(order, (std::vector<int>{6, 3, 5, 4, 1}));
    // The last signed-up card in display order.
    EXPECT_EQ(screen->getSignedUpChampionship(), 5);
    // By that order rows 0, 1, 3 and 4 are the cups 6, 3, 4 and 1. Cup 6 is in phase 0, cup 3 in
    // phase 12 and cup 4 in phase 1, which is why their state texts differ; cup 3 is also the
    // closed and signed-up one.
    const auto rows = rowsOf(cards(screen));
    EXPECT_EQ(stringOf(rows[0], "bg0.File"), "res/images/ui/league/tickets_ui_01.png");
    EXPECT_EQ(stringOf(rows[4], "bg1.File"), "res/images/ui/league/tickets_ui_01.png");
    EXPECT_EQ(stringOf(rows[1], "bg0.File"), "res/images/ui/league/tickets_ui_02.png");
    EXPECT_EQ(stringOf(rows[1], "state.String"), "T102");
    EXPECT_EQ(stringOf(rows[0], "state.String"), "T101");
    EXPECT_EQ(stringOf(rows[3], "state.String"), "T103");
    EXPECT_TRUE(boolOf(rows[1], "closed.Visible"));
    EXPECT_TRUE(boolOf(rows[1], "signuped.Visible"));
    // The season counts from zero and is shown one higher: the cup holds 2 and the card says 3.
    EXPECT_EQ(stringOf(rows[0], "season.String"), "T100(3)");
    EXPECT_EQ(intOf(rows[0], "cid"), 2);
    EXPECT_EQ(stringOf(rows[0], "Icon0.File"), "res/images/ui/league/icon6.png");
    EXPECT_FALSE(boolOf(rows[0], "lastChampion.Visible"));
}

TEST_F(MenuChampionshipsTest, ItsOwnReloadRebuildsTheCardsInPlace) {
    auto* screen = openList({cup(1, 4, 0), cup(2, 5, 0)});
    // The server's answer differs from the opening list in the sign-up and in having one cup less,
    // so the wait below can end only once the reloaded data is in use.
    world.edit([](testserver::WorldState& w) { w.cups = {{1, cup(1, 4, 0, true)}}; });
    // Covered and uncovered: every return reloads the cards.
    push(ferv::MenuChart16::create());
    QuorvelLib::Director::s_forceTransition = true;
    QuorvelLib::Director::popScene();
    ASSERT_TRUE(pumpUntil([&] { return screen->getSignedUpChampionship() == 1; }));
    EXPECT_EQ(top(), screen);
    // One request in all: opening the list sent none, and the return sent a single one.
    EXPECT_EQ(calls(500), 1u);
    EXPECT_TRUE(boolOf(rowsOf(cards(screen))[0], "signuped.Visible"));
    EXPECT_EQ(world.requests<tr::getChampionships::Request>(500).back().GuildId, -1);
}

TEST_F(MenuChampionshipsTest, ChoosingACupRoutesByPhase) {
    struct Case {
        int state;
        const char* opens;
    };
    // Phase 0 opens the sign-up screen and 1, 6 and 12 the progress screen, while 14 brings a
    // dialog. The values 13, -1 and 15 open nothing, although the request for the phase is still
    // sent.
    const std::vector<Case> cases = {{0, "signup"},  {1, "flow"},  {6, "flow"},  {12, "flow"},
                                     {14, "dialog"}, {13, "none"}, {-1, "none"}, {15, "none"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        setPhase(3, c.state);
        // The card itself always says phase 0, so the route can follow only the phase in the
        // reply. The user is signed up for this same cup, which keeps the sign-out offer from
        // getting in the way.
        auto* screen = openList({cup(3, 4, 0, true)});
        const size_t asked = calls(501);
        screen->onSelect(cardControl(screen, 3, "btnSelect"), 0);
        ASSERT_TRUE(pumpUntil([&] { return calls(501) == asked + 1; }));
        drain();
        frames.step(3);
        const std::string opens = c.opens;
        if (opens == "signup") {
            ASSERT_TRUE(topIs<ferv::MenuAChampionship>());
            auto* shownCup = dynamic_cast<ferv::MenuChampionshipBase*>(top());
            EXPECT_TRUE(shownCup->getIsSignUp());
            EXPECT_EQ(shownCup->getChampionship().Id, 3);
            EXPECT_EQ(shownCup->getEndTime(), kNow + 500);
        } else if (opens == "flow") {
            ASSERT_TRUE(topIs<ferv::MenuChampionshipFlow>());
            auto* shownCup = dynamic_cast<ferv::MenuChampionshipBase*>(top());
            EXPECT_EQ(shownCup->getChampionshipState(), c.state);
            EXPECT_TRUE(shownCup->getIsSignUp());
        } else if (opens == "dialog") {
            ASSERT_TRUE(ferv::ConfirmDialog::isShowing());
            EXPECT_EQ(dialogTitle(), "T99");
            EXPECT_EQ(dialogMessage(), "T98");
        } else {
            EXPECT_EQ(top(), screen);
        }
        // The list stays below what it opened.
        EXPECT_EQ(QuorvelLib::Director::getSceneStack().front(), screen);
    }
}

TEST_F(MenuChampionshipsTest, BackFromTheOpenedCupReturnsToTheListWithTheInputOn) {
    // Phase 0 opens the sign-up screen and phase 6 the progress screen, so the way back is tried
    // from both.
    for (int state : {0, 6}) {
        SCOPED_TRACE(state);
        setPhase(3, state);
        auto* screen = openList({cup(3, 4, 0, true)});
        screen->onSelect(cardControl(screen, 3, "btnSelect"), 0);
        ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuChampionshipBase>(); }));
        drain();
        frames.step(30);
        auto* opened = dynamic_cast<ferv::MenuChampionshipBase*>(top());
        opened->onBack(nullptr);
        ASSERT_TRUE(pumpUntil([&] { return top() == screen; }));
        // The opened cup has to be gone from the stack, leaving the list as its only scene.
        EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 1u);
        // The list asks again on its return; its answer gives the input back.
        EXPECT_TRUE(pumpUntil([&] { return screen->getWebLockCount() == 0 && touchEnabled(); }));
    }
}

TEST_F(MenuChampionshipsTest, ChoosingAnotherCupWhileSignedUpOffersTheSignOut) {
    setPhase(1, 0);
    setPhase(2, 0);
    struct Case {
        const char* name;
        bool signedUp;
        int chosen;
        bool dialog;
    };
    // The offer needs a sign-up for a cup other than the chosen one. When it appears, the phase is
    // not asked for yet, so the expected number of 501 requests grows by one only in the cases
    // without a dialog.
    const std::vector<Case> cases = {{"signed up for none", false, 2, false},
                                     {"the cup signed up for", true, 1, false},
                                     {"another cup", true, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = openList({cup(1, 4, 0, c.signedUp), cup(2, 5, 0)});
        const size_t asked = calls(501);
        screen->onSelect(cardControl(screen, c.chosen, "btnSelect"), 0);
        frames.step(2);
        drain();
        EXPECT_EQ(ferv::ConfirmDialog::isShowing(), c.dialog);
        EXPECT_EQ(calls(501), asked + (c.dialog ? 0 : 1));
        if (c.dialog) {
            // The text names the cup the user would leave, cup 1, and not the chosen cup 2.
            EXPECT_EQ(dialogMessage(), "T108(cup1)");
        }
    }
}

// Three attempts on cup 2 while signed up for cup 1. Closing the dialog sends no sign-out, a
// refused sign-out shows the server's message and asks for no phase, and an accepted one goes on
// to the chosen cup by itself.
TEST_F(MenuChampionshipsTest, OnlyTheSignOutButtonSignsOutThenTheChosenCupOpens) {
    setPhase(2, 0);
    tr::signOutChampion::Response refused;
    refused.__set_Result(3);
    refused.__set_Message("locked");
    cups.setSignOut(refused);
    // Each dialog covers the list, whose return reloads the same cards.
    world.edit([](testserver::WorldState& w) {
        w.cups = {{1, cup(1, 4, 0, true)}, {2, cup(2, 5, 0)}};
    });
    auto* screen = openList({cup(1, 4, 0, true), cup(2, 5, 0)});
    const auto closed = [] { return !ferv::ConfirmDialog::isShowing(); };
    screen->onSelect(cardControl(screen, 2, "btnSelect"), 0);
    ASSERT_TRUE(pumpUntil([&] { return dialogTitle() == "T109"; }));
    ASSERT_TRUE(pressDialogButton(ferv::ConfirmDialog::kClose));
    ASSERT_TRUE(pumpUntil(closed));
    drain();
    EXPECT_EQ(calls(701), 0u);
    EXPECT_EQ(top(), screen);

    screen->onSelect(cardControl(screen, 2, "btnSelect"), 0);
    ASSERT_TRUE(pumpUntil([&] { return dialogTitle() == "T109"; }));
    ASSERT_TRUE(pressDialogButton(ferv::MenuChampionships::kSignOutCode));
    ASSERT_TRUE(pumpUntil([&] { return dialogTitle() == "T96"; }));
    // The sign-out carries the cup being left, 1, while the phase request after a success carries
    // the chosen one, 2.
    EXPECT_EQ(world.requests<tr::signOutChampion::Request>(701)[0].CpInstanceId, 1);
    EXPECT_EQ(dialogMessage(), "locked");
    EXPECT_EQ(calls(501), 0u);
    ASSERT_TRUE(pressDialogButton(ferv::ConfirmDialog::kClose));
    ASSERT_TRUE(pumpUntil(closed));
    drain();

    cups.setSignOut(tr::signOutChampion::Response());
    screen->onSelect(cardControl(screen, 2, "btnSelect"), 0);
    ASSERT_TRUE(pumpUntil([&] { return dialogTitle() == "T109"; }));
    ASSERT_TRUE(pressDialogButton(ferv::MenuChampionships::kSignOutCode));
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuAChampionship>(); }));
    // Index 0 is right here because the two earlier attempts sent no phase request, as the zero
    // count after the refusal shows.
    EXPECT_EQ(world.requests<tr::getChampionshipStateTime::Request>(501)[0].ChampionshipInstanceId,
              2);
    // The sign-up belonged to cup 1, so cup 2 opens as not signed up.
    EXPECT_FALSE(dynamic_cast<ferv::MenuAChampionship*>(top())->getIsSignUp());
}

TEST_F(MenuChampionshipsTest, AFlipPressMidFlipIsIgnoredAndBlocksTheChoice) {
    setPhase(1, 0);
    auto* screen = openList({cup(1, 4, 0), cup(2, 5, 0)});
    engine::Node* flip = cardControl(screen, 1, "nflip");
    ASSERT_NE(flip, nullptr);
    screen->onFlip(cardControl(screen, 1, "btnFlip"));
    EXPECT_EQ(screen->getLastFlipSender(), cardControl(screen, 1, "btnFlip"));
    // One running action on the card means a flip is under way. The same count after the extra
    // presses shows that no second flip was stacked on it.
    EXPECT_EQ(flip->getNumberOfRunningActions(), 1u);
    frames.step(6);
    // The card is seen turning about its vertical axis.
    EXPECT_NE(std::fmod(flip->getOrbitAngle(), 360.f), 0.f);
    // Three kinds of press are tried during the turn: the same button, another card's button and
    // the turn back. Another card is refused as well, so the block covers the whole list and not
    // just the turning card.
    screen->onFlip(cardControl(screen, 1, "btnFlip"));
    screen->onFlip(cardControl(screen, 2, "btnFlip"));
    screen->onFlipBack(cardControl(screen, 1, "btnFlipBack"), 0);
    EXPECT_EQ(flip->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(cardControl(screen, 2, "nflip")->getNumberOfRunningActions(), 0u);
    // Cup 2 is not turning itself, yet choosing it is ignored while card 1 turns, so no phase
    // request goes out.
    screen->onSelect(cardControl(screen, 2, "btnSelect"), 0);
    frames.step(2);
    drain();
    EXPECT_EQ(calls(501), 0u);
    // After both halves the back shows; turning back brings the front.
    frames.step(40);
    // "n0" is the front and "n1" the back; exactly one of them is visible once a flip has
    // finished.
    EXPECT_FALSE(cardControl(screen, 1, "n0")->isVisible());
    EXPECT_TRUE(cardControl(screen, 1, "n1")->isVisible());
    screen->onFlipBack(cardControl(screen, 1, "btnFlipBack"), 0);
    frames.step(40);
    // The angle is reduced by full turns, so the card counts as facing front whether it turned
    // back to 0 or on to 360.
    EXPECT_FLOAT_EQ(std::fmod(flip->getOrbitAngle(), 360.f), 0.f);
    EXPECT_TRUE(cardControl(screen, 1, "n0")->isVisible());
    EXPECT_FALSE(cardControl(screen, 1, "n1")->isVisible());
}

// A cup in season 0 has no season before it, so the press sends nothing. Cup 2 is in season 2 and
// asks for season 1.
TEST_F(MenuChampionshipsTest, LastSeasonAsksForThePreviousSeasonExceptInTheFirst) {
    auto first = cup(1, 4, 0);
    first.__set_Season(0);
    auto* screen = openList({first, cup(2, 7, 0)});
    screen->onLastSeason(cardControl(screen, 1, "btnLastSeason"));
    frames.step(2);
    drain();
    EXPECT_EQ(calls(502), 0u);
    tr::getChampionshipVsMap::Response bracket;
    bracket.ChampionshipVsMap[4].__set_UserName("x");
    cups.setVsMap(bracket);
    screen->onLastSeason(cardControl(screen, 2, "btnLastSeason"));
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuChart16>(); }));
    const auto request = world.requests<tr::getChampionshipVsMap::Request>(502)[0];
    // The request names the kind, 7, while the name and icon given to the chart belong to the cup
    // instance, 2.
    EXPECT_EQ(request.ChampionshipId, 7);
    EXPECT_EQ(request.Season, 1);
    EXPECT_EQ(request.GuildId, -1);
    auto* chart = dynamic_cast<ferv::MenuChart16*>(top());
    EXPECT_EQ(chart->getSeason(), 1);
    EXPECT_EQ(chart->getChampionshipName(), "cup2");
    EXPECT_EQ(chart->getChampionshipIcon(), "icon2");
    EXPECT_EQ(chart->getVsMap().size(), 1u);
    EXPECT_FALSE(chart->getIsGuild());
}

TEST_F(MenuChampionshipsTest, FriendsOnACardByTheirNumber) {
    struct Case {
        int friends;
        bool shownAvatars;
        const char* name;
    };
    // No friend hides the avatars and the button, one is shown by name, and several are shown as a
    // number.
    const std::vector<Case> cases = {
        {0, false, "<none>"}, {1, true, "friend0"}, {3, true, "T95(3)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.friends);
        std::vector<ks::structUserBriefBase> friends;
        for (int i = 0; i < c.friends; ++i) {
            ks::structUserBriefBase f;
            f.__set_Id(500 + i);
            f.__set_Name("friend" + std::to_string(i));
            f.__set_cpInstanceId(1);
            friends.push_back(f);
        }
        // This friend is in cup 2 and must not count on card 1, so three friends there still give
        // a tag of 3.
        ks::structUserBriefBase elsewhere;
        elsewhere.__set_cpInstanceId(2);
        friends.push_back(elsewhere);
        data->setFriends(friends);
        auto* screen = openList({cup(1, 4, 0), cup(2, 5, 0)});
        engine::Node* avatars = cardControl(screen, 1, "favatarsnode");
        engine::Node* button = cardControl(screen, 1, "btnSelectFriends");
        ASSERT_NE(avatars, nullptr);
        EXPECT_EQ(avatars->isVisible(), c.shownAvatars);
        EXPECT_EQ(button->isVisible(), c.shownAvatars);
        EXPECT_EQ(avatars->getTag(), c.friends);
        // Without friends the button is hidden, so there is no press to follow.
        if (c.friends == 0) continue;
        EXPECT_EQ(labelOf(QuorvelLib::ZelkItem::findParentZelkItem(avatars), "fname"), c.name);
        // The two tags differ in meaning: the avatars carry the number of friends and the button
        // carries the cup id, 1.
        EXPECT_EQ(button->getTag(), 1);
        EXPECT_EQ(cardControl(screen, 1, "nodeMulti")->isVisible(), c.friends > 1);
        screen->onSelectFriends(button, 0);
        // Touch stays off until the pushed screen has entered.
        EXPECT_FALSE(touchEnabled());
        frames.step(2);
        // A single friend opens that user's details directly, with id 500 as the first one
        // generated above; several friends open a list instead.
        if (c.friends == 1) {
            EXPECT_TRUE(topIs<ferv::MenuUserDetail>());
            EXPECT_EQ(data->getCurUserBrief().Id, 500);
        } else {
            EXPECT_TRUE(topIs<ferv::MenuStoryFriends>());
        }
    }
}

// Replies come later than the press, so the list looks the cup up again when one arrives and opens
// nothing if it is gone. The bracket request must still be seen going out, otherwise the test
// would pass without any reply to handle.
TEST_F(MenuChampionshipsTest, RepliesForACupNoLongerHeldOpenNothing) {
    auto* screen = openList({cup(2, 7, 0)});
    screen->onLastSeason(cardControl(screen, 2, "btnLastSeason"));
    // The list loses the cup before the bracket arrives.
    screen->setChampionships({});
    ASSERT_TRUE(pumpUntil([&] { return calls(502) == 1u; }));
    drain();
    frames.step(3);
    EXPECT_EQ(top(), screen);
    // Nothing chosen yet: a phase has no cup to open.
    screen->enterChampionship(0, kNow, kNow + 10, kNow);
    frames.step(2);
    EXPECT_EQ(top(), screen);
}

TEST_F(MenuChampionshipsTest, TheSideBarTabOpensWithTheHistoryAndClosesWithoutARequest) {
    tr::getChampionshipHistory::Response history;
    tr::getChampionshipHistory::ChampionshipHistory entry;
    entry.__set_Season(3);
    entry.__set_Name("Winter");
    entry.__set_Stage("Final");
    history.__set_History({entry});
    cups.setHistory(history);
    auto* screen = openList({cup(1, 4, 0)});
    auto* bar = screen->getControlByName<QuorvelLib::Actor>("sbLeft");
    engine::Node* tab = bar->getControlByName("btnSideBar");
    screen->onSideBar(tab, 0);
    auto* list = bar->getControlByName<QuorvelLib::ZelkList>("lstContent");
    // The row appears only once the history reply has filled the list, so it is waited for before
    // the texts are read.
    ASSERT_TRUE(pumpUntil([&] { return rowsOf(list).size() == 1; }));
    // The tab's tag holds the state of the bar: kFlipTag while it is open and 0 after it closes.
    // The second press goes the other way because of it.
    EXPECT_EQ(tab->getTag(), ferv::MenuChampionships::kFlipTag);
    // Unlike the season on a card, the season of a history entry is shown as it comes: 3 stays 3.
    EXPECT_EQ(stringOf(rowsOf(list)[0], "num.String"), "3");
    EXPECT_EQ(stringOf(rowsOf(list)[0], "result.String"), "T97(Final)");
    EXPECT_EQ(campaigntest::runningTimeline(bar), "fadein");
    screen->onSideBar(tab, 0);
    frames.step(2);
    drain();
    EXPECT_EQ(tab->getTag(), 0);
    // Closing must not ask for the history again, so the count stays at the one request made on
    // opening.
    EXPECT_EQ(calls(505), 1u);
}

}  // namespace
