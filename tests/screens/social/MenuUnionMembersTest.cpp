// Another guild's page against the game world: the request once the page
// has opened, the three join states, the confirmed members with their
// profiles, and the join answers with the hand-back to the guild screen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/MessageBox.h"
#include "getGuildDetail_types.h"
#include "getLeaderBoard_types.h"
#include "getUserBriefPlayers_types.h"
#include "idl/records/Thriftserialize.h"
#include "joinGuild_types.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/util/Variant.h"
#include "screens/social/MenuLeaderboard.h"
#include "screens/social/MenuUnion.h"
#include "screens/social/MenuUnionMembers.h"
#include "screens/social/MenuUserDetail.h"
#include "support/DecodeBound.h"
#include "support/LiveHeap.h"
#include "support/ThriftWire.h"
#include "tests/screens/modes/CampaignFixture.h"
#include "tests/screens/social/GuildFixture.h"
#include "tools/testserver/GuildServices.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::labelOf;
using campaigntest::shown;
using ferv::MenuUnionMembers;
using guildtest::guildOf;

constexpr int32_t kMe = testserver::GameWorld::kUserId;
// The guild whose page is opened: SetUp makes it the current guild id, and the page sends that id
// in its request. guildOf derives the texts from it, hence "guild 55" and "about 55" in the
// checks. kOwn is a different guild, for a user who already belongs elsewhere.
constexpr int32_t kViewed = 55;
constexpr int32_t kOwn = 77;

std::string stringOf(const QuorvelLib::ZelkItemDataPtr& row, const char* key) {
    QuorvelLib::VariantPtr value = row != nullptr ? row->getValue(key) : nullptr;
    return value != nullptr ? value->getStringValue() : "<none>";
}

// A null row or a missing key reads as false, so only an expected true shows that the key is
// there.
bool boolOf(const QuorvelLib::ZelkItemDataPtr& row, const char* key) {
    QuorvelLib::VariantPtr value = row != nullptr ? row->getValue(key) : nullptr;
    return value != nullptr && value->getBoolValue();
}

// Drives the page through real requests: guilds holds what the world answers, open pushes the page
// and waits for its guild, and the tests then read labels, rows and client data. A guild has to be
// added, or an answer scripted, before the page is opened, because the request goes out while it
// opens. Joining changes both the page and the own guild in the client data, which is why SetUp
// and TearDown clear that guild.
class MenuUnionMembersPageTest : public campaigntest::CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        data->setIsInGuild(false);
        data->setMyGuild(ks::structGuildDetail());
        // The catalogue knows one emblem, 100, the one guildOf gives its guilds. A test that wants
        // an unknown emblem has to set another id on the guild.
        ferv::SymbolSystem symbols;
        ferv::Symbol symbol;
        symbol.__set_Name("lion");
        symbols.Symbols[100] = symbol;
        data->setSymbolSystem(symbols);
        data->setCurGuildId(kViewed);
        // The screens below may ask for what they show; they get nothing.
        world.answer<tr::getLeaderBoard::Request, tr::getLeaderBoard::Response>(
            400, [](const auto&, auto&, testserver::WorldState&) {});
        world.answer<tr::getUserBriefPlayers::Request, tr::getUserBriefPlayers::Response>(
            900, [](const auto&, auto&, testserver::WorldState&) {});
    }
    void TearDown() override {
        CampaignFixture::TearDown();
        data->setMyGuild(ks::structGuildDetail());
        data->setSymbolSystem(ferv::SymbolSystem());
        data->setCurGuildId(0);
    }

    // The page over the given screen, once the guild's answer is in.
    MenuUnionMembers* openOver(QuorvelLib::Scene* below) {
        // The lower screen is settled first, so that requests of its own are out of the way before
        // the count is taken. The count is compared with its earlier value and not with 1, since
        // tests open the page several times against the same world. The last drain lets the reply
        // reach the page.
        startFresh(below);
        frames.step();
        drain();
        const size_t before = askedCount();
        MenuUnionMembers* page = push(MenuUnionMembers::create());
        EXPECT_TRUE(pumpUntil([&] { return askedCount() == before + 1; }));
        drain();
        return page;
    }
    size_t askedCount() const { return world.callsTo(ferv::MenuCommon::kGetGuildDetail).size(); }
    size_t joinCount() const { return world.callsTo(MenuUnionMembers::kJoinGuild).size(); }
    MenuUnionMembers* open() { return openOver(ferv::MenuLeaderboard::create()); }

    QuorvelLib::ZelkItemContainer* rowsOf(MenuUnionMembers* page) {
        auto* grid = page->getControlByName<QuorvelLib::ZelkGrid>("memberGrid");
        return grid != nullptr ? grid->getItemContainer() : nullptr;
    }
    // The ids are places in the guild's full member list, counted from 0 with unconfirmed members
    // included; they are not user ids. A page without its grid gives an empty list.
    std::vector<int> rowIds(MenuUnionMembers* page) {
        std::vector<int> ids;
        if (QuorvelLib::ZelkItemContainer* rows = rowsOf(page))
            for (const auto& row : rows->getItemDatas()) ids.push_back(row->getGUID());
        return ids;
    }
    // "button", "applyed" or "joined", as the page shows it.
    static std::string joinState(MenuUnionMembers* page) {
        const bool button = shown(page, "btnJoinUnion");
        const bool applied = shown(page, "applyed");
        const bool joined = shown(page, "joined");
        if (button && !applied && !joined) return "button";
        if (!button && applied && !joined) return "applyed";
        if (!button && !applied && joined) return "joined";
        return "mixed";
    }
    std::string topMessage() {
        auto* box = dynamic_cast<ferv::MessageBox*>(top());
        return box != nullptr ? labelOf(box, "msg") : "<no box>";
    }

    testserver::GuildServices guilds{world};
};

TEST_F(MenuUnionMembersPageTest, TheGuildIsAskedForOnlyOnceThePageHasOpened) {
    guilds.addGuild(guildOf(kViewed, {{11, 2, true}}));
    startFresh(ferv::MenuLeaderboard::create());
    drain();
    MenuUnionMembers* page = push(MenuUnionMembers::create());
    // Draining right after the push handles whatever was already queued, without waiting for the
    // page to open. No request may exist at this point; the wait below then runs until opening has
    // finished and exactly one has gone out.
    drain();
    EXPECT_TRUE(world.callsTo(ferv::MenuCommon::kGetGuildDetail).empty());
    ASSERT_TRUE(
        pumpUntil([&] { return world.callsTo(ferv::MenuCommon::kGetGuildDetail).size() == 1; }));
    drain();
    const auto sent =
        world.requests<tr::getGuildDetail::Request>(ferv::MenuCommon::kGetGuildDetail);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].GuildId, kViewed);
    EXPECT_EQ(sent[0].UserId, kMe);
    // Asked without the input lock.
    EXPECT_TRUE(page->getLockedRequests().empty());
    EXPECT_EQ(labelOf(page, "unionName"), "guild 55");
    EXPECT_EQ(labelOf(page, "unionDesc"), "about 55");
    EXPECT_EQ(labelOf(page, "unionRank"), "3");
    // One entry was given to guildOf, which counts its entries and sets a maximum of 30.
    EXPECT_EQ(labelOf(page, "unionMember"), "1/30");
    EXPECT_EQ(labelOf(page, "unionFans"), "4500");
    EXPECT_EQ(labelOf(page, "minFans"), "200");
    // guildOf sets no join mode, so this is the text for the record's default mode.
    EXPECT_EQ(labelOf(page, "state"), "T471");
    EXPECT_FALSE(shown(page, "btnManage"));
    EXPECT_TRUE(shown(page, "otherPage"));
    EXPECT_EQ(page->getGuild().GuildBase.Id, kViewed);
}

TEST_F(MenuUnionMembersPageTest, TheJoinStateFollowsTheOwnGuildAndTheApplication) {
    // The own guild decides first: in guild 55 the page shows "joined" even with state 0. It
    // counts only while the user is in a guild, so {false, kViewed, 0} still shows "applyed"
    // although the ids match. Otherwise state 0 means an application is waiting and -1 leaves the
    // button, whether or not the user belongs to another guild.
    struct Case {
        bool inGuild;
        int32_t ownId;
        int8_t state;
        const char* shows;
    } cases[] = {
        {true, kViewed, -1, "joined"}, {true, kViewed, 0, "joined"}, {false, kViewed, 0, "applyed"},
        {true, kOwn, 0, "applyed"},    {false, 0, -1, "button"},     {true, kOwn, -1, "button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shows) + " " + std::to_string(c.ownId));
        data->setIsInGuild(c.inGuild);
        data->setMyGuild(guildOf(c.ownId, {}));
        ks::structGuildDetail viewed = guildOf(kViewed, {{11, 0, true}});
        viewed.GuildBase.__set_State(c.state);
        guilds.addGuild(viewed);
        MenuUnionMembers* page = open();
        EXPECT_EQ(joinState(page), c.shows);
    }
}

TEST_F(MenuUnionMembersPageTest, RoleNamesAreGivenOnlyToManagersAndOwners) {
    // Roles 1 and 2 have a name and role 0, a plain member, has none. -1 and 3 lie just outside
    // the range on either side and have to give an empty text as well.
    const std::pair<int, const char*> cases[] = {
        {-1, ""}, {0, ""}, {1, "T485"}, {2, "T486"}, {3, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(MenuUnionMembers::getRoleNameInUion(c.first), c.second);
    }
}

TEST_F(MenuUnionMembersPageTest, JoinModesOutsideTheKnownThreeShowNoText) {
    ks::structGuildDetail viewed = guildOf(kViewed, {});
    viewed.GuildBase.__set_ConfirmMethod(7);
    viewed.GuildBase.__set_Symbol(4321);
    guilds.addGuild(viewed);
    MenuUnionMembers* page = open();
    EXPECT_EQ(labelOf(page, "state"), "");
    // An emblem the catalogue lacks still shows the page, and adds no entry.
    EXPECT_EQ(labelOf(page, "unionName"), "guild 55");
    // SetUp entered one emblem. A lookup that inserts missing keys, as operator[] on a map does,
    // would leave a second entry for 4321 here.
    EXPECT_EQ(data->getSymbolSystem().Symbols.size(), 1u);
}

TEST_F(MenuUnionMembersPageTest, RefusedOrFailedGuildAnswersLeaveThePageEmpty) {
    // A positive result stands for a refusal and a negative one for a failure; the page has to
    // ignore the guild in both cases.
    for (int8_t result : {2, -3}) {
        SCOPED_TRACE(result);
        guilds.addGuild(guildOf(kViewed, {{11, 0, true}}));
        world.scriptResult(ferv::MenuCommon::kGetGuildDetail, result, "no");
        MenuUnionMembers* page = open();
        EXPECT_EQ(labelOf(page, "unionName"), "");
        EXPECT_TRUE(rowIds(page).empty());
        // Compared with a fresh record, because the page should still hold the guild it was
        // created with and nothing from the reply.
        EXPECT_EQ(page->getGuild().GuildBase.Id, ks::structGuildBase().Id);
    }
}

TEST_F(MenuUnionMembersPageTest, OnlyConfirmedMembersAreListedAndEachOpensItsOwnProfile) {
    guilds.addGuild(guildOf(kViewed, {{11, 0, false},
                                      {12, 0, false},
                                      {13, 2, true},
                                      {kMe, 0, true},
                                      {14, 1, true},
                                      {15, 0, false}}));
    MenuUnionMembers* page = open();
    // Users 11 and 12 at places 0 and 1 and user 15 at place 5 are unconfirmed, which leaves 2, 3
    // and 4. The numbers shown in the rows count the listed rows instead, so place 2 is "1.".
    ASSERT_EQ(rowIds(page), (std::vector<int>{2, 3, 4}));
    const auto& rows = rowsOf(page)->getItemDatas();
    // A row gets its texts once it is bound.
    auto* grid = page->getControlByName<QuorvelLib::ZelkGrid>("memberGrid");
    grid->setShowRange(2000.f);
    frames.step(30);
    struct Expected {
        const char* number;
        const char* name;
        bool role;
        bool me;
    } expected[] = {{"1.", "user 13", true, false},
                    {"2.", "user 1001", false, true},
                    {"3.", "user 14", true, false}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stringOf(rows[i], "No.String"), expected[i].number);
        EXPECT_EQ(stringOf(rows[i], "name.String"), expected[i].name);
        EXPECT_EQ(boolOf(rows[i], "role.Visible"), expected[i].role);
        EXPECT_EQ(boolOf(rows[i], "me.Visible"), expected[i].me);
        EXPECT_EQ(boolOf(rows[i], "other.Visible"), !expected[i].me);
    }

    // The second row has id 3, the place of kMe in the full list. Were the id taken as a place
    // among the listed rows, another member or none would be opened.
    QuorvelLib::ZelkItem* cell = rows[1]->getLinkItem();
    ASSERT_NE(cell, nullptr);
    page->onDetail(cell->getControlByName("btnDetail"), 0);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuUserDetail>(); }));
    EXPECT_EQ(data->getCurUserBrief().Id, kMe);
}

TEST_F(MenuUnionMembersPageTest, DetailPressesWithoutAListedMemberDoNothing) {
    guilds.addGuild(guildOf(kViewed, {{13, 0, true}}));
    MenuUnionMembers* page = open();
    // Empties the chosen user first, so that any press below which picks a member shows up in the
    // last check.
    data->setCurUserBrief(ks::structUserBriefBase());
    // Not inside a row.
    page->onDetail(page->getControlByName("btnBack"), 0);
    page->onDetail(nullptr, 0);
    // A row whose id names no member.
    auto* grid = page->getControlByName<QuorvelLib::ZelkGrid>("memberGrid");
    grid->setShowRange(2000.f);
    frames.step(30);
    const auto& rows = rowsOf(page)->getItemDatas();
    ASSERT_EQ(rows.size(), 1u);
    // The guild has one member, so 9 is far past the end of its list. The id is changed only after
    // the cell is bound, since the press needs a button inside a real row.
    rows[0]->setGUID(9);
    QuorvelLib::ZelkItem* cell = rows[0]->getLinkItem();
    ASSERT_NE(cell, nullptr);
    page->onDetail(cell->getControlByName("btnDetail"), 0);
    frames.step(5);
    EXPECT_TRUE(topIs<MenuUnionMembers>());
    EXPECT_EQ(data->getCurUserBrief().Id, ks::structUserBriefBase().Id);
}

TEST_F(MenuUnionMembersPageTest, AnApplicationOrARefusalKeepsThePage) {
    // Result 1 files an application and shows no box, 2 is a refusal whose text the player gets to
    // see, and -2 is a failure that brings the button back. None of them may make the user a
    // member.
    struct Case {
        int8_t result;
        const char* shows;
        const char* message;
    } cases[] = {
        {1, "applyed", "<no box>"}, {2, "button", "guild is full"}, {-2, "button", "<no box>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        guilds.addGuild(guildOf(kViewed, {{11, 0, true}}));
        MenuUnionMembers* page = open();
        world.scriptResult(MenuUnionMembers::kJoinGuild, c.result, "guild is full");
        const size_t before = joinCount();
        page->onJoinUnion(nullptr);
        // The join request locks input, unlike the request for the guild, so this is read before
        // the reply is handled.
        EXPECT_FALSE(touchEnabled());
        drain();
        frames.step(3);
        const auto sent = world.requests<tr::joinGuild::Request>(MenuUnionMembers::kJoinGuild);
        // Requests pile up over the passes, so one more than before is expected and the last one
        // belongs to this pass.
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().GuildId, kViewed);
        EXPECT_EQ(joinState(page), c.shows);
        // The box is compared only for results from 0 up; for -2 the message in the table is not
        // looked at.
        if (c.result >= 0) {
            EXPECT_EQ(topMessage(), c.message);
        }
        EXPECT_FALSE(data->getIsInGuild());
        EXPECT_EQ(labelOf(page, "unionName"), "guild 55");
    }
}

TEST_F(MenuUnionMembersPageTest, JoiningFromTheGuildScreenHandsItTheOwnGuildPage) {
    guilds.addGuild(guildOf(kViewed, {{11, 2, true}}));
    ferv::MenuUnion* guildScreen = ferv::MenuUnion::create();
    openOver(guildScreen);
    // The user is in no guild yet, so the guild screen starts on its search tab; the tab checked
    // after the join is therefore a real change.
    ASSERT_EQ(guildScreen->getCurrentTab(), ferv::MenuUnion::kSearchTab);
    auto* page = dynamic_cast<MenuUnionMembers*>(top());
    ASSERT_NE(page, nullptr);
    page->onJoinUnion(nullptr);
    drain();
    // No answer is scripted, so the guild services carry out the join themselves. Over the guild
    // screen the page then closes, and that screen shows the new guild taken from the client data.
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuUnion>(); }));
    EXPECT_TRUE(data->getIsInGuild());
    EXPECT_EQ(data->getMyGuild().GuildBase.Id, kViewed);
    ASSERT_NE(data->getGuildMemberSelf(), nullptr);
    EXPECT_EQ(guildScreen->getCurrentTab(), ferv::MenuUnion::kMyUnionTab);
    EXPECT_EQ(labelOf(guildScreen->getTabContent(), "unionName"), "guild 55");
}

TEST_F(MenuUnionMembersPageTest, JoiningFromTheLeaderboardRebuildsThePageOnce) {
    guilds.addGuild(guildOf(kViewed, {{11, 2, true}, {12, 0, false}, {13, 0, true}}));
    MenuUnionMembers* page = open();
    ASSERT_EQ(rowIds(page), (std::vector<int>{0, 2}));
    page->onJoinUnion(nullptr);
    drain();
    frames.step(3);
    // Over the leaderboard there is no guild screen to hand the result to, so the page stays open
    // and shows the joined guild itself.
    EXPECT_TRUE(topIs<MenuUnionMembers>());
    EXPECT_EQ(joinState(page), "joined");
    EXPECT_TRUE(data->getIsInGuild());
    EXPECT_EQ(data->getMyGuild().GuildBase.Id, kViewed);
    // The world put the user last: every confirmed member once, the user too.
    EXPECT_EQ(rowIds(page), (std::vector<int>{0, 2, 3}));
    // guildOf counted three entries, the unconfirmed one included, and the join adds the user: 3 +
    // 1 = 4. The list shows only three rows, because user 12 at place 1 is still unconfirmed.
    EXPECT_EQ(labelOf(page, "unionMember"), "4/30");
}

// A guild of count confirmed members with nothing else: two bytes on the
// wire each, a whole member record each on the client.
std::string bareMemberList(int32_t count) {
    wire::Bytes members;
    for (int32_t i = 0; i < count; ++i)
        wire::append(members, wire::cat({wire::byte(20, 1), wire::kStop}));
    const wire::Bytes detail =
        wire::cat({wire::list(10, wire::kStruct, count, members), wire::kStop});
    const wire::Bytes body = wire::cat({wire::rec(5, detail), wire::kStop});
    return std::string(body.begin(), body.end());
}

int32_t longestBareMemberList() {
    return testsupport::longestDecoding<tr::getGuildDetail::Response>(bareMemberList);
}

// The longest guild of the smallest members that still decodes: the page
// keeps the members once and a bare row each, within three times what the
// reply took to decode (eight times its body and 1 MiB).
TEST_F(MenuUnionMembersPageTest, TheLongestMemberListIsHeldWithinAFewTimesTheDecodeBound) {
    const int32_t count = longestBareMemberList();
    // More than 100 members keep the measurement from being about a trivial list, and staying
    // under 32768 shows that the search met a real limit.
    ASSERT_GT(count, 100);
    ASSERT_LT(count, 1 << 15) << "the search starts below a list that is refused";
    const std::string body = bareMemberList(count);
    world.answerWithBytes(ferv::MenuCommon::kGetGuildDetail, body);
    startFresh(ferv::MenuLeaderboard::create());
    // The leaderboard is settled before the heap is read, so its own memory is part of the
    // baseline and not charged to the page.
    frames.step();
    drain();
    const size_t asked = askedCount();
    const size_t before = testsupport::liveHeapBytes();
    MenuUnionMembers* page = push(MenuUnionMembers::create());
    ASSERT_TRUE(pumpUntil([&] { return askedCount() == asked + 1; }));
    drain();
    // The whole list has to have arrived and have its rows before the heap is measured; a reply
    // that was dropped would otherwise pass easily.
    ASSERT_EQ(page->getGuild().GuildMembers.size(), static_cast<size_t>(count));
    ASSERT_EQ(rowIds(page).size(), static_cast<size_t>(count));
    const size_t held = testsupport::heapHeldSince(before);
    const size_t bound = testsupport::decodeBound(body);
    RecordProperty("body", static_cast<int>(body.size()));
    RecordProperty("held", static_cast<int>(held));
    // For a body of 20,000 bytes the bound is 160,000 + 1,048,576 = 1,208,576 bytes, so the page
    // may hold up to 3,625,728.
    EXPECT_LE(held, 3 * bound) << count << " members, body " << body.size() << ", held " << held;
}

// Joining with the longest guild of the smallest members that still
// decodes: the page and the client state each keep the guild once (each
// about the decode bound, eight times the body and 1 MiB) and the rebuilt
// page a bare row per member, within four times the bound; a copy more, or
// rows with their texts, go past it.
TEST_F(MenuUnionMembersPageTest, TheLongestJoinedGuildIsHeldWithinAFewTimesTheDecodeBound) {
    const int32_t count = longestBareMemberList();
    ASSERT_GT(count, 100);
    const std::string body = bareMemberList(count);
    // The page first opens with a guild of one member, and the baseline is read after that. What
    // is measured is then the growth caused by the join alone.
    guilds.addGuild(guildOf(kViewed, {{11, 2, true}}));
    MenuUnionMembers* page = open();
    world.answerWithBytes(MenuUnionMembers::kJoinGuild, body);
    const size_t before = testsupport::liveHeapBytes();
    page->onJoinUnion(nullptr);
    // Membership is set only once the join reply has been handled, so this waits for the decoded
    // guild and not merely for the request; the drain then finishes what the reply started.
    ASSERT_TRUE(pumpUntil([&] { return data->getIsInGuild(); }));
    drain();
    ASSERT_EQ(data->getMyGuild().GuildMembers.size(), static_cast<size_t>(count));
    ASSERT_EQ(page->getGuild().GuildMembers.size(), static_cast<size_t>(count));
    const size_t held = testsupport::heapHeldSince(before);
    const size_t bound = testsupport::decodeBound(body);
    RecordProperty("body", static_cast<int>(body.size()));
    RecordProperty("held", static_cast<int>(held));
    EXPECT_LE(held, 4 * bound) << count << " members, body " << body.size() << ", held " << held;
}

}  // namespace
