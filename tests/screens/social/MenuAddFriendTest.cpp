// The add-friend popup against the game world: search by the return key or
// the button, the result list without the user himself, and friend requests.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvel/controls/ZelkTextEditBox.h"
#include "requestFriend_types.h"
#include "screens/social/MenuAddFriend.h"
#include "searchFriends_types.h"
#include "tests/screens/social/FriendsFixture.h"

namespace {

using namespace friendstest;
using ferv::MenuAddFriend;

// Every test here opens the popup through open(), which keeps the pointer that box() and the
// checks use. box() follows that pointer without a null check, so open() has to run first.
class MenuAddFriendTest : public FriendsFixture {
protected:
    MenuAddFriend* open() {
        popup = push(MenuAddFriend::create());
        return popup;
    }
    // The reply goes into the world before the search is sent. Its ids may include the user's own,
    // because filtering the list is the popup's work.
    void answerSearch(const std::vector<int32_t>& ids) {
        tr::searchFriends::Response reply;
        reply.__set_FoundPreFriends(users(ids));
        friendWorld.setSearch(reply);
    }
    engine::TextInputBox* box() {
        return popup->getControlByName<QuorvelLib::ZelkTextEditBox>("edtSearch")->getTextBox();
    }
    MenuAddFriend* popup = nullptr;
};

TEST_F(MenuAddFriendTest, TheReturnKeyOnABlankBoxShowsTheHintAndSendsNothing) {
    open();
    box()->setText("  ");
    box()->beginEditing();
    box()->pressReturn();
    drain();
    EXPECT_EQ(campaigntest::CampaignFixture::riseUp(popup), "T58");
    EXPECT_EQ(sent(MenuAddFriend::kSearchFriends), 0u);
}

TEST_F(MenuAddFriendTest, TheReturnKeySearchesTheTextAsTyped) {
    answerSearch({40, 41});
    open();
    // The spaces around 40 must reach the request unchanged: a box of blanks alone is refused, but
    // real text is not trimmed.
    box()->setText(" 40 ");
    box()->beginEditing();
    box()->pressReturn();
    drain();
    auto searches = world.requests<tr::searchFriends::Request>(MenuAddFriend::kSearchFriends);
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].SearchKey, " 40 ");
    EXPECT_EQ(idsOf(popup, "lstFriends"), (std::vector<int>{40, 41}));
    const auto row = rowWithId(popup, "lstFriends", 40);
    // User 40 has level 41 and 400 fans, so a row that put the id or the wrong field into a column
    // would fail.
    EXPECT_EQ(valueOf(row, "level.String"), "Lv.41");
    EXPECT_EQ(valueOf(row, "fans.String"), "400");
    // Rows here carry no avatar.
    EXPECT_EQ(valueOf(row, "avatar:avatar.Url"), "<none>");
    EXPECT_FALSE(shown(popup, "noresult"));
}

TEST_F(MenuAddFriendTest, OnlyTheUserHimselfFoundShowsNoResult) {
    // The reply is not empty, but its single user is dropped from the list. The no-result text
    // must therefore follow the filtered list and not the raw reply.
    answerSearch({kMe});
    open();
    box()->setText("Tester");
    popup->onSearch(nullptr);
    drain();
    EXPECT_TRUE(idsOf(popup, "lstFriends").empty());
    EXPECT_TRUE(shown(popup, "noresult"));
}

TEST_F(MenuAddFriendTest, ARequestRemovesTheRowUntilTheNextSearch) {
    answerSearch({40, 41});
    open();
    box()->setText("4");
    popup->onSearch(nullptr);
    drain();
    popup->onAdd(cellControl(popup, "lstFriends", 41, "btnAdd"));
    drain();
    auto asked = world.requests<tr::requestFriend::Request>(MenuAddFriend::kRequestFriend);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].RequestFriendId, 41);
    EXPECT_EQ(idsOf(popup, "lstFriends"), (std::vector<int>{40}));
    // The world gives the same reply again, so 41 comes back. The request took the row out of the
    // shown list only, and a new search rebuilds that list in full.
    popup->onSearch(nullptr);
    drain();
    EXPECT_EQ(idsOf(popup, "lstFriends"), (std::vector<int>{40, 41}));
}

TEST_F(MenuAddFriendTest, CloseLeavesTheClub) {
    openClub();
    club->onAddFriend(nullptr);
    // The pushed popup is looked up only after a frame has run, and the cast confirms that it is
    // the expected screen.
    frames.step();
    auto* added = dynamic_cast<MenuAddFriend*>(top());
    ASSERT_NE(added, nullptr);
    added->onClose(nullptr, 0);
    frames.step(2);
    EXPECT_EQ(top(), club);
}

}  // namespace
