// The friends club's frame and friend tabs against the game world: the first
// tab, the lists fetched once, search and recommendations, requests accepted
// and refused, deleting a friend and opening a profile.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "deleteFriend_types.h"
#include "getFriends_types.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "requestFriend_types.h"
#include "responceFriend_types.h"
#include "screens/social/MenuAddFriend.h"
#include "screens/social/MenuUserDetail.h"
#include "searchFriends_types.h"
#include "tests/screens/social/FriendsFixture.h"

namespace {

using namespace friendstest;
using ferv::MenuFriendBooster;

// Drives the club by calling its handlers as a press would, then compares what was sent with what
// the lists show. The world holds the replies, so a test sets them before the step that asks for
// them.
class MenuFriendBoosterTest : public FriendsFixture {
protected:
    // Changes what the next friends query returns. Rows already shown stay as they are until the
    // club asks again.
    void answerFriends(const std::vector<int32_t>& own, const std::vector<int32_t>& guild) {
        world.edit([&](testserver::WorldState& s) {
            s.friends = users(own);
            s.guildFriends = users(guild);
        });
    }
    // A failed ASSERT in a helper leaves the helper but not the test, which then runs on with the
    // old text.
    void type(const std::string& text) {
        auto* box = club->getControlByName<QuorvelLib::ZelkTextEditBox>("edtSearch");
        ASSERT_NE(box, nullptr);
        box->setText(text);
    }
    // Passes the box itself to the handler and drains, so the list is filled on return. A name
    // outside these four presses nothing and passes without an error.
    void tab(const char* name) {
        engine::Node* box = club->getControlByName(name);
        ASSERT_NE(box, nullptr);
        // The names are compared as std::string, because == on two char pointers would compare
        // addresses.
        if (std::string(name) == "btnFriends") club->onFriends(box);
        if (std::string(name) == "btnRequests") club->onRequests(box);
        if (std::string(name) == "btnRCMFriends") club->onRCMFriends(box);
        if (std::string(name) == "btnHelps") club->onHelpFriend(box);
        drain();
    }
    // A missing box reads as not checked.
    bool checked(const char* name) {
        auto* box = club->getControlByName<QuorvelLib::ZelkCheckBox>(name);
        return box != nullptr && box->getChecked();
    }
    // The height of the marker beside the tabs. It must equal the height of the chosen tab's box.
    float choiceY() { return club->getControlByName("curChoice")->getPositionY(); }
};

// Calls for help win over requests, and requests over friends already held. The first case has
// both calls and requests and still opens on the helps tab, which is also the choice when there is
// nothing.
TEST_F(MenuFriendBoosterTest, TheFirstTabFollowsCallsThenRequestsThenHeldFriends) {
    struct Case {
        const char* name;
        int calls;
        int requests;
        std::vector<int32_t> held;
        const char* box;
        int service;
    };
    const Case cases[] = {
        {"calls and requests", 1, 2, {}, "btnHelps", MenuFriendBooster::kGetFriendsCallingHelp},
        {"requests", 0, 2, {}, "btnRequests", MenuFriendBooster::kGetFriendRequests},
        {"held friends", 0, 0, {7}, "btnFriends", MenuFriendBooster::kGetFriends},
        {"nothing", 0, 0, {}, "btnHelps", MenuFriendBooster::kGetFriendsCallingHelp},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The held friends must be set before openClub, since the first tab is chosen while the
        // club opens.
        data->setFriends(users(row.held));
        // The world's record of calls goes on growing from case to case, so this case looks only
        // at what comes after this point.
        const size_t before = world.calls().size();
        openClub(row.calls, row.requests);
        drain();
        std::vector<int> services;
        const auto calls = world.calls();
        // The pictures of the rows in view are looked up besides; those are not calls.
        for (size_t i = before; i < calls.size(); ++i)
            if (calls[i].method == "POST") services.push_back(calls[i].serviceId);
        // The waiting time and the boosters come first, then the chosen tab's list.
        EXPECT_EQ(services, (std::vector<int>{MenuFriendBooster::kGetHelpRemainTime,
                                              MenuFriendBooster::kGetBoosters, row.service}));
        EXPECT_TRUE(checked(row.box));
        EXPECT_FLOAT_EQ(choiceY(), club->getControlByName(row.box)->getPositionY());
        EXPECT_EQ(labelOf(club, "strInvoteCode"), "CODE42");
        EXPECT_EQ(labelOf(club, "callHelpCost"), "300");
        // The red point follows the request count and not the chosen tab: the first case shows "2"
        // while the helps tab is open.
        EXPECT_EQ(redPoint("frcount"), row.requests > 0 ? std::to_string(row.requests) : "hidden");
        startFresh(Opener::make());
    }
}

// The replies are kept by the club: going back to a tab shows its rows without a new request.
TEST_F(MenuFriendBoosterTest, EachListIsFetchedOnItsFirstVisitOnly) {
    answerFriends({5, 6}, {});
    openClub();
    tab("btnFriends");
    tab("btnHelps");
    tab("btnFriends");
    EXPECT_EQ(sent(MenuFriendBooster::kGetFriends), 1u);
    // The helps tab opened first: its list was asked for once, on opening.
    EXPECT_EQ(sent(MenuFriendBooster::kGetFriendsCallingHelp), 1u);
    // The second visit sends nothing but must still move the marker back.
    EXPECT_FLOAT_EQ(choiceY(), club->getControlByName("btnFriends")->getPositionY());
    EXPECT_EQ(idsOf(club, "glstFriends"), (std::vector<int>{5, 6}));
}

// User 5 is an own friend and user 8 comes from the guild. Both lists come from the same reply,
// yet the delete button is visible for 5 and hidden for 8.
TEST_F(MenuFriendBoosterTest, FriendRowsCarryTheUserAndOnlyOwnFriendsCanBeDeleted) {
    answerFriends({5}, {8});
    openClub();
    tab("btnFriends");
    const auto own = rowWithId(club, "glstFriends", 5);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(valueOf(own, "name.String"), "user 5");
    EXPECT_EQ(valueOf(own, "level.String"), "Lv.6");
    EXPECT_EQ(valueOf(own, "fans.String"), "50");
    EXPECT_NE(valueOf(own, "avatar:avatar.Url").find("face5.png"), std::string::npos);
    EXPECT_TRUE(flagOf(own, "btnDelete.Visible"));
    EXPECT_FALSE(flagOf(rowWithId(club, "glstFriendsGuild", 8), "btnDelete.Visible"));
    EXPECT_FALSE(shown(club, "lblNoFriend"));
    EXPECT_FALSE(shown(club, "lblNoFriendGuild"));
    // Guild friends are held among the briefs too, not just shown as rows.
    EXPECT_EQ(club->getBriefs().count(8), 1u);
}

// The second friends reply is empty, and the club keeps user 5 rather than clearing the list. The
// count of two queries proves that the empty reply was really asked for.
TEST_F(MenuFriendBoosterTest, AnEmptyFriendsReplyLeavesTheListsAsTheyWere) {
    answerFriends({5}, {});
    openClub();
    tab("btnFriends");
    // A refused request asks for the friends again; the list comes back empty.
    answerFriends({}, {});
    // The lambda is called on the spot, which allows the reply to be filled field by field and
    // passed as one argument.
    friendWorld.setRequests([] {
        tr::getFriendRequests::Response reply;
        reply.__set_FriendsWithRequest(users({9}));
        return reply;
    }());
    tab("btnRequests");
    // The number 9 finds the row by user id, not by position.
    club->onRefuse(cellControl(club, "lstFriendsRequest", 9, "btnRefuse"));
    drain();
    EXPECT_EQ(sent(MenuFriendBooster::kGetFriends), 2u);
    EXPECT_EQ(idsOf(club, "glstFriends"), (std::vector<int>{5}));
    EXPECT_FALSE(shown(club, "lblNoFriend"));
    auto answered = world.requests<tr::responceFriend::Request>(MenuFriendBooster::kResponceFriend);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].SolveResult, tr::responceFriend::FriendResponceType::FRP_REFUSE);
}

// The row, the count and the red point change after the reply, and the friends are then fetched
// again because the list may have gained a user.
TEST_F(MenuFriendBoosterTest, AcceptingARequestRemovesItsRowLowersTheRedPointAndReloadsFriends) {
    friendWorld.setRequests([] {
        tr::getFriendRequests::Response reply;
        reply.__set_FriendsWithRequest(users({9, 10}));
        return reply;
    }());
    // Two requests and no calls make the club open on the requests tab, so the list is there
    // without a call to tab.
    openClub(0, 2);
    EXPECT_EQ(redPoint("frcount"), "2");
    EXPECT_EQ(idsOf(club, "lstFriendsRequest"), (std::vector<int>{9, 10}));
    EXPECT_FALSE(shown(club, "lblNoFriendRequest"));
    // Taken before the answer, so that the check below counts the reload alone.
    const size_t friendsBefore = sent(MenuFriendBooster::kGetFriends);

    club->onPass(cellControl(club, "lstFriendsRequest", 9, "btnPass"));
    drain();
    auto answered = world.requests<tr::responceFriend::Request>(MenuFriendBooster::kResponceFriend);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].ResponceFriendId, 9);
    EXPECT_EQ(answered[0].SolveResult, tr::responceFriend::FriendResponceType::FRP_PASS);
    EXPECT_EQ(idsOf(club, "lstFriendsRequest"), (std::vector<int>{10}));
    EXPECT_EQ(club->getFriendRequestCount(), 1);
    EXPECT_EQ(redPoint("frcount"), "1");
    EXPECT_EQ(sent(MenuFriendBooster::kGetFriends), friendsBefore + 1);
}

// A result below zero leaves things as they were: both rows, the count of 2 and the red point
// stay, and no friends query follows. The one visible effect is the message.
TEST_F(MenuFriendBoosterTest, ANegativeAnswerToARequestKeepsTheRowTheCountAndTheFriends) {
    friendWorld.setRequests([] {
        tr::getFriendRequests::Response reply;
        reply.__set_FriendsWithRequest(users({9, 10}));
        return reply;
    }());
    tr::responceFriend::Response refused;
    refused.__set_Result(-3);
    refused.__set_Message("later");
    friendWorld.setResponce(refused);
    openClub(0, 2);
    const size_t friendsBefore = sent(MenuFriendBooster::kGetFriends);
    club->onRefuse(cellControl(club, "lstFriendsRequest", 9, "btnRefuse"));
    drain();
    frames.step();
    auto answered = world.requests<tr::responceFriend::Request>(MenuFriendBooster::kResponceFriend);
    // The answer did go out; it is the reply that holds back the change.
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].SolveResult, tr::responceFriend::FriendResponceType::FRP_REFUSE);
    EXPECT_EQ(dialogMessage(), "later");
    EXPECT_EQ(idsOf(club, "lstFriendsRequest"), (std::vector<int>{9, 10}));
    EXPECT_EQ(club->getFriendRequestCount(), 2);
    EXPECT_EQ(redPoint("frcount"), "2");
    EXPECT_EQ(sent(MenuFriendBooster::kGetFriends), friendsBefore);
}

// The count of 2 is larger than the single row on purpose, so that a second wrong subtraction
// would show as 0 and not be hidden.
TEST_F(MenuFriendBoosterTest, ARequestReplyForARowAlreadyGoneChangesNoCount) {
    friendWorld.setRequests([] {
        tr::getFriendRequests::Response reply;
        reply.__set_FriendsWithRequest(users({9}));
        return reply;
    }());
    openClub(0, 2);
    engine::Node* pass = cellControl(club, "lstFriendsRequest", 9, "btnPass");
    ASSERT_NE(pass, nullptr);
    club->onPass(pass);
    // The second press comes before the drain, while the row still exists, so two answers for user
    // 9 are sent. The first reply removes the row and lowers the count from 2 to 1; the second
    // finds no row and must leave the count at 1.
    club->onPass(pass);
    drain();
    EXPECT_EQ(sent(MenuFriendBooster::kResponceFriend), 2u);
    EXPECT_TRUE(idsOf(club, "lstFriendsRequest").empty());
    EXPECT_EQ(club->getFriendRequestCount(), 1);
}

// Search and recommendations share one list, lstRCMFriends. Found users replace the recommended
// rows, and an empty result brings those back.
TEST_F(MenuFriendBoosterTest, SearchSendsTheTextAsTypedAndNothingForBlanks) {
    friendWorld.setRecommended([] {
        tr::recommendFriends::Response reply;
        // The user's own id sits in the middle, so the check also shows that the rows around it
        // keep their order.
        reply.__set_RecommendFriendsList(users({30, kMe, 31}));
        return reply;
    }());
    openClub();
    tab("btnRCMFriends");
    // The user himself is never listed.
    EXPECT_EQ(idsOf(club, "lstRCMFriends"), (std::vector<int>{30, 31}));

    // Blanks alone raise the message T58, and no search is sent.
    type("   ");
    club->onSearch(nullptr);
    drain();
    EXPECT_EQ(sent(MenuFriendBooster::kSearchFriends), 0u);
    EXPECT_EQ(campaigntest::CampaignFixture::riseUp(club), "T58");

    friendWorld.setSearch([] {
        tr::searchFriends::Response reply;
        reply.__set_FoundPreFriends(users({kMe, 40}));
        return reply;
    }());
    // The blank in front is kept on purpose: the check for blanks decides whether to search but
    // does not change the text that is sent.
    type(" bob");
    club->onSearch(nullptr);
    drain();
    auto searches = world.requests<tr::searchFriends::Request>(MenuFriendBooster::kSearchFriends);
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].SearchKey, " bob");
    EXPECT_EQ(idsOf(club, "lstRCMFriends"), (std::vector<int>{40}));

    // No result: the held recommendations again, without asking for them.
    friendWorld.setSearch(tr::searchFriends::Response());
    club->onSearch(nullptr);
    drain();
    EXPECT_EQ(idsOf(club, "lstRCMFriends"), (std::vector<int>{30, 31}));
    tab("btnRCMFriends");
    // The one request dates from the first visit; neither the empty search nor the return to the
    // tab adds another.
    EXPECT_EQ(sent(MenuFriendBooster::kRecommendFriends), 1u);
}

// Once the request is sent and answered, user 31 leaves the list and can't be asked again from
// there, while user 30 stays.
TEST_F(MenuFriendBoosterTest, AFriendRequestRemovesTheUserFromTheRecommendations) {
    friendWorld.setRecommended([] {
        tr::recommendFriends::Response reply;
        reply.__set_RecommendFriendsList(users({30, 31}));
        return reply;
    }());
    openClub();
    tab("btnRCMFriends");
    club->onAdd(cellControl(club, "lstRCMFriends", 31, "btnAdd"));
    drain();
    auto asked = world.requests<tr::requestFriend::Request>(MenuFriendBooster::kRequestFriend);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].RequestFriendId, 31);
    EXPECT_EQ(idsOf(club, "lstRCMFriends"), (std::vector<int>{30}));
}

// The press on the button opens a question that names the friend. The request waits for the
// answer, and the row goes only after the delete succeeds.
TEST_F(MenuFriendBoosterTest, DeletingAFriendAsksFirstAndSendsOnlyOnYes) {
    answerFriends({5, 6}, {});
    openClub();
    tab("btnFriends");
    club->onDeleteFriend(cellControl(club, "glstFriends", 5, "btnDelete"));
    frames.step();
    EXPECT_EQ(dialogMessage(), "T235(user 5)");
    // Any answer but kDialogYes drops the deletion; 0 is such an answer, so the count of requests
    // stays at zero.
    ASSERT_TRUE(answerDialog(0));
    EXPECT_EQ(sent(MenuFriendBooster::kDeleteFriend), 0u);

    // The first question is closed, so the deletion must be started anew.
    club->onDeleteFriend(cellControl(club, "glstFriends", 5, "btnDelete"));
    frames.step();
    ASSERT_TRUE(answerDialog(MenuFriendBooster::kDialogYes));
    auto deleted = world.requests<tr::deleteFriend::Request>(MenuFriendBooster::kDeleteFriend);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].DeleteFriendId, 5);
    EXPECT_EQ(idsOf(club, "glstFriends"), (std::vector<int>{6}));
}

// These handlers are reached by name, the way the layout binds them, which also checks that the
// names are registered.
TEST_F(MenuFriendBoosterTest, TheBoosterTabAndTheSubTabsSendNothing) {
    openClub();
    drain();
    // Counted after the drain, so the requests of the opening are not mistaken for traffic of the
    // tabs.
    const size_t before = world.calls().size();
    engine::Node* box = club->getControlByName("btnHelpSlot");
    ASSERT_NE(box, nullptr);
    // The booster grid came with the opening; the tab only moves the marker.
    (club->*club->getMenuEventHandle("onHelpSlot"))(box);
    drain();
    EXPECT_FLOAT_EQ(choiceY(), box->getPositionY());
    EXPECT_EQ(world.calls().size(), before);
    // The friends page's own and guild sub-tabs and the fade-in's end change nothing.
    for (const char* name : {"onUserList", "onUnionList", "onFadeInEnd"}) {
        SCOPED_TRACE(name);
        // The handle is checked first, so that an unknown name ends the test here instead of being
        // taken for a handler that does nothing.
        ASSERT_NE(club->getMenuEventHandle(name), nullptr);
        club->callMenuEvent(name, club);
    }
    drain();
    EXPECT_EQ(world.calls().size(), before);
    EXPECT_EQ(top(), club);
    // The marker is still beside btnHelpSlot: the sub-tabs are not main tabs and must not move it.
    EXPECT_FLOAT_EQ(choiceY(), box->getPositionY());
}

// The profile takes its user from the current brief in the data, so the brief of the pressed row
// must be there by the time the screen opens.
TEST_F(MenuFriendBoosterTest, AFriendsProfileOpensWithTheListedBrief) {
    answerFriends({5}, {});
    openClub();
    tab("btnFriends");
    club->onFriendDetail(cellControl(club, "glstFriends", 5, "btnDetail"), 0);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuUserDetail>());
    EXPECT_EQ(data->getCurUserBrief().Id, 5);
    EXPECT_EQ(data->getCurUserBrief().Name, "user 5");
}

// The handler does not need its sender, so null will do.
TEST_F(MenuFriendBoosterTest, TheAddFriendButtonOpensThePopup) {
    openClub();
    club->onAddFriend(nullptr);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuAddFriend>());
}

// The refused call here is the deletion: result 3 keeps user 5 in the list and shows the message
// that came with it.
TEST_F(MenuFriendBoosterTest, ARefusedListLeavesTheOldRowsAndShowsTheMessage) {
    answerFriends({5}, {});
    openClub();
    tab("btnFriends");
    // The result is scripted before the question is answered, since the answer is what sends the
    // request.
    world.scriptResult(MenuFriendBooster::kDeleteFriend, 3, "not now");
    club->onDeleteFriend(cellControl(club, "glstFriends", 5, "btnDelete"));
    frames.step();
    ASSERT_TRUE(answerDialog(MenuFriendBooster::kDialogYes));
    EXPECT_EQ(idsOf(club, "glstFriends"), (std::vector<int>{5}));
    EXPECT_EQ(dialogMessage(), "not now");
}

}  // namespace
