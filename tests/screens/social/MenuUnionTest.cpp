// The guild screen against the game world: its tabs, the guild search and
// the recommended list, the own guild's members with their popup and the
// answers that change the list, and the creation and update form.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "confirmJoinGuild_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "createGuild_types.h"
#include "engine/TimelineManager.h"
#include "getChampionships_types.h"
#include "getGuildList_types.h"
#include "promoteGuildManager_types.h"
#include "quitGuild_types.h"
#include "quorvel/base/AnimationPlayer.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/util/Variant.h"
#include "screens/modes/MenuStage.h"
#include "screens/social/MenuUnion.h"
#include "screens/social/MenuUnionFormation.h"
#include "screens/social/MenuUnionIconSet.h"
#include "screens/social/MenuUnionMembers.h"
#include "screens/social/MenuUserDetail.h"
#include "tests/screens/modes/CampaignFixture.h"
#include "updateGuildBase_types.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::labelOf;
using campaigntest::shown;
using ferv::MenuUnion;

constexpr int32_t kMe = testserver::GameWorld::kUserId;

// A guild of entries given as (user id, role, confirmed) in list order.
struct Entry {
    int32_t user;
    int role;
    bool confirmed;
};

ks::structGuildDetail guildOf(const std::vector<Entry>& entries) {
    ks::structGuildDetail guild;
    guild.GuildBase.__set_Id(77);
    guild.GuildBase.__set_Name("the guild");
    guild.GuildBase.__set_CurMembers(static_cast<int8_t>(entries.size()));
    for (const Entry& entry : entries) {
        ks::structGuildMember member;
        member.__set_MemberId(entry.user + 5000);
        member.GuildUserBase.__set_Id(entry.user);
        member.GuildUserBase.__set_Name("user " + std::to_string(entry.user));
        member.GuildUserBase.__set_Fans(entry.user);
        member.__set_Role(static_cast<ks::GUILD_ROLE::type>(entry.role));
        member.__set_Confirmed(entry.confirmed ? 1 : 0);
        guild.GuildMembers.push_back(member);
    }
    return guild;
}

ks::structGuildBase listedGuild(int id, int minFans, int mode) {
    ks::structGuildBase guild;
    guild.__set_Id(id);
    guild.__set_Name("guild " + std::to_string(id));
    guild.__set_MinFans(minFans);
    guild.__set_ConfirmMethod(static_cast<int8_t>(mode));
    guild.__set_Symbol(900);
    return guild;
}

QuorvelLib::ZelkItemContainer* rowsOf(QuorvelLib::NodeContainer* content, const char* grid) {
    auto* list =
        content != nullptr ? content->getControlByName<QuorvelLib::ZelkGrid>(grid) : nullptr;
    return list != nullptr ? list->getItemContainer() : nullptr;
}

std::string stringOf(const QuorvelLib::ZelkItemDataPtr& row, const char* key) {
    QuorvelLib::VariantPtr value = row != nullptr ? row->getValue(key) : nullptr;
    return value != nullptr ? value->getStringValue() : "<none>";
}

std::string timelineOf(QuorvelLib::AnimationPlayer* player) {
    if (player == nullptr || player->getAnimationManager() == nullptr) return "<none>";
    return player->getAnimationManager()->getRunningSequenceName();
}

std::vector<int> idsOf(QuorvelLib::ZelkItemContainer* rows) {
    std::vector<int> out;
    if (rows == nullptr) return out;
    for (const auto& row : rows->getItemDatas())
        if (row->getState() != QuorvelLib::ITEM_STATE_DELETING &&
            row->getState() != QuorvelLib::ITEM_STATE_DELETED)
            out.push_back(row->getGUID());
    return out;
}

class MenuUnionTest : public campaigntest::CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        data->setIsInGuild(false);
        data->setMyGuild(ks::structGuildDetail());
        ferv::SymbolSystem symbols;
        ferv::Symbol symbol;
        symbol.__set_Name("lion");
        symbols.Symbols[100] = symbol;
        data->setSymbolSystem(symbols);
        answerList({});
        world.answer<tr::quitGuild::Request, tr::quitGuild::Response>(
            805, [](const auto&, auto& reply, testserver::WorldState&) {
                reply.GuildBase.__set_CurMembers(4);
                reply.GuildBase.__set_MaxMembers(30);
                reply.GuildBase.__set_Fans(1234);
            });
        world.answer<tr::confirmJoinGuild::Request, tr::confirmJoinGuild::Response>(
            806, [](const auto&, auto& reply, testserver::WorldState&) {
                reply.GuildBase.__set_Id(77);
                reply.GuildBase.__set_CurMembers(9);
            });
        world.answer<tr::promoteGuildManager::Request, tr::promoteGuildManager::Response>(
            807, [](const auto&, auto&, testserver::WorldState&) {});
    }
    void TearDown() override {
        CampaignFixture::TearDown();
        data->setMyGuild(ks::structGuildDetail());
        data->setSymbolSystem(ferv::SymbolSystem());
    }

    void answerList(std::map<int32_t, ks::structGuildBase> guilds) {
        world.answer<tr::getGuildList::Request, tr::getGuildList::Response>(
            801, [guilds](const auto&, auto& reply, testserver::WorldState&) {
                reply.__set_GuildsDic(guilds);
            });
    }
    MenuUnion* open() {
        MenuUnion* screen = startFresh(MenuUnion::create());
        frames.step();
        return screen;
    }
    MenuUnion* openInGuild(const std::vector<Entry>& entries) {
        data->setIsInGuild(true);
        data->setMyGuild(guildOf(entries));
        return showRows(open());
    }
    // Cells are bound within the grid's show range, as when the user looks.
    MenuUnion* showRows(MenuUnion* screen) {
        if (auto* grid =
                screen->getTabContent()->getControlByName<QuorvelLib::ZelkGrid>("memberGrid"))
            grid->setShowRange(2000.f);
        frames.step(30);
        return screen;
    }
    void type(MenuUnion* screen, const char* box, const std::string& text) {
        auto* edit = screen->getTabContent()->getControlByName<QuorvelLib::ZelkTextEditBox>(box);
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
    }
    void tab(MenuUnion* screen, const char* name) {
        engine::Node* box = screen->getControlByName(name);
        ASSERT_NE(box, nullptr);
        screen->onTab(box);
    }
    // A control of the bound cell of the member row with that id.
    engine::Node* cellControl(MenuUnion* screen, int rowId, const char* control) {
        QuorvelLib::ZelkItemContainer* rows = rowsOf(screen->getTabContent(), "memberGrid");
        if (rows == nullptr) return nullptr;
        for (const auto& row : rows->getItemDatas()) {
            if (row->getGUID() != rowId || row->getLinkItem() == nullptr) continue;
            return row->getLinkItem()->getControlByName(control);
        }
        return nullptr;
    }
    std::string topMessage() {
        auto* box = dynamic_cast<ferv::MessageBox*>(top());
        return box != nullptr ? labelOf(box, "msg") : "<no box>";
    }
};

// ---- Tabs and search ----------------------------------------------------------------

TEST_F(MenuUnionTest, WithoutAGuildTheSearchTabOpensUnderTheCentredRoot) {
    MenuUnion* screen = open();
    EXPECT_EQ(screen->getCurrentTab(), MenuUnion::kSearchTab);
    ASSERT_NE(screen->getTabContent(), nullptr);
    EXPECT_EQ(screen->getTabContent()->getParent(), screen->getControlByName("rootNode"));
    EXPECT_FALSE(shown(screen->getTabContent(), "searchFaild"));
    auto* search = screen->getControlByName<QuorvelLib::ZelkCheckBox>("tabSearch");
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->getChecked());
    EXPECT_EQ(timelineOf(screen), "searchUnion");
}

TEST_F(MenuUnionTest, ASearchSendsTheTextAsTypedAndNothingForSpaces) {
    MenuUnion* screen = open();
    type(screen, "edtSearch", "  ");
    screen->onSearch(nullptr);
    drain();
    EXPECT_TRUE(world.callsTo(MenuUnion::kGetGuildList).empty());

    type(screen, "edtSearch", " ab ");
    screen->onSearch(nullptr);
    drain();
    auto sent = world.requests<tr::getGuildList::Request>(MenuUnion::kGetGuildList);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].SearchString, " ab ");
    EXPECT_EQ(sent[0].GuildListType, tr::getGuildList::GUILD_LIST_TYPE::GLT_SEARCH);
    EXPECT_EQ(sent[0].UserId, kMe);
    // No guild found.
    EXPECT_TRUE(shown(screen->getTabContent(), "searchFaild"));
}

TEST_F(MenuUnionTest, GuildRowsPlaceTheStateByMinimumFans) {
    answerList({{7, listedGuild(7, 5, 1)}, {3, listedGuild(3, 0, 9)}});
    MenuUnion* screen = open();
    tab(screen, "tabList");
    drain();
    auto sent = world.requests<tr::getGuildList::Request>(MenuUnion::kGetGuildList);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].GuildListType, tr::getGuildList::GUILD_LIST_TYPE::GLT_RECOMMEND);
    QuorvelLib::ZelkItemContainer* rows = rowsOf(screen->getTabContent(), "uionGrid");
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(idsOf(rows), (std::vector<int>{3, 7}));
    struct Case {
        int index;
        float y;
        bool fansShown;
        const char* state;
    } cases[] = {{0, 87.0f, false, ""}, {1, 104.0f, true, "T472"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const auto& row = rows->getItemDatas()[static_cast<size_t>(c.index)];
        EXPECT_FLOAT_EQ(row->getValue("state.PositionY")->getFloatValue(), c.y);
        EXPECT_EQ(row->getValue("minFansNode.Visible")->getBoolValue(), c.fansShown);
        EXPECT_EQ(stringOf(row, "state.String"), c.state);
        // The emblem is missing from the catalogue: the row still comes.
        EXPECT_NE(row->getValue("emblem:emblem.Url"), nullptr);
    }
    EXPECT_EQ(data->getSymbolSystem().Symbols.size(), 1u);
}

TEST_F(MenuUnionTest, ALateListReplyForALeftTabChangesNothing) {
    answerList({{7, listedGuild(7, 0, 0)}});
    MenuUnion* screen = open();
    tab(screen, "tabList");
    tab(screen, "tabSearch");
    drain();
    ASSERT_EQ(world.callsTo(MenuUnion::kGetGuildList).size(), 1u);
    EXPECT_EQ(screen->getCurrentTab(), MenuUnion::kSearchTab);
    EXPECT_TRUE(idsOf(rowsOf(screen->getTabContent(), "uionGrid")).empty());
    EXPECT_FALSE(shown(screen->getTabContent(), "searchFaild"));
    EXPECT_TRUE(screen->getListedGuilds().empty());
}

TEST_F(MenuUnionTest, AGuildRowOpensItsPageAndTheSelectedGuildOpensAgain) {
    answerList({{7, listedGuild(7, 0, 0)}, {3, listedGuild(3, 0, 0)}});
    MenuUnion* screen = open();
    tab(screen, "tabList");
    drain();
    auto* grid = screen->getTabContent()->getControlByName<QuorvelLib::ZelkGrid>("uionGrid");
    ASSERT_NE(grid, nullptr);
    grid->setShowRange(2000.f);
    frames.step(30);
    const auto onRow = screen->getControlEventHandle("onUnionDetail");
    ASSERT_NE(onRow, nullptr);
    // A press from outside any row opens nothing.
    (screen->*onRow)(screen->getTabContent(), 0);
    frames.step();
    EXPECT_EQ(top(), screen);
    engine::Node* button = nullptr;
    for (const auto& row : rowsOf(screen->getTabContent(), "uionGrid")->getItemDatas())
        if (row->getGUID() == 7 && row->getLinkItem() != nullptr)
            button = row->getLinkItem()->getControlByName("btnDetail");
    ASSERT_NE(button, nullptr);
    (screen->*onRow)(button, 0);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuUnionMembers>());
    EXPECT_EQ(data->getCurGuildId(), 7);
    drain();
    QuorvelLib::Director::popScene();
    frames.step(2);
    ASSERT_EQ(top(), screen);

    data->setCurGuildId(0);
    screen->callMenuEvent("onUnionMember", screen);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuUnionMembers>());
    EXPECT_EQ(data->getCurGuildId(), 7);
    drain();
}

TEST_F(MenuUnionTest, ARefusedSearchShowsTheMessageAndLeavesTheGridCleared) {
    answerList({{7, listedGuild(7, 0, 0)}});
    MenuUnion* screen = open();
    world.scriptResult(MenuUnion::kGetGuildList, 3, "try later");
    type(screen, "edtSearch", "ab");
    screen->onSearch(nullptr);
    drain();
    frames.step();
    EXPECT_EQ(topMessage(), "try later");
    EXPECT_TRUE(idsOf(rowsOf(screen->getTabContent(), "uionGrid")).empty());
    EXPECT_FALSE(shown(screen->getTabContent(), "searchFaild"));
    EXPECT_TRUE(screen->getListedGuilds().empty());
}

TEST_F(MenuUnionTest, InAGuildTabsAreIgnoredAndApplicantsCountedForManagers) {
    struct Case {
        int role;
        int pending;
    } cases[] = {{0, 0}, {1, 2}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        MenuUnion* screen =
            openInGuild({{11, 0, false}, {12, 0, false}, {kMe, c.role, true}, {13, 0, false}});
        EXPECT_EQ(screen->getCurrentTab(), MenuUnion::kMyUnionTab);
        EXPECT_EQ(screen->getPendingApplicants(), c.pending);
        EXPECT_EQ(screen->getTabContent()->getParent(), screen->getControlByName("rootNodeSingle"));
        EXPECT_EQ(shown(screen->getTabContent(), "btnManage"), c.role != 0);
        QuorvelLib::Actor* before = screen->getTabContent();
        tab(screen, "tabList");
        EXPECT_EQ(screen->getTabContent(), before);
    }
    drain();
    EXPECT_TRUE(world.callsTo(MenuUnion::kGetGuildList).empty());
}

TEST_F(MenuUnionTest, TheDescriptionShowsThroughItsLabel) {
    MenuUnion* screen = open();
    tab(screen, "tabCreate");
    type(screen, "edtDesc", "hello");
    frames.step();
    EXPECT_EQ(labelOf(screen->getTabContent(), "lblDesc"), "hello");
    auto* box = screen->getTabContent()->getControlByName<QuorvelLib::ZelkTextEditBox>("edtDesc");
    ASSERT_NE(box->getTextBox(), nullptr);
    EXPECT_EQ(box->getTextBox()->getDisplayedText(), "");
}

}  // namespace

// ---- The own guild's members -------------------------------------------------------------

namespace {

class MenuUnionMembersTest : public MenuUnionTest {
protected:
    void press(MenuUnion* screen, int rowId, const char* control,
               void (MenuUnion::*handler)(engine::Ref*)) {
        engine::Node* sender = cellControl(screen, rowId, control);
        ASSERT_NE(sender, nullptr) << rowId;
        (screen->*handler)(sender);
    }
    void tap(MenuUnion* screen, int rowId) {
        engine::Node* sender = cellControl(screen, rowId, "btnDetail");
        ASSERT_NE(sender, nullptr) << rowId;
        screen->onDetail(sender, 0);
    }
    ks::structGuildMember* member(int32_t user) {
        for (auto& entry : data->getMyGuild().GuildMembers)
            if (entry.GuildUserBase.Id == user) return &entry;
        return nullptr;
    }
};

TEST_F(MenuUnionMembersTest, ATapOpensThePopupOnlyOnLowerRoles) {
    struct Case {
        int own;
        int theirs;
        const char* popup;  // null: the profile opens
    } cases[] = {{2, 1, "unionOwner2"}, {2, 0, "unionOwner1"}, {1, 0, "manager"}, {2, 2, nullptr},
                 {1, 1, nullptr},       {1, 2, nullptr},       {0, 0, nullptr},   {0, 2, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.own) + " on " + std::to_string(c.theirs));
        MenuUnion* screen = openInGuild({{kMe, c.own, true}, {21, c.theirs, true}});
        tap(screen, 21);
        frames.step();
        if (c.popup != nullptr) {
            EXPECT_EQ(screen->getMemberPopup()->getParent(), screen);
            EXPECT_EQ(timelineOf(screen->getMemberPopup()), c.popup);
            EXPECT_FLOAT_EQ(screen->getMemberPopup()->getControlByName("menu")->getPositionX(),
                            MenuUnion::kPopupMenuX);
            screen->onHide(nullptr, 0);
            EXPECT_EQ(screen->getMemberPopup()->getParent(), nullptr);
        } else {
            frames.step();
            EXPECT_TRUE(topIs<ferv::MenuUserDetail>());
            EXPECT_EQ(data->getCurUserBrief().Id, 21);
        }
    }
}

TEST_F(MenuUnionMembersTest, ApplicantsAndTitlesFollowTheRole) {
    struct Case {
        std::vector<Entry> entries;
        std::vector<int> rows;
    } cases[] = {
        {{{11, 0, false}, {kMe, 0, true}, {21, 0, true}}, {kMe, 21}},
        {{{11, 0, false}, {kMe, 1, true}, {21, 0, true}},
         {MenuUnion::kApplicantsTitleId, 11, MenuUnion::kMembersTitleId, kMe, 21}},
        {{{kMe, 2, true}, {21, 0, true}}, {kMe, 21}},
    };
    for (const Case& c : cases) {
        MenuUnion* screen = openInGuild(c.entries);
        EXPECT_EQ(idsOf(rowsOf(screen->getTabContent(), "memberGrid")), c.rows);
    }
}

TEST_F(MenuUnionMembersTest, RowsActOnTheirOwnApplicantAfterADeletion) {
    MenuUnion* screen =
        openInGuild({{11, 0, false}, {12, 0, false}, {13, 0, false}, {kMe, 2, true}});
    press(screen, 11, "btnReject", &MenuUnion::onReject);
    drain();
    EXPECT_EQ(member(11), nullptr);
    press(screen, 13, "btnAgree", &MenuUnion::onAgree);
    drain();
    auto sent = world.requests<tr::confirmJoinGuild::Request>(MenuUnion::kConfirmJoinGuild);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].UserIdConfirm, 11);
    EXPECT_EQ(sent[0].ConfirmResult, tr::confirmJoinGuild::CONFIRM_RESULT::REJECT);
    EXPECT_EQ(sent[1].UserIdConfirm, 13);
    EXPECT_EQ(sent[1].ConfirmResult, tr::confirmJoinGuild::CONFIRM_RESULT::ACCEPT);
    EXPECT_EQ(sent[1].GuildId, 77);
    ASSERT_NE(member(13), nullptr);
    EXPECT_EQ(member(13)->Confirmed, 1);
    ASSERT_NE(member(12), nullptr);
    EXPECT_EQ(member(12)->Confirmed, 0);
    EXPECT_EQ(data->getMyGuild().GuildBase.CurMembers, 9);
    EXPECT_EQ(screen->getPendingApplicants(), 1);
}

TEST_F(MenuUnionMembersTest, RefusingTheLastApplicantDropsBothTitles) {
    MenuUnion* screen = openInGuild({{11, 0, false}, {kMe, 1, true}, {21, 0, true}});
    press(screen, 11, "btnReject", &MenuUnion::onReject);
    drain();
    frames.step(30);
    EXPECT_EQ(idsOf(rowsOf(screen->getTabContent(), "memberGrid")), (std::vector<int>{kMe, 21}));
}

TEST_F(MenuUnionMembersTest, ARemovedMemberLeavesTheGuildTeam) {
    ks::structGuildDetail guild = guildOf({{kMe, 2, true}, {21, 0, true}, {22, 0, true}});
    ks::Player theirs;
    theirs.__set_UserId(21);
    ks::Player mine;
    mine.__set_UserId(kMe);
    guild.GuildTeam.Players = {{500, theirs}, {501, mine}};
    guild.GuildTeam.__set_CurrentFormationId(1);
    guild.GuildTeam.Formations[1].TeamPositions.position2players = {{1, 500}, {2, 501}};
    data->setIsInGuild(true);
    data->setMyGuild(guild);
    MenuUnion* screen = showRows(open());
    tap(screen, 21);
    screen->onDeleteUser(nullptr);
    drain();
    auto sent = world.requests<tr::quitGuild::Request>(MenuUnion::kQuitGuild);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].UserIdQuit, 21);
    const ks::Userteam& team = data->getMyGuild().GuildTeam;
    EXPECT_EQ(team.Players.count(500), 0u);
    EXPECT_EQ(team.Players.count(501), 1u);
    const auto& places = team.Formations.at(1).TeamPositions.position2players;
    EXPECT_EQ(places.at(1), -1);
    EXPECT_EQ(places.at(2), 501);
    EXPECT_EQ(member(21), nullptr);
    EXPECT_EQ(labelOf(screen->getTabContent(), "unionMember"), "4/30");
    EXPECT_EQ(labelOf(screen->getTabContent(), "unionFans"), "1234");
    // The stored base stays.
    EXPECT_EQ(data->getMyGuild().GuildBase.CurMembers, 3);
    frames.step(30);
    EXPECT_EQ(idsOf(rowsOf(screen->getTabContent(), "memberGrid")), (std::vector<int>{kMe, 22}));
    EXPECT_EQ(screen->getMemberPopup()->getParent(), nullptr);
}

TEST_F(MenuUnionMembersTest, LeavingIsSentAtOnceAndARefusalKeepsTheGuild) {
    MenuUnion* screen = openInGuild({{kMe, 0, true}, {21, 2, true}});
    world.scriptResult(MenuUnion::kQuitGuild, 4, "owners stay");
    screen->onQuit(nullptr);
    drain();
    frames.step();
    EXPECT_EQ(topMessage(), "owners stay");
    EXPECT_TRUE(data->getIsInGuild());
    QuorvelLib::Director::popScene();
    frames.step(2);
    screen->onQuit(nullptr);
    drain();
    auto sent = world.requests<tr::quitGuild::Request>(MenuUnion::kQuitGuild);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].UserIdQuit, kMe);
    EXPECT_FALSE(data->getIsInGuild());
    EXPECT_EQ(screen->getCurrentTab(), MenuUnion::kSearchTab);
}

TEST_F(MenuUnionMembersTest, PromotingTogglesByTheStoredRole) {
    struct Case {
        int before;
        int after;
        bool shownAfter;
    } cases[] = {{1, 0, false}, {0, 1, true}, {2, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // The popup opens on a lower role; the role read is the one stored at the reply.
        MenuUnion* screen = openInGuild({{kMe, 2, true}, {21, std::min(c.before, 1), true}});
        tap(screen, 21);
        member(21)->__set_Role(static_cast<ks::GUILD_ROLE::type>(c.before));
        screen->onSetManager(nullptr);
        drain();
        ASSERT_NE(member(21), nullptr);
        EXPECT_EQ(static_cast<int>(member(21)->Role), c.after);
        engine::Node* role = cellControl(screen, 21, "role");
        ASSERT_NE(role, nullptr);
        EXPECT_EQ(role->isVisible(), c.shownAfter);
        EXPECT_EQ(screen->getSelectedMember(), -1);
        frames.step(2);
    }
    auto sent = world.requests<tr::promoteGuildManager::Request>(MenuUnion::kPromoteGuildManager);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].UserIdPromote, 21);
    EXPECT_EQ(sent[0].PromoteResult, tr::promoteGuildManager::PROMOTE_RESULT::UPGRADE);
}

TEST_F(MenuUnionMembersTest, ThePopupOpensTheProfileAndDemotesAManager) {
    MenuUnion* screen = openInGuild({{kMe, 2, true}, {21, 1, true}});
    tap(screen, 21);
    frames.step();
    ASSERT_EQ(screen->getMemberPopup()->getParent(), screen);
    screen->callMenuEvent("onUserDetail", screen);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuUserDetail>());
    EXPECT_EQ(data->getCurUserBrief().Id, 21);
    EXPECT_EQ(screen->getMemberPopup()->getParent(), nullptr);
    drain();
    QuorvelLib::Director::popScene();
    frames.step(2);
    ASSERT_EQ(top(), screen);

    tap(screen, 21);
    frames.step();
    screen->callMenuEvent("onRemoveManager", screen);
    drain();
    auto sent = world.requests<tr::promoteGuildManager::Request>(MenuUnion::kPromoteGuildManager);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].UserIdPromote, 21);
    EXPECT_EQ(sent[0].GuildId, 77);
    EXPECT_EQ(sent[0].PromoteResult, tr::promoteGuildManager::PROMOTE_RESULT::DEGRADE);
    ASSERT_NE(member(21), nullptr);
    EXPECT_EQ(static_cast<int>(member(21)->Role), 0);
    // The popup goes a moment later.
    frames.step(12);
    EXPECT_EQ(screen->getMemberPopup()->getParent(), nullptr);
}

TEST_F(MenuUnionMembersTest, TheLineUpAndTheEmblemPickerOpenOverThePageAndTheFormCancels) {
    MenuUnion* screen = openInGuild({{kMe, 2, true}});
    screen->callMenuEvent("onFormation", screen);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuUnionFormation>());
    QuorvelLib::Director::popScene();
    frames.step(2);
    ASSERT_EQ(top(), screen);

    // The form shows in the page's place; the current tab stays the page.
    screen->callMenuEvent("onManage", screen);
    EXPECT_NE(screen->getTabContent()->getControlByName("edtName"), nullptr);
    screen->callMenuEvent("onIcon", screen);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuUnionIconSet>());
    drain();
    QuorvelLib::Director::popScene();
    frames.step(2);
    drain();
    ASSERT_EQ(top(), screen);
    EXPECT_NE(screen->getTabContent()->getControlByName("edtName"), nullptr);

    const auto calls = world.calls();
    screen->callMenuEvent("onCancel", screen);
    drain();
    EXPECT_EQ(screen->getCurrentTab(), MenuUnion::kMyUnionTab);
    EXPECT_EQ(screen->getTabContent()->getControlByName("edtName"), nullptr);
    const auto after = world.calls();
    // The page's emblem picture may be fetched again; no call is sent.
    for (size_t i = calls.size(); i < after.size(); ++i)
        EXPECT_EQ(after[i].serviceId, 0) << after[i].path;
    showRows(screen);
    EXPECT_EQ(idsOf(rowsOf(screen->getTabContent(), "memberGrid")), (std::vector<int>{kMe}));
}

TEST_F(MenuUnionMembersTest, RefusedAnswersShowTheMessageAndChangeNothing) {
    struct Case {
        const char* name;
        int service;
        std::function<void(MenuUnion*)> act;
    };
    const Case cases[] = {
        {"accepting an applicant", MenuUnion::kConfirmJoinGuild,
         [this](MenuUnion* screen) { press(screen, 11, "btnAgree", &MenuUnion::onAgree); }},
        {"promoting a member", MenuUnion::kPromoteGuildManager,
         [this](MenuUnion* screen) {
             tap(screen, 21);
             screen->onSetManager(nullptr);
         }},
        {"removing a member", MenuUnion::kQuitGuild,
         [this](MenuUnion* screen) {
             tap(screen, 21);
             screen->onDeleteUser(nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuUnion* screen = openInGuild({{11, 0, false}, {kMe, 2, true}, {21, 0, true}});
        const std::vector<int> rows = idsOf(rowsOf(screen->getTabContent(), "memberGrid"));
        const size_t sent = world.callsTo(c.service).size();
        world.scriptResult(c.service, 3, "not now");
        c.act(screen);
        drain();
        frames.step();
        EXPECT_EQ(world.callsTo(c.service).size(), sent + 1);
        EXPECT_EQ(topMessage(), "not now");
        ASSERT_NE(member(11), nullptr);
        EXPECT_EQ(member(11)->Confirmed, 0);
        ASSERT_NE(member(21), nullptr);
        EXPECT_EQ(static_cast<int>(member(21)->Role), 0);
        EXPECT_EQ(data->getMyGuild().GuildBase.CurMembers, 3);
        EXPECT_EQ(screen->getPendingApplicants(), 1);
        frames.step(30);
        EXPECT_EQ(idsOf(rowsOf(screen->getTabContent(), "memberGrid")), rows);
        QuorvelLib::Director::popScene();
        frames.step(2);
    }
}

TEST_F(MenuUnionMembersTest, TheCupVoteAsksForTheGuildCups) {
    MenuUnion* screen = openInGuild({{kMe, 0, true}});
    screen->onVote(nullptr);
    drain();
    auto sent = world.requests<tr::getChampionships::Request>(ferv::MenuCommon::kGetChampionships);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].GuildId, 77);
    EXPECT_EQ(sent[0].getType, ks::Chshp_Type::CHSHPTYPE_GUILD);
}

// ---- The form ----------------------------------------------------------------------------

class MenuUnionFormTest : public MenuUnionTest {
protected:
    void SetUp() override {
        MenuUnionTest::SetUp();
        ks::structGlobalVals globals;
        globals.__set_CreateGuildSoftCost(500);
        globals.__set_UnionRecommendMax(3);
        globals.__set_UnionRecommendMin(1);
        data->setGlobalVals(globals);
        data->getUserbase().__set_SoftMoney(1000);
        world.answer<tr::createGuild::Request, tr::createGuild::Response>(
            802, [](const auto& request, auto& reply, testserver::WorldState&) {
                reply.GuildDetail.__set_GuildBase(request.NewGuildBase);
                ks::structGuildMember owner;
                owner.GuildUserBase.__set_Id(kMe);
                owner.__set_Role(ks::GUILD_ROLE::GR_OWNER);
                owner.__set_Confirmed(1);
                reply.GuildDetail.GuildMembers.push_back(owner);
            });
        world.answer<tr::updateGuildBase::Request, tr::updateGuildBase::Response>(
            803, [](const auto&, auto&, testserver::WorldState&) {});
    }
    MenuUnion* openCreate() {
        MenuUnion* screen = open();
        tab(screen, "tabCreate");
        return screen;
    }
    MenuUnion* openUpdate(int minFans) {
        ks::structGuildDetail guild = guildOf({{kMe, 2, true}});
        guild.GuildBase.__set_MinFans(minFans);
        guild.GuildBase.__set_Brief("brief");
        data->setIsInGuild(true);
        data->setMyGuild(guild);
        MenuUnion* screen = open();
        screen->onManage(nullptr);
        return screen;
    }
};

TEST_F(MenuUnionFormTest, TheStepsWrapAndStayInTheirBounds) {
    MenuUnion* screen = openCreate();
    screen->onNextMode(nullptr);
    screen->onNextMode(nullptr);
    EXPECT_EQ(screen->getJoinMode(), 2);
    screen->onNextMode(nullptr);
    EXPECT_EQ(screen->getJoinMode(), 0);
    screen->onPrevMode(nullptr);
    EXPECT_EQ(screen->getJoinMode(), 2);
    EXPECT_EQ(labelOf(screen->getTabContent(), "curMode"), "T473");

    screen->onDecFans(nullptr);
    EXPECT_EQ(screen->getMinFans(), 0);

    struct Case {
        int start;
        bool up;
        int after;
    } cases[] = {{2, true, 3}, {3, true, 3}, {1, false, 1}, {7, true, 3}, {0, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        screen->setPlayersPerUser(c.start);
        if (c.up)
            screen->onIncLimit(nullptr);
        else
            screen->onDecLimit(nullptr);
        EXPECT_EQ(screen->getPlayersPerUser(), c.after);
        EXPECT_EQ(labelOf(screen->getTabContent(), "limitPlayer"), std::to_string(c.after));
    }
    MenuUnion* update = openUpdate(50);
    EXPECT_EQ(update->getMinFans(), 50);
    update->onDecFans(nullptr);
    EXPECT_EQ(update->getMinFans(), 0);
    EXPECT_EQ(labelOf(update->getTabContent(), "minFans"), "0");
}

TEST_F(MenuUnionFormTest, CreatingChecksCoinsFirstAndSendsTheNameAsTyped) {
    data->getUserbase().__set_SoftMoney(499);
    MenuUnion* screen = openCreate();
    screen->onCreateUion(nullptr);
    frames.step();
    EXPECT_TRUE(topIs<ferv::ConfirmDialog>() || topIs<ferv::MessageBox>());
    EXPECT_NE(topMessage(), "T475");
    drain();
    EXPECT_TRUE(world.callsTo(MenuUnion::kCreateGuild).empty());

    data->getUserbase().__set_SoftMoney(500);
    screen = openCreate();
    type(screen, "edtName", "   ");
    screen->onCreateUion(nullptr);
    frames.step();
    EXPECT_EQ(topMessage(), "T475");

    screen = openCreate();
    type(screen, "edtName", " lions ");
    type(screen, "edtDesc", " we roar ");
    screen->onNextMode(nullptr);
    screen->onIncFans(nullptr);
    screen->setTempUnionSymbol(321);
    screen->onCreateUion(nullptr);
    drain();
    auto sent = world.requests<tr::createGuild::Request>(MenuUnion::kCreateGuild);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].NewGuildBase.Name, " lions ");
    EXPECT_EQ(sent[0].NewGuildBase.Brief, " we roar ");
    EXPECT_EQ(sent[0].NewGuildBase.Symbol, 321);
    EXPECT_EQ(sent[0].NewGuildBase.ConfirmMethod, 1);
    EXPECT_EQ(sent[0].NewGuildBase.MinFans, 100);
    EXPECT_EQ(sent[0].NewGuildBase.MaxPlayersPerUser, 2);
    EXPECT_EQ(sent[0].NewGuildBase.MaxMembers, 30);
    EXPECT_TRUE(data->getIsInGuild());
    EXPECT_EQ(data->getMyGuild().GuildBase.Name, " lions ");
    EXPECT_EQ(screen->getCurrentTab(), MenuUnion::kMyUnionTab);
    // The server takes the coins; the client leaves its count.
    EXPECT_EQ(data->getUserbase().SoftMoney, 500);
}

TEST_F(MenuUnionFormTest, RefusalsShowTheMessageAndKeepTheForm) {
    MenuUnion* screen = openCreate();
    type(screen, "edtName", "lions");
    world.scriptResult(MenuUnion::kCreateGuild, 2, "name taken");
    screen->onCreateUion(nullptr);
    drain();
    frames.step();
    EXPECT_EQ(topMessage(), "name taken");
    EXPECT_FALSE(data->getIsInGuild());
    EXPECT_EQ(screen->getCurrentTab(), MenuUnion::kCreateTab);
    auto* name = screen->getTabContent()->getControlByName<QuorvelLib::ZelkTextEditBox>("edtName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getText(), "lions");

    screen = openUpdate(0);
    type(screen, "edtName", "new name");
    world.scriptResult(MenuUnion::kUpdateGuildBase, 2, "not allowed");
    screen->onUpdateUion(nullptr);
    drain();
    frames.step();
    EXPECT_EQ(topMessage(), "not allowed");
    EXPECT_EQ(data->getMyGuild().GuildBase.Name, "the guild");
    name = screen->getTabContent()->getControlByName<QuorvelLib::ZelkTextEditBox>("edtName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getText(), "new name");
}

TEST_F(MenuUnionFormTest, UpdatingTrimsAndAnUnchangedGuildSendsNothing) {
    MenuUnion* screen = openUpdate(0);
    screen->onUpdateUion(nullptr);
    drain();
    EXPECT_TRUE(world.callsTo(MenuUnion::kUpdateGuildBase).empty());
    EXPECT_NE(screen->getTabContent()->getControlByName("memberGrid"), nullptr);
    EXPECT_EQ(screen->getCurrentTab(), MenuUnion::kMyUnionTab);

    screen->onManage(nullptr);
    type(screen, "edtName", "  new name ");
    screen->onUpdateUion(nullptr);
    drain();
    auto sent = world.requests<tr::updateGuildBase::Request>(MenuUnion::kUpdateGuildBase);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].GuildBase.Name, "new name");
    EXPECT_EQ(sent[0].GuildBase.Brief, "brief");
    EXPECT_EQ(sent[0].GuildBase.Id, 77);
    EXPECT_EQ(data->getMyGuild().GuildBase.Name, "new name");
    EXPECT_NE(screen->getTabContent()->getControlByName("memberGrid"), nullptr);
}

}  // namespace
