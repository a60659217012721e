// The guild screen's tabs, the guild search and the recommended list.
#include <string>

#include "idl/records/Thriftserialize.h"
#include "support/DecodeBound.h"
#include "support/LiveHeap.h"
#include "support/ThriftWire.h"
#include "tests/screens/social/MenuUnionFixture.h"

namespace uniontest {

// Every test drives the guild screen by its named controls and reads back what the world received.
// Replies are scripted before the tab press or search that asks for them, and drain() then
// delivers them. With no guild the content hangs under "rootNode"; the test for guild members
// expects "rootNodeSingle" instead.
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
    // The drain comes first, so a request still under way would be counted here too.
    EXPECT_TRUE(world.callsTo(MenuUnion::kGetGuildList).empty());

    // The blanks around the text must survive: testing for an all-blank text may not trim what is
    // sent. The single request counted below also shows that the blank search sent nothing late.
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
    // One call in all: opening on the search tab asks for no list, and the list tab asks once.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].GuildListType, tr::getGuildList::GUILD_LIST_TYPE::GLT_RECOMMEND);
    QuorvelLib::ZelkItemContainer* rows = rowsOf(screen->getTabContent(), "uionGrid");
    ASSERT_NE(rows, nullptr);
    // Rows come in id order, 3 before 7, although the answer names 7 first.
    ASSERT_EQ(idsOf(rows), (std::vector<int>{3, 7}));
    // The index follows that row order. Case 0 is guild 3, built with (0, 9): no minFansNode and
    // the state at 87. Case 1 is guild 7, built with (5, 1): minFansNode shows and the state sits
    // at 104.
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
    // Filling the rows must leave the catalogue at its one symbol. A lookup that inserts a default
    // for a missing key, as operator[] of std::map does, would raise this count.
    EXPECT_EQ(data->getSymbolSystem().Symbols.size(), 1u);
}

TEST_F(MenuUnionTest, ALateListReplyForALeftTabChangesNothing) {
    answerList({{7, listedGuild(7, 0, 0)}});
    MenuUnion* screen = open();
    tab(screen, "tabList");
    // No drain between the two presses, so the list's reply arrives when the search tab is already
    // up.
    tab(screen, "tabSearch");
    drain();
    // Proves that the request did go out; without it the empty results below would pass with no
    // late reply at all.
    ASSERT_EQ(world.callsTo(MenuUnion::kGetGuildList).size(), 1u);
    EXPECT_EQ(screen->getCurrentTab(), MenuUnion::kSearchTab);
    // Both tabs name their grid "uionGrid", so a reply that looked the grid up by name would fill
    // the wrong tab.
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
    // Rows need a cell before their button can be found; the wide range and the frames give guild
    // 7 its cell.
    grid->setShowRange(2000.f);
    frames.step(30);
    const auto onRow = screen->getControlEventHandle("onUnionDetail");
    ASSERT_NE(onRow, nullptr);
    // A press from outside any row opens nothing.
    (screen->*onRow)(screen->getTabContent(), 0);
    frames.step();
    EXPECT_EQ(top(), screen);
    engine::Node* button = nullptr;
    // A row's GUID is the guild id. The press must come from a button inside the cell, since the
    // sender is what leads the handler to the row.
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

    // With the id cleared, the 7 expected below can only come from the selection the screen kept
    // itself.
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
    // The refusal is scripted although guild 7 is there to be listed, so an empty grid is due to
    // the refusal and not to an empty answer.
    world.scriptResult(MenuUnion::kGetGuildList, 3, "try later");
    type(screen, "edtSearch", "ab");
    screen->onSearch(nullptr);
    drain();
    frames.step();
    EXPECT_EQ(topMessage(), "try later");
    EXPECT_TRUE(idsOf(rowsOf(screen->getTabContent(), "uionGrid")).empty());
    // A refused search is not a search without results: the "searchFaild" hint belongs to the
    // latter alone.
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
        // Comparing the pointer catches a tab press that rebuilds the same content, which a check
        // of the current tab would miss.
        QuorvelLib::Actor* before = screen->getTabContent();
        tab(screen, "tabList");
        EXPECT_EQ(screen->getTabContent(), before);
    }
    // One drain after the loop covers the screens of all three roles.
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
    // The box must draw no text of its own, or the description would appear twice, once in the box
    // and once in the label.
    EXPECT_EQ(box->getTextBox()->getDisplayedText(), "");
}

}  // namespace uniontest

namespace uniontest {

// The guild list of count guilds with an id only: a few bytes on the wire
// each, a whole record and a row each on the client.
std::string bareGuildList(int32_t count) {
    // An entry is the key followed by a struct with field 1 and its stop byte. A count of 2 gives
    // keys 1 and 2, each repeated as the id inside its struct.
    wire::Bytes entries;
    for (int32_t id = 1; id <= count; ++id)
        wire::append(entries, wire::cat({wire::vI32(id), wire::i32(1, id), wire::kStop}));
    // The map header carries the count, so it has to match the number of entries appended above.
    const wire::Bytes body =
        wire::cat({wire::map(5, wire::kI32, wire::kStruct, count, entries), wire::kStop});
    // Built from iterators because the bytes may include zeros, at which a C string would end.
    return std::string(body.begin(), body.end());
}

int32_t longestBareGuildList() {
    // The builder itself is handed over, so that lists of different lengths can be made and tried.
    return testsupport::longestDecoding<tr::getGuildList::Response>(bareGuildList);
}

// The longest list of the smallest guilds that still decodes: the screen
// keeps the guilds once and a row each, within three times what the reply
// took to decode (eight times its body and 1 MiB).
TEST_F(MenuUnionTest, TheLongestGuildListIsHeldWithinAFewTimesTheDecodeBound) {
    const int32_t count = longestBareGuildList();
    ASSERT_GT(count, 100);
    // A count of 32768 or more would mean that no refused list was met, so the result would not be
    // the longest one.
    ASSERT_LT(count, 1 << 15) << "the search starts below a list that is refused";
    const std::string body = bareGuildList(count);
    world.answerWithBytes(MenuUnion::kGetGuildList, body);
    MenuUnion* screen = open();
    drain();
    // Taken after the drain, so what opening the screen allocates is in the baseline and not in
    // the measure.
    const size_t before = testsupport::liveHeapBytes();
    tab(screen, "tabList");
    drain();
    // A refused or shortened list would hold little memory and meet the bound without testing it.
    ASSERT_EQ(screen->getListedGuilds().size(), static_cast<size_t>(count));
    const size_t held = testsupport::heapHeldSince(before);
    // For a body of 100,000 bytes the bound is 800,000 + 1,048,576 = 1,848,576 bytes, and the
    // screen may hold up to 5,545,728.
    const size_t bound = testsupport::decodeBound(body);
    // Recorded as properties so the report has the sizes even when the test passes.
    RecordProperty("body", static_cast<int>(body.size()));
    RecordProperty("held", static_cast<int>(held));
    EXPECT_LE(held, 3 * bound) << count << " guilds, body " << body.size() << ", held " << held;
}

}  // namespace uniontest
