// Another user's profile and the friends grid: the own profile without a
// call, another's line-up from the server, the guild part and the cards.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "getUserBriefPlayers_types.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "screens/modes/MenuStage.h"
#include "screens/social/MenuStoryFriends.h"
#include "screens/social/MenuUserDetail.h"
#include "tests/screens/modes/CampaignFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::labelOf;
using campaigntest::shown;
using ferv::MenuUserDetail;

// Checks the profile screen and the friends grid against a scripted server. A test stores a brief
// or passes a friend list, opens the screen over a fresh MenuStage and compares labels, cards and
// sizes with what the brief and the reply to call 900 contain. The reply comes some time after
// opening, so the answer is registered first and the test pumps until a label or a call count
// shows that it can go on.
ks::structUserBriefBase someone(int id, int guild) {
    ks::structUserBriefBase out;
    out.__set_Id(id);
    out.__set_Name("user " + std::to_string(id));
    out.__set_Level(12);
    out.__set_Fans(300);
    out.__set_SoftMoney(40);
    out.__set_GuildId(guild);
    out.__set_GuildName("the guild");
    out.__set_GuildFans(900);
    return out;
}

class MenuUserDetailTest : public campaigntest::CampaignFixture {
protected:
    // The screen's create takes no user, so the brief has to be in data before the screen is made.
    MenuUserDetail* open(const ks::structUserBriefBase& brief) {
        data->setCurUserBrief(brief);
        startFresh(ferv::MenuStage::create());
        frames.step();
        return push(MenuUserDetail::create());
    }
    void answerLineUp(std::map<int16_t, ks::structPlayerBrief> players) {
        // The map is captured by copy because the handler runs on later calls, when this
        // function's argument is gone.
        world.answer<tr::getUserBriefPlayers::Request, tr::getUserBriefPlayers::Response>(
            900, [players](const auto&, auto& reply, testserver::WorldState&) {
                reply.__set_TeamFormationId(1);
                reply.__set_PlayersBriefDict(players);
            });
    }
    // Zero means either no card layer or a layer without children, so a caller expecting zero
    // first has to know that the reply was handled.
    size_t cards(MenuUserDetail* screen) {
        engine::Node* layer = screen->getCardLayer();
        return layer != nullptr ? layer->getChildren().size() : 0;
    }
};

TEST_F(MenuUserDetailTest, TheOwnProfileNeedsNoCall) {
    data->getUserbase().__set_Name("me");
    data->getUserbase().__set_Level(7);
    // The brief has level 12 and a "user" name while the userbase has level 7 and "me", so the
    // labels show which of the two was read.
    MenuUserDetail* screen = open(someone(testserver::GameWorld::kUserId, 0));
    EXPECT_EQ(labelOf(screen, "userName"), "me");
    EXPECT_EQ(labelOf(screen, "level"), "LV.7");
    // Lets queued work finish, or a call still waiting to go out would be missed by the check
    // below.
    drain();
    EXPECT_TRUE(world.callsTo(MenuUserDetail::kGetUserBriefPlayers).empty());
}

TEST_F(MenuUserDetailTest, AnotherUserShowsTheRepliedLineUpAndGuild) {
    struct Row {
        int guild;
        bool guildShown;
    } rows[] = {{0, false}, {1, true}};
    ks::structPlayerBrief brief;
    brief.__set_UniqueID(55);
    brief.__set_Name("striker");
    // One brief at two positions has to give two cards, so a shared UniqueID does not merge them.
    answerLineUp({{10, brief}, {20, brief}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.guild);
        MenuUserDetail* screen = open(someone(2002, row.guild));
        ASSERT_TRUE(pumpUntil([&] { return labelOf(screen, "userName") == "user 2002"; }));
        EXPECT_EQ(labelOf(screen, "level"), "LV.12");
        EXPECT_EQ(shown(screen, "guildNode"), row.guildShown);
        if (row.guildShown) {
            EXPECT_EQ(labelOf(screen, "unionName"), "the guild");
        }
        EXPECT_EQ(cards(screen), 2u);
        // Opening again draws the same board, not a second one over it.
        screen->onOpened(nullptr);
        // The guild value doubles as the row's index: each row makes two calls, one on opening and
        // one from onOpened, and the world keeps counting across rows. That gives 2 * (0 + 1) = 2
        // after the first row and 2 * (1 + 1) = 4 after the second.
        ASSERT_TRUE(pumpUntil([&] { return world.callsTo(900).size() == 2u * (row.guild + 1); }));
        drain();
        frames.step();
        EXPECT_EQ(cards(screen), 2u);
    }
    const tr::getUserBriefPlayers::Request sent =
        world.requests<tr::getUserBriefPlayers::Request>(900)[0];
    EXPECT_EQ(sent.UserId, 2002);
    EXPECT_EQ(sent.BriefTeamType, tr::getUserBriefPlayers::BRIEF_TEAM_TYPE::BTT_CURRENT_TEAM);
}

TEST_F(MenuUserDetailTest, ANegativeAnswerLeavesTheProfileEmptyAndAPositiveOneShowsIt) {
    ks::structPlayerBrief brief;
    brief.__set_UniqueID(55);
    brief.__set_Name("striker");
    struct Case {
        int8_t result;
        size_t cards;
        const char* name;
    };
    // Both replies carry the same line-up and message, and only the result differs: with -3 the
    // card must not be drawn, with 2 it must.
    const Case cases[] = {{-3, 0, ""}, {2, 1, "user 2002"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        world.answer<tr::getUserBriefPlayers::Request, tr::getUserBriefPlayers::Response>(
            900, [c, brief](const auto&, auto& reply, testserver::WorldState&) {
                reply.__set_Result(c.result);
                reply.__set_Message("closed");
                reply.__set_TeamFormationId(1);
                reply.__set_PlayersBriefDict({{10, brief}});
            });
        // Calls of the earlier pass stay counted, so the wait compares with this number; waiting
        // for any call would end at once in the second pass.
        const size_t before = world.callsTo(900).size();
        MenuUserDetail* screen = open(someone(2002, 0));
        // Waits for the call and not for the name, which stays empty after a negative answer.
        ASSERT_TRUE(pumpUntil([&] { return world.callsTo(900).size() > before; }));
        drain();
        frames.step(2);
        EXPECT_EQ(cards(screen), c.cards);
        EXPECT_EQ(labelOf(screen, "userName"), c.name);
        if (c.result < 0) {
            EXPECT_TRUE(topIs<ferv::ConfirmDialog>() || topIs<ferv::MessageBox>());
        } else {
            EXPECT_EQ(top(), screen);
        }
    }
}

TEST_F(MenuUserDetailTest, AnEmptyLineUpShowsAnEmptyBoard) {
    answerLineUp({});
    MenuUserDetail* screen = open(someone(2002, 0));
    // The name appears with the reply; without this wait the zero below would also hold before any
    // answer.
    ASSERT_TRUE(pumpUntil([&] { return labelOf(screen, "userName") == "user 2002"; }));
    EXPECT_EQ(cards(screen), 0u);
}

TEST_F(MenuUserDetailTest, TheFriendsGridSizesItselfByTheCount) {
    // Columns follow the count up to three and the height up to three rows: 4 friends take 3
    // columns and 2 rows, while 10 would need 4 rows but get the height of 3.
    struct Row {
        int friends;
        int columns;
        float height;
    } rows[] = {{2, 2, 1.f}, {4, 3, 2.f}, {10, 3, 3.f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.friends);
        std::vector<ks::structUserBriefBase> list;
        for (int i = 0; i < row.friends; ++i) list.push_back(someone(3000 + i, 0));
        startFresh(ferv::MenuStage::create());
        frames.step();
        ferv::MenuStoryFriends::openFriends(list);
        frames.step();
        auto* grid = dynamic_cast<ferv::MenuStoryFriends*>(top());
        ASSERT_NE(grid, nullptr);
        auto* cells = grid->getControlByName<QuorvelLib::ZelkGrid>("grdFriends");
        const float w = grid->getControlByName("nodeSize")->getContentSize().width;
        const float h = grid->getControlByName("nodeSize")->getContentSize().height;
        EXPECT_EQ(cells->getColsCount(), row.columns);
        EXPECT_FLOAT_EQ(cells->getContentSize().width, row.columns * w);
        EXPECT_FLOAT_EQ(cells->getContentSize().height, row.height * h);
        // All friends stay in the container even when the height is capped, and the assert guards
        // the index 1 used next.
        ASSERT_EQ(cells->getItemContainer()->getItemDatas().size(),
                  static_cast<size_t>(row.friends));
        QuorvelLib::VariantPtr name =
            cells->getItemContainer()->getItemDatas()[1]->getValue("name.String");
        EXPECT_EQ(std::string(name->getStringValue()), "user 3001");
    }
}

TEST_F(MenuUserDetailTest, PickingAFriendAndComingBackLeavesTheGridAsItWas) {
    answerLineUp({});
    std::vector<ks::structUserBriefBase> list;
    for (int i = 0; i < 4; ++i) list.push_back(someone(3000 + i, 0));
    startFresh(ferv::MenuStage::create());
    frames.step();
    ferv::MenuStoryFriends::openFriends(list);
    frames.step();
    auto* grid = dynamic_cast<ferv::MenuStoryFriends*>(top());
    ASSERT_NE(grid, nullptr);
    auto* cells = grid->getControlByName<QuorvelLib::ZelkGrid>("grdFriends");
    // A copy, so that the comparison after coming back is not made against the grid's current
    // size.
    const engine::Size size = cells->getContentSize();
    const std::vector<QuorvelLib::ZelkItemDataPtr> before =
        cells->getItemContainer()->getItemDatas();
    ASSERT_EQ(before.size(), 4u);
    QuorvelLib::ZelkItem* picked = before[2]->getLinkItem();
    ASSERT_NE(picked, nullptr);
    engine::Node* button = picked->getControlByName("btnSelect");
    ASSERT_NE(button, nullptr);
    // The handler gets the button and not the friend, so the brief stored afterwards shows whether
    // it found the right row: index 2 is 3002.
    grid->onSelect(button, 0);
    frames.step();
    auto* profile = dynamic_cast<MenuUserDetail*>(top());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(data->getCurUserBrief().Id, 3002);
    ASSERT_TRUE(pumpUntil([&] { return labelOf(profile, "userName") == "user 3002"; }));
    profile->onBack(nullptr);
    frames.step(2);
    ASSERT_EQ(top(), grid);
    EXPECT_EQ(cells->getColsCount(), 3);
    EXPECT_FLOAT_EQ(cells->getContentSize().width, size.width);
    EXPECT_FLOAT_EQ(cells->getContentSize().height, size.height);
    const std::vector<QuorvelLib::ZelkItemDataPtr>& after =
        cells->getItemContainer()->getItemDatas();
    ASSERT_EQ(after.size(), 4u);
    for (size_t i = 0; i < after.size(); ++i) {
        // Row ids count from 0 in list order, so a row added twice or moved would show here or in
        // the size check above.
        EXPECT_EQ(after[i]->getGUID(), static_cast<int>(i));
        EXPECT_EQ(std::string(after[i]->getValue("name.String")->getStringValue()),
                  "user " + std::to_string(3000 + i));
    }
}

}  // namespace
