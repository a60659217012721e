// The player picker: the grid appears however the player-state call ends,
// in sort order with the marks of each card's state and the level, rank or
// flair line, it is rebuilt on every return, and a tapped card enters the
// growth screens.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "getUserPlayerState_types.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/net/HttpManager.h"
#include "screens/squad/MenuPlayerUpdate.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuTrainning.h"
#include "screens/squad/MenuUpdatePlayers.h"
#include "tests/screens/squad/GrowthScreensFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuUpdatePlayers;
using squadtest::kCardId;

// open() has to run first in each test: the other helpers read through the picker pointer without
// checking it for null.
class MenuUpdatePlayersTest : public squadtest::GrowthScreensFixture {
protected:
    MenuUpdatePlayers* open() {
        picker = MenuUpdatePlayers::create();
        // EXPECT is used because ASSERT returns without a value and so does not compile in a
        // function that returns one.
        EXPECT_NE(picker, nullptr);
        push(picker);
        return picker;
    }
    // This turns true after a good reply and also after a failed or cancelled call. A refused call
    // never sets it, so that test must not wait here.
    bool loaded() {
        return pumpUntil([&] { return picker->getStatesLoaded(); });
    }
    QuorvelLib::ZelkGrid* grid() const {
        return picker->getControlByName<QuorvelLib::ZelkGrid>("cardGrid");
    }
    // The ids come in the order of the row data, so comparing the whole vector checks the sorting
    // as well as the content.
    std::vector<int> rowIds() const {
        std::vector<int> ids;
        for (const auto& entry : grid()->getItemContainer()->getItemDatas())
            ids.push_back(entry->getGUID());
        return ids;
    }
    // Null means either that no row has this id or that its row is not linked to a cell, so
    // callers assert the result before using it.
    QuorvelLib::ZelkItem* cell(int id) const {
        for (const auto& entry : grid()->getItemContainer()->getItemDatas())
            if (entry->getGUID() == id) return entry->getLinkItem();
        return nullptr;
    }
    // A missing node gives a colour that no test expects, so the comparison fails instead of
    // passing by chance.
    static engine::Color3B colorOf(QuorvelLib::ZelkItem* on, const char* name) {
        engine::Node* node = on->getControlByName(name);
        return node != nullptr ? node->getColor() : engine::Color3B(1, 2, 3);
    }
    // The name of the running timeline tells which info line the cell shows.
    static std::string playing(QuorvelLib::ZelkItem* on) {
        return on->getAnimationManager() ? on->getAnimationManager()->getRunningSequenceName()
                                         : "<none>";
    }

    MenuUpdatePlayers* picker = nullptr;
};

TEST_F(MenuUpdatePlayersTest, TheStatesArriveAndTheGridShowsEveryCardBySortValue) {
    addCard(20, 3, 1);
    addCard(21, 3, 4);
    addCard(22, 9, 4);
    // These states go to the server side. The client's own are emptied next, so the four entries
    // it holds later can only have come from the reply.
    cards->setPlayerStates({{20, 0x01}, {21, 0x10}, {22, 0x20}, {kCardId, 0x30}});
    ferv::GlobalData::sharedGlobalData()->setPlayerStates({});
    open();
    ASSERT_TRUE(loaded());
    ASSERT_EQ(world.callsTo(MenuUpdatePlayers::kGetPlayerStates).size(), 1u);
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getPlayerStates().size(), 4u);
    // Rank 5 first, then rank 4 by level, then rank 1.
    EXPECT_EQ(rowIds(), (std::vector<int>{kCardId, 22, 21, 20}));
    EXPECT_EQ(grid()->getColsCount(), MenuUpdatePlayers::kColumns);

    struct Marks {
        int id;
        bool inUse, training, locked;
    };
    // A state can carry two marks at once: 0x30 is 0x10 and 0x20 together. Training then wins and
    // the lock stays hidden, as the row for kCardId expects.
    for (const Marks& m : {Marks{20, true, false, false}, Marks{21, false, true, false},
                           Marks{22, false, false, true}, Marks{kCardId, false, true, false}}) {
        SCOPED_TRACE(m.id);
        QuorvelLib::ZelkItem* on = cell(m.id);
        ASSERT_NE(on, nullptr);
        EXPECT_FALSE(visible(on, "mask"));
        EXPECT_EQ(visible(on, "using"), m.inUse);
        EXPECT_EQ(visible(on, "training"), m.training);
        EXPECT_EQ(visible(on, "locked"), m.locked);
    }
}

TEST_F(MenuUpdatePlayersTest, ALevelAtTheUsersIsRedAndBelowItWhite) {
    // With the user at level 9, the cards at 8 and 9 sit on either side of the limit. Equal
    // already counts as reached and turns red.
    setLevel(9);
    addCard(20, 8);
    addCard(22, 9);
    open();
    ASSERT_TRUE(loaded());
    QuorvelLib::ZelkItem* below = cell(20);
    QuorvelLib::ZelkItem* equal = cell(22);
    ASSERT_NE(below, nullptr);
    ASSERT_NE(equal, nullptr);
    EXPECT_EQ(playing(equal), "info2");
    EXPECT_EQ(labelOf(equal, "type"), "T440");
    EXPECT_EQ(labelOf(equal, "level"), "9");
    EXPECT_EQ(colorOf(equal, "level"), engine::Color3B(255, 0, 0));
    EXPECT_EQ(colorOf(below, "level"), engine::Color3B(255, 255, 255));
}

// Three presses go through the modes 0, 1, 2 and back to 0, with the timelines info2, info3 and
// info6.
TEST_F(MenuUpdatePlayersTest, TheInfoLineCyclesThroughRankAndFlair) {
    ks::Player& card = ferv::GlobalData::sharedGlobalData()->getUserTeam().Players.at(kCardId);
    // The attack is set before the screen opens, so the rows are built from the changed card.
    card.__set_AttackBase(70.0);
    open();
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(press(picker, "btnSwitchInfo"));
    EXPECT_EQ(picker->getInfoMode(), 1);
    // The same cell is read after each press, so the test relies on the switch restyling the bound
    // cells and not replacing them.
    QuorvelLib::ZelkItem* on = cell(kCardId);
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(playing(on), "info3");
    engine::Node* rank = on->getControlByName("nodeRank");
    ASSERT_NE(rank, nullptr);
    // The stars are found by the tag that MenuStorage defines, so both screens must go on using
    // the same one.
    EXPECT_NE(rank->getChildByTag(ferv::MenuStorage::kRankStarsTag), nullptr);
    ASSERT_TRUE(press(picker, "btnSwitchInfo"));
    EXPECT_EQ(playing(on), "info6");
    EXPECT_EQ(labelOf(on, "type"), "T1531");
    EXPECT_EQ(labelOf(on, "level"), "10");
    ASSERT_TRUE(press(picker, "btnSwitchInfo"));
    EXPECT_EQ(picker->getInfoMode(), 0);
    EXPECT_EQ(playing(on), "info2");
}

// With cancel false the server answers with status 500. With cancel true the response is marked
// cancelled while it is still awaited.
struct EndCase {
    const char* name;
    bool cancel;
};

class PickerEndTest : public MenuUpdatePlayersTest,
                      public ::testing::WithParamInterface<EndCase> {};

// The client holds a state for the card and the server holds none, so the lock mark can only come
// from the held states.
TEST_P(PickerEndTest, AFailedOrCancelledCallStillShowsTheHeldStates) {
    ferv::GlobalData::sharedGlobalData()->setPlayerStates({{kCardId, 0x20}});
    cards->setPlayerStates({});
    if (GetParam().cancel) {
        tr::getUserPlayerState::Response late;
        // The delay keeps the call open long enough for the test to cancel it before the reply
        // arrives.
        world.script(MenuUpdatePlayers::kGetPlayerStates,
                     testserver::Reply::record(late).delayed(300));
    } else {
        world.script(MenuUpdatePlayers::kGetPlayerStates, testserver::Reply::withStatus(500));
    }
    open();
    if (GetParam().cancel) {
        ASSERT_EQ(picker->getHttpResponceIds().size(), 1u);
        // The response is only peeked at, so it stays with the manager, and the picker learns of
        // the cancelled state in the usual way.
        QuorvelLib::HttpManager::sharedHttpManager()
            ->peekResponce(picker->getHttpResponceIds()[0])
            ->setstate(HttpResponceStateCanceled);
    }
    // The grid waits for the call to end, not for it to succeed.
    ASSERT_TRUE(loaded());
    EXPECT_EQ(rowIds(), std::vector<int>{kCardId});
    ASSERT_NE(cell(kCardId), nullptr);
    EXPECT_TRUE(visible(cell(kCardId), "locked"));
    // No message and the states kept.
    EXPECT_EQ(riseUpOf(picker), "");
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getPlayerStates().at(kCardId), 0x20);
    EXPECT_TRUE(topIs<MenuUpdatePlayers>());
}

INSTANTIATE_TEST_SUITE_P(Ends, PickerEndTest,
                         ::testing::Values(EndCase{"Failed", false}, EndCase{"Cancelled", true}),
                         [](const auto& row) { return std::string(row.param.name); });

// Here a reply does arrive, but with a result other than success. Unlike a failed or cancelled
// call, it leaves the grid empty and the states not loaded.
TEST_F(MenuUpdatePlayersTest, ARefusedCallBuildsNothing) {
    world.scriptResult(MenuUpdatePlayers::kGetPlayerStates, 2, "busy");
    open();
    // There is no event to wait for, so the call is run to its end and some frames are given
    // before checking that nothing happened.
    drain();
    frames.step(2);
    EXPECT_FALSE(picker->getStatesLoaded());
    EXPECT_TRUE(rowIds().empty());
}

TEST_F(MenuUpdatePlayersTest, ATappedCardEntersTheGrowthScreensAndTheReturnRebuilds) {
    open();
    ASSERT_TRUE(loaded());
    QuorvelLib::ZelkItem* on = cell(kCardId);
    ASSERT_NE(on, nullptr);
    // The button lies two levels down: the cell's nodeCard holds the card, and the card is a
    // container with controls of its own.
    engine::Node* card = ferv::MenuStorage::getCard(on->getControlByName("nodeCard"));
    ASSERT_NE(card, nullptr);
    engine::Node* button =
        dynamic_cast<QuorvelLib::NodeContainer*>(card)->getControlByName("btnCardPlayer");
    ASSERT_NE(button, nullptr);
    // The tag carries the card's id. The handler gets nothing but the button, so this is how it
    // knows which card to open.
    EXPECT_EQ(button->getTag(), kCardId);
    // What the card's button sends when tapped.
    picker->onCardPlayer(button, 32);
    frames.step(2);
    EXPECT_EQ(picker->getLastPlayerId(), kCardId);
    ASSERT_TRUE(topIs<ferv::MenuTrainning>());

    // The growth screen raised the card's level and a new card came in.
    ferv::GlobalData::sharedGlobalData()->getUserTeam().Players.at(kCardId).__set_Level(12);
    // Both changes are made in the client's data only. The rebuilt grid must take them from there,
    // since the count below still allows just the one call from opening.
    addCard(30, 1);
    ASSERT_TRUE(press(top(), "btnBack"));
    frames.step(2);
    ASSERT_EQ(top(), picker);
    EXPECT_EQ(rowIds(), (std::vector<int>{kCardId, 30}));
    // The cell is looked up again because the rebuild may have replaced the one held since before
    // the tap.
    ASSERT_NE(cell(kCardId), nullptr);
    EXPECT_EQ(labelOf(cell(kCardId), "level"), "12");
    EXPECT_EQ(world.callsTo(MenuUpdatePlayers::kGetPlayerStates).size(), 1u);
}

// Having no cards is not a failure: loading still completes, and only the rows are missing.
TEST_F(MenuUpdatePlayersTest, AnEmptyTeamGivesAnEmptyGrid) {
    ferv::GlobalData::sharedGlobalData()->getUserTeam().Players.clear();
    open();
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(rowIds().empty());
}

}  // namespace
