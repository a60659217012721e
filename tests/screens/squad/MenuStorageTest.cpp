// The storage screen against the game world: the grid waits for the player
// states, what a card shows for its state and the info kind of its tab,
// selecting cards for sale, the sale with its two ways of removing the
// sold cards, and using a commodity within the room left in the bag.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/MessageBox.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/scene/MenuNumberSelector.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/squad/MenuFormation.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuStorageExpansion.h"
#include "sellGoodsPlayers_types.h"
#include "tests/screens/squad/StorageFixture.h"
#include "tools/testserver/StorageServices.h"
#include "useCommodity_types.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuStorage;
using squadtest::goodsOf;
using squadtest::storagePlayer;

// Puts players and goods into the fixture's data, opens the storage on the scene stack and works
// it mostly by calling its handlers with the control a tap would pass. Players, goods and starting
// states go in before open(), which returns once the player states have arrived. Calls are
// answered while frames are pumped, so checks on a reply wait with pumpUntil, and checks that
// nothing was sent drain first. In these calls 21 fetches the player states, 90 is the sale and
// 16000 the use of a commodity. CommodityTest builds on the same helpers with a bag of a set size.
class MenuStorageTest : public squadtest::StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        services = std::make_unique<testserver::StorageServices>(world);
        // The chosen info kinds are static and outlive the screen, so a kind left by one test
        // would decide what the next one shows.
        for (int& kind : MenuStorage::s_cardInfoType) kind = 0;
        // Prices by rank (outer) and level - 1 (inner).
        data->getGlobalVals().CardPriceDef.__set_CardPriceGrid({{5, 6}, {7, 8}, {9, 10}});
        data->getUserbase().__set_Level(5);
        // Each player's level equals its id, so all four start below the user's level 5. Ranks are
        // id % 3: 1, 2, 0 and 1. Player 2, with rank 2 and level 2, is therefore priced by row 2,
        // column 1 of the grid, which is 10.
        for (int id = 1; id <= 4; ++id) putPlayer(storagePlayer(id, 100 + id, id % 3, id));
    }
    void TearDown() override {
        // The pointer only borrows the screen, so it is cleared before the fixture takes the
        // scenes and the world down.
        storage = nullptr;
        StorageFixture::TearDown();
    }

    // Creates and pushes the screen, then pumps until the player states are in, because the grid
    // has no rows before that. The two extra frames let the rows get their cells, which cell() and
    // cardActor() need. A test that expects the states to fail can't use this helper, as the wait
    // would fail too. The checks are EXPECT because an ASSERT can't be used in a function that
    // returns a value.
    MenuStorage* open() {
        storage = MenuStorage::create();
        EXPECT_NE(storage, nullptr);
        push(storage);
        EXPECT_TRUE(pumpUntil([&] { return storage->getHasPlayerStates(); }));
        frames.step(2);
        return storage;
    }
    QuorvelLib::ZelkGrid* grid() const {
        return storage->getControlByName<QuorvelLib::ZelkGrid>("cardGrid");
    }
    // Gives null for a card that is in the grid's data but scrolled out of view, as only rows near
    // the visible part are bound to a cell.
    QuorvelLib::ZelkItem* cell(int guid) const { return grid()->getItemByGuid(guid); }
    QuorvelLib::Actor* cardActor(int guid) const {
        QuorvelLib::ZelkItem* c = cell(guid);
        return c ? c->getControlByName<QuorvelLib::Actor>("cardActor") : nullptr;
    }
    // Calls the filter handler with the tab's own box, then steps two frames so that the new rows
    // are bound. Switching also ends sell mode and drops the selection, so tests turn sell mode on
    // again after each call.
    void tab(const char* box) {
        storage->onFilter(storage->getControlByName<QuorvelLib::ZelkCheckBox>(box));
        frames.step(2);
    }
    void sellMode(bool on) {
        auto* box = storage->getControlByName<QuorvelLib::ZelkCheckBox>("modeSell");
        // Set without its event, so the handler runs once, through the direct call below, with the
        // box already in its new state.
        box->setCheckedNoEvent(on);
        storage->onSellMode(box);
    }
    // Works like sellMode(): the box changes silently first and the handler is then called once.
    // It needs sell mode to be on for the selection to mean anything.
    void selectAll(bool on) {
        auto* box = storage->getControlByName<QuorvelLib::ZelkCheckBox>("btnSelectAll");
        box->setCheckedNoEvent(on);
        storage->onSelectAll(box);
    }
    bool selectAllChecked() const {
        return storage->getControlByName<QuorvelLib::ZelkCheckBox>("btnSelectAll")->getChecked();
    }
    // Taps a player's card button (the sender's tag is the card).
    void tapPlayer(int guid) {
        QuorvelLib::Actor* actor = cardActor(guid);
        // A fatal check in a helper leaves only the helper. The test goes on, and its own checks
        // then fail on the selection that was not made.
        ASSERT_NE(actor, nullptr);
        QuorvelLib::Actor* card = MenuStorage::getCard(actor->getControlByName("nodeCard"));
        ASSERT_NE(card, nullptr);
        storage->onCardPlayer(card->getControlByName("btnCardPlayer"));
    }
    // Reads the short message the screen shows on itself, which is separate from the MessageBox
    // scene that topIs looks for.
    std::string riseUp() const {
        QuorvelLib::Actor* box = storage->getMessageBox();
        return box ? labelOf(box, "langMsg") : "";
    }

    std::unique_ptr<testserver::StorageServices> services;
    MenuStorage* storage = nullptr;
};

TEST_F(MenuStorageTest, TheGridStaysEmptyUntilThePlayerStatesArrive) {
    // Fails the request for the player states once. The second opening below is answered normally
    // by the service.
    world.script(21, testserver::Reply::withStatus(500));
    // Built by hand and not through open(), which would wait for states that never come here.
    storage = MenuStorage::create();
    push(storage);
    drain();
    frames.step(2);
    EXPECT_TRUE(guids(grid()).empty());
    EXPECT_FALSE(storage->getHasPlayerStates());
    // A fresh screen asks again and builds the players tab, strongest first.
    QuorvelLib::Director::popScene();
    frames.step(2);
    open();
    EXPECT_EQ(guids(grid()).size(), 4u);
    // One event for each opening, so the screen whose states failed is counted as well.
    EXPECT_EQ(events("ENTER_STORAGE_COUNT").size(), 2u);
    EXPECT_FALSE(visible(storage, "empty"));
}

TEST_F(MenuStorageTest, EachTabListsItsGoodsAndSaysWhenItHasNone) {
    putGoods(goodsOf(11, ks::CategoryType::Exp));
    putGoods(goodsOf(12, ks::CategoryType::Exp));
    putGoods(goodsOf(13, ks::CategoryType::Money));
    putGoods(goodsOf(14, ks::CategoryType::Commodity));
    open();
    struct Row {
        const char* box;
        std::vector<int> rows;
        int columns;
        std::string empty;
    };
    // Goods 11 and 12 share a tab, the uniform tab has no goods and must show its text, and
    // commodities are laid out in a single column where the other tabs use five.
    const Row rows[] = {{"expCard", {11, 12}, 5, ""},
                        {"uniformCard", {}, 5, "no T436"},
                        {"moneyCard", {13}, 5, ""},
                        {"commodityCard", {14}, 1, ""}};
    for (const Row& c : rows) {
        SCOPED_TRACE(c.box);
        tab(c.box);
        std::vector<int> shown = guids(grid());
        // Sorted because only the membership of a tab is checked here, not the order of its rows.
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, c.rows);
        EXPECT_EQ(grid()->getColsCount(), c.columns);
        EXPECT_EQ(visible(storage, "empty"), !c.empty.empty());
        if (!c.empty.empty()) {
            EXPECT_EQ(labelOf(storage, "empty"), c.empty);
        }
    }
}

TEST_F(MenuStorageTest, TheInfoKindOfATabStaysChosenWhenTheScreenOpensAgain) {
    open();
    // The stored value was reset to 0 in SetUp, and the players tab reads that as its first kind,
    // 2.
    EXPECT_EQ(storage->currentInfoKind(), 2);
    EXPECT_EQ(timelineOf(cardActor(1)), "info2");
    storage->onSwitchInfo(nullptr);
    EXPECT_EQ(storage->currentInfoKind(), 3);
    EXPECT_EQ(timelineOf(cardActor(1)), "info3");
    QuorvelLib::Director::popScene();
    frames.step(2);
    open();
    EXPECT_EQ(storage->currentInfoKind(), 3);
    // Past the last kind of the tab it starts again.
    storage->onSwitchInfo(nullptr);
    // From kind 3 it takes two switches to get back to 2, so this tab's cycle has one more stop
    // between them.
    storage->onSwitchInfo(nullptr);
    EXPECT_EQ(storage->currentInfoKind(), 2);
    // Sell mode always shows the price.
    sellMode(true);
    EXPECT_EQ(timelineOf(cardActor(1)), "info1");
    // Rank 2 selects the row {9, 10} and level 2 selects index 1 in it, which gives 10.
    EXPECT_EQ(labelOf(cardActor(2), "money"), "10");
}

TEST_F(MenuStorageTest, ACardShowsOneMarkForItsState) {
    struct Row {
        int32_t player;
        int8_t state;
        bool inUse, training, locked;
    };
    // Player 5 has no entry at all.
    const Row rows[] = {{1, 0x01, true, false, false},
                        {2, 0x10, false, true, false},
                        {3, 0x20, false, false, true},
                        {4, 0x30, false, true, false},
                        {5, 0x00, false, false, false}};
    putPlayer(storagePlayer(5, 105));
    services->setPlayerStates({{1, 0x01}, {2, 0x10}, {3, 0x20}, {4, 0x30}});
    open();
    for (const Row& c : rows) {
        SCOPED_TRACE(c.player);
        QuorvelLib::Actor* actor = cardActor(c.player);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(visible(actor, "using"), c.inUse);
        EXPECT_EQ(visible(actor, "training"), c.training);
        EXPECT_EQ(visible(actor, "locked"), c.locked);
    }
}

TEST_F(MenuStorageTest, TheLevelIsRedFromTheUsersLevelUp) {
    putPlayer(storagePlayer(5, 105, 1, 5));
    open();
    auto* below = cardActor(4)->getControlByName<engine::LabelTTF>("level");
    auto* same = cardActor(5)->getControlByName<engine::LabelTTF>("level");
    EXPECT_EQ(below->getString(), "4");
    // The green part tells the two colours apart: 255 for level 4 and 0 for level 5. The user's
    // level is 5, so a card at exactly that level is already red.
    EXPECT_EQ(below->getColor().g, 255);
    EXPECT_EQ(same->getColor().r, 255);
    EXPECT_EQ(same->getColor().g, 0);
    EXPECT_EQ(labelOf(cardActor(5), "type"), "T440");
}

// Walks every tab through select-all. On the players tab a state of 0 counts as free, so player 1
// is taken along with 3 and 4, and only player 2 is left out. On the goods tabs the experience and
// money goods are taken, while the uniform and the commodity stay unselected although each has a
// row.
TEST_F(MenuStorageTest, SelectAllTakesWhatEachTabMaySell) {
    services->setPlayerStates({{1, 0}, {2, 1}});
    putGoods(goodsOf(11, ks::CategoryType::Exp));
    putGoods(goodsOf(12, ks::CategoryType::Uniform));
    putGoods(goodsOf(13, ks::CategoryType::Money));
    putGoods(goodsOf(14, ks::CategoryType::Commodity));
    open();
    sellMode(true);
    selectAll(true);
    // Player 2 is busy; 1 has a state of 0, 3 and 4 none.
    EXPECT_EQ(storage->getPlayersToSell().size(), 3u);
    EXPECT_EQ(storage->getPlayersToSell().count(2), 0u);
    EXPECT_EQ(labelOf(storage, "numCard"), "3");
    struct Row {
        const char* box;
        std::vector<int> goods;
    };
    const Row rows[] = {
        {"expCard", {11}}, {"uniformCard", {}}, {"moneyCard", {13}}, {"commodityCard", {}}};
    for (const Row& c : rows) {
        SCOPED_TRACE(c.box);
        tab(c.box);
        // The tab switch has ended sell mode, so it must be turned on again before select-all.
        EXPECT_FALSE(storage->getSellMode());
        sellMode(true);
        selectAll(true);
        std::vector<int> chosen;
        for (const auto& entry : storage->getGoodsToSell()) chosen.push_back(entry.first);
        EXPECT_EQ(chosen, c.goods);
        selectAll(false);
        EXPECT_TRUE(storage->getGoodsToSell().empty());
    }
}

TEST_F(MenuStorageTest, ABusyCardIsRefusedAndTheLastDeselectionUnchecksSelectAll) {
    services->setPlayerStates({{2, 0x20}});
    open();
    sellMode(true);
    tapPlayer(2);
    EXPECT_TRUE(storage->getPlayersToSell().empty());
    EXPECT_EQ(riseUp(), "T433");
    // The refused tap still makes the card the one for the detail button. That is how a locked
    // card can be opened from sell mode.
    EXPECT_EQ(storage->getDetailCardId(), 2);
    selectAll(true);
    ASSERT_EQ(storage->getPlayersToSell().size(), 3u);
    tapPlayer(1);
    tapPlayer(3);
    // Select-all chose 1, 3 and 4. After two of them are given back one is left, and the box stays
    // checked until that one goes too.
    EXPECT_TRUE(selectAllChecked());
    tapPlayer(4);
    EXPECT_TRUE(storage->getPlayersToSell().empty());
    EXPECT_FALSE(selectAllChecked());
    EXPECT_TRUE(world.callsTo(90).empty());
}

TEST_F(MenuStorageTest, SellingNothingSendsNothing) {
    open();
    sellMode(true);
    storage->onAskSaleAll(storage->getControlByName("btnSellAll"));
    EXPECT_EQ(riseUp(), "T432");
    EXPECT_FALSE(topIs<ferv::MessageBox>());
    // Calls the sale step directly, past the question, to show that it checks for an empty
    // selection itself.
    storage->onSaleAll(nullptr);
    drain();
    EXPECT_TRUE(world.callsTo(90).empty());
}

TEST_F(MenuStorageTest, ASaleAsksThenSendsBothListsAscendingAndRecordsTwoEvents) {
    putGoods(goodsOf(12, ks::CategoryType::Exp));
    putGoods(goodsOf(11, ks::CategoryType::Exp));
    open();
    sellMode(true);
    // Tapped in descending order, so a request with 1 before 3 shows that the ids go out sorted
    // and not in the order of the taps.
    tapPlayer(3);
    tapPlayer(1);
    tab("expCard");
    sellMode(true);
    selectAll(true);
    // Leaving a tab leaves sell mode and forgets the players; choose again.
    tab("playerCard");
    sellMode(true);
    tapPlayer(3);
    tapPlayer(1);
    storage->onAskSaleAll(nullptr);
    ASSERT_TRUE(topIs<ferv::MessageBox>());
    EXPECT_EQ(labelOf(top(), "title"), "T241");
    EXPECT_EQ(labelOf(top(), "msg"), "T431");
    frames.step(2);
    // In this dialog the control named btnIgnore is the one that confirms. It is tapped for real,
    // so the path from the dialog back to the sale is covered too.
    engine::Node* yes = top()->getControlByName("btnIgnore");
    ASSERT_NE(yes, nullptr);
    taps.tapNode(yes);
    frames.step(6);
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(90).size() == 1; }));
    const auto sent = world.requests<tr::sellGoodsPlayers::Request>(90)[0];
    EXPECT_EQ(sent.Players2Sell, (std::vector<int32_t>{1, 3}));
    // The goods chosen on expCard were dropped when that tab was left, so the list goes out empty.
    EXPECT_TRUE(sent.Goods2Sell.empty());
    // A sale records one event for players and one for goods, in that order. The goods event is
    // written even when its count is 0.
    ASSERT_TRUE(pumpUntil([&] { return events("SALE_CARD_COUNT").size() == 2; }));
    const auto sales = events("SALE_CARD_COUNT");
    EXPECT_EQ(sales[0]->map.at("T421"), "T422");
    EXPECT_EQ(sales[0]->map.at("T204"), "2");
    EXPECT_EQ(sales[1]->map.at("T421"), "T423");
    EXPECT_EQ(sales[1]->map.at("T204"), "0");
    // The new balance is the one the server holds after the sale.
    EXPECT_EQ(data->getUserbase().SoftMoney, world.state().user.SoftMoney);
    EXPECT_GT(data->getUserbase().SoftMoney, 0);
    EXPECT_EQ(data->getUserTeam().Players.size(), 2u);
}

// Runs the same sale twice. With a limit of 1 the reply lists only player 1 of the two sold, and
// the screen builds its rows anew. With -1 the reply lists both, and the screen removes just those
// two rows. The address of player 4's row data tells the ways apart: it changes in a rebuild and
// stays the same when rows are deleted in place.
TEST_F(MenuStorageTest, AShortSoldListRebuildsTheGridAndAFullOneDeletesInPlace) {
    for (int limit : {1, -1}) {
        SCOPED_TRACE(limit);
        // Put back on each pass, since the sale of the pass before took players out of the team.
        for (int id = 1; id <= 4; ++id) putPlayer(storagePlayer(id, 100 + id, id % 3, id));
        services->setSoldListLimit(limit);
        open();
        const QuorvelLib::ZelkItemData* kept = grid()->getItemDataByGuid(4);
        sellMode(true);
        tapPlayer(1);
        tapPlayer(2);
        storage->onSaleAll(nullptr);
        ASSERT_TRUE(pumpUntil(
            [&] { return !storage->getSellMode() || storage->getPlayersToSell().empty(); }));
        // The world keeps its calls across both passes, so the second pass expects two in total.
        ASSERT_TRUE(pumpUntil([&] { return world.callsTo(90).size() == (limit == 1 ? 1u : 2u); }));
        drain();
        frames.step(2);
        const QuorvelLib::ZelkItemData* after = grid()->getItemDataByGuid(4);
        if (limit == 1) {
            EXPECT_NE(after, kept);
            // Only the listed player leaves the team; the other stays shown.
            EXPECT_EQ(data->getUserTeam().Players.count(2), 1u);
        } else {
            EXPECT_EQ(after, kept);
            EXPECT_EQ(data->getUserTeam().Players.count(2), 0u);
        }
        EXPECT_EQ(data->getUserTeam().Players.count(1), 0u);
        const std::vector<int> shown = guids(grid());
        EXPECT_EQ(std::count(shown.begin(), shown.end(), 1), 0);
        EXPECT_TRUE(storage->getPlayersToSell().empty());
        // Takes this pass's screen off the stack, so the next pass opens a new one.
        QuorvelLib::Director::popScene();
        frames.step(2);
    }
}

TEST_F(MenuStorageTest, ARefusedSaleTakesOnlyThePlayerStates) {
    tr::sellGoodsPlayers::Response refusal;
    refusal.__set_Result(3);
    refusal.__set_Message("not now");
    // Money and sold ids are filled in to show that a refusal ignores them: had they been applied,
    // the balance would be 999 and the team would have three players. Of the data in this reply
    // only PlayersState is taken over, and it replaces the whole map.
    refusal.__set_SoftMoney(999);
    refusal.__set_SoldPlayerIdList({1});
    refusal.__set_PlayersState({{4, 0x01}});
    world.script(90, testserver::Reply::record(refusal));
    open();
    sellMode(true);
    tapPlayer(1);
    storage->onSaleAll(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MessageBox>(); }));
    EXPECT_EQ(labelOf(top(), "msg"), "not now");
    EXPECT_EQ(data->getPlayerStates(), (ferv::GlobalData::PlayerStateMap{{4, 0x01}}));
    EXPECT_EQ(data->getUserbase().SoftMoney, 0);
    EXPECT_EQ(data->getUserTeam().Players.size(), 4u);
    // The selection survives a refusal, so the user can try again without choosing anew.
    EXPECT_EQ(storage->getPlayersToSell().size(), 1u);
}

TEST_F(MenuStorageTest, EnteringAgainDropsSelectedPlayersThatNowHaveAState) {
    open();
    sellMode(true);
    tapPlayer(1);
    tapPlayer(3);
    ferv::MenuGoodsDetail* above = ferv::MenuGoodsDetail::create();
    push(above);
    // The state is 0, yet the player is dropped: on entering, having an entry at all is enough.
    // Select-all differs here, as it still takes a player whose entry is 0.
    data->getPlayerStates()[3] = 0;
    QuorvelLib::Director::popScene();
    frames.step(3);
    EXPECT_EQ(storage->getPlayersToSell().size(), 1u);
    EXPECT_EQ(storage->getPlayersToSell().count(1), 1u);
    EXPECT_EQ(labelOf(storage, "numCard"), "1");
}

TEST_F(MenuStorageTest, TheBagWidgetTurnsBrownAndItsButtonOpensTheEnlargement) {
    open();
    QuorvelLib::Actor* widget = storage->getBagWidget();
    ASSERT_NE(widget, nullptr);
    engine::Node* frame = widget->getControlByName("frame");
    ASSERT_NE(frame, nullptr);
    const engine::Color3B colour = frame->getColor();
    EXPECT_EQ(std::vector<int>({colour.r, colour.g, colour.b}), std::vector<int>({160, 110, 60}));
    engine::Node* button = widget->getControlByName("btnDilatation");
    ASSERT_NE(button, nullptr);
    // A real tap, so the test also covers that the widget's button is wired to the screen.
    taps.tapNode(button);
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuStorageExpansion>());
}

// Taps the real button, whereas tapPlayer() calls the handler itself. If the button lost its
// handler, only a test like this one would notice.
TEST_F(MenuStorageTest, ACardsOwnButtonOpensItsDetail) {
    open();
    QuorvelLib::Actor* actor = cardActor(1);
    ASSERT_NE(actor, nullptr);
    QuorvelLib::Actor* card = MenuStorage::getCard(actor->getControlByName("nodeCard"));
    ASSERT_NE(card, nullptr);
    engine::Node* button = card->getControlByName("btnCardPlayer");
    ASSERT_NE(button, nullptr);
    taps.tapNode(button);
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuPlayerDetail>());
    EXPECT_EQ(data->getCurPlayer().PlayerId, 1);
}

TEST_F(MenuStorageTest, TappingACardOutsideSellModeOpensItsDetail) {
    putGoods(goodsOf(11, ks::CategoryType::Exp));
    open();
    tapPlayer(3);
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuPlayerDetail>());
    // Mode 2 is how a card opens outside sell mode. The detail button in sell mode uses mode 1.
    EXPECT_EQ(ferv::MenuPlayerDetail::s_openMode, 2);
    EXPECT_EQ(data->getCurPlayer().PlayerId, 3);
    EXPECT_EQ(storage->getLastPlayerId(), 3);
    QuorvelLib::Director::popScene();
    frames.step(2);
    tab("expCard");
    QuorvelLib::Actor* card = MenuStorage::getCard(cardActor(11)->getControlByName("nodeCard"));
    ASSERT_NE(card, nullptr);
    // The goods card's own button, tapped.
    engine::Node* goodsButton = card->getControlByName("btnCardGoods");
    ASSERT_NE(goodsButton, nullptr);
    // The return from the player's detail has to be finished, as a tap while touch is off would
    // not reach the button.
    ASSERT_TRUE(pumpUntil([&] { return touchEnabled(); }));
    taps.tapNode(goodsButton);
    frames.step(6);
    EXPECT_TRUE(topIs<ferv::MenuGoodsDetail>());
    EXPECT_EQ(data->getCurGoods().Id, 11);
}

TEST_F(MenuStorageTest, ReturningFromADetailScrollsBackToThatCard) {
    for (int id = 5; id <= 60; ++id) putPlayer(storagePlayer(id, 100 + id, 1, 1 + id % 9));
    open();
    const std::vector<int> order = guids(grid());
    ASSERT_EQ(order.size(), 60u);
    const int last = order.back();
    // Far down the grid: not bound while the grid stands at its top.
    ASSERT_EQ(cell(last), nullptr);
    // The card's own button doesn't exist while its row is unbound. The handler finds the card by
    // the sender's tag, so a plain node with that tag does the same job.
    engine::Node* button = engine::Node::create();
    button->setTag(last);
    storage->onCardPlayer(button);
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MenuPlayerDetail>());
    QuorvelLib::Director::popScene();
    frames.step(3);
    ASSERT_EQ(top(), storage);
    EXPECT_NE(cell(last), nullptr);
    // The first card is no longer bound, which shows that the grid really moved and didn't just
    // bind more rows.
    EXPECT_EQ(cell(order.front()), nullptr);
}

class CommodityTest : public MenuStorageTest {
protected:
    // Four players take four places; the commodity itself takes none.
    void withFreePlaces(int free) {
        ks::Goods box = goodsOf(20, ks::CategoryType::Commodity, 5);
        box.__set_Package(2);
        box.__set_Profile("box.png");
        putGoods(box);
        data->getUserbase().__set_BagSize(4 + free);
        open();
        tab("commodityCard");
    }
    void use() {
        QuorvelLib::ZelkItem* commodity = cell(20);
        ASSERT_NE(commodity, nullptr);
        storage->onUseCommodity(commodity->getControlByName("btnUseCommodity"));
        frames.step(2);
    }
};

// Three places divided by a Package of 2 leave room for one use. With nothing to choose the picker
// is skipped and the call goes out directly. Afterwards the quantity is 5 - 1 = 4 and the reward
// of 7 coins is in both the user's balance and the result screen.
TEST_F(CommodityTest, ThreeFreePlacesAllowOneUseSentAtOnce) {
    ks::structRewards rewards;
    rewards.__set_SoftMoney(7);
    services->setCommodityRewards(rewards);
    withFreePlaces(3);
    use();
    EXPECT_FALSE(topIs<ferv::MenuNumberSelector>());
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuFragResult>(); }));
    const auto sent = world.requests<tr::useCommodity::Request>(16000);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].GoodsId, 20);
    EXPECT_EQ(sent[0].useCount, 1);
    EXPECT_EQ(data->getBag().at(20).Quantity, 4);
    EXPECT_EQ(data->getUserbase().SoftMoney, 7);
    EXPECT_EQ(ferv::MenuFragResult::getRewardsData().SoftMoney, 7);
}

TEST_F(CommodityTest, AFullBagRefusesWithoutACall) {
    withFreePlaces(0);
    use();
    EXPECT_EQ(riseUp(), "T424");
    drain();
    EXPECT_TRUE(world.callsTo(16000).empty());
}

TEST_F(CommodityTest, RoomForMoreThanTheQuantityOffersThePickerUpToTheQuantity) {
    withFreePlaces(10);
    use();
    auto* picker = dynamic_cast<ferv::MenuNumberSelector*>(top());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getMinValue(), 1);
    // Ten places divided by a Package of 2 give 5, and five are in the bag, so the picker ends at
    // 5. Nothing is sent until it is confirmed.
    EXPECT_EQ(picker->getMaxValue(), 5);
    EXPECT_TRUE(world.callsTo(16000).empty());
}

TEST_F(CommodityTest, TheIconTakesOnlyAPlainPictureName) {
    ks::Goods box = goodsOf(21, ks::CategoryType::Commodity, 1);
    // This name has a folder part, so the icon gets no web address and no file path from it. The
    // row itself is still shown with its number.
    box.__set_Profile("../x.png");
    putGoods(box);
    withFreePlaces(1);
    auto* plain = cell(20)->getControlByName<QuorvelLib::ZelkWebImage>("icon");
    auto* hostile = cell(21)->getControlByName<QuorvelLib::ZelkWebImage>("icon");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(hostile, nullptr);
    EXPECT_NE(plain->getUrl().find("/ferv/playerProfile/box.png"), std::string::npos);
    EXPECT_EQ(plain->getBoundleFilePath(), "res/images/card/box.png");
    EXPECT_EQ(hostile->getUrl(), "");
    EXPECT_EQ(hostile->getBoundleFilePath(), "");
    EXPECT_EQ(hostile->getLocalFilePath(), "");
    EXPECT_EQ(labelOf(cell(21), "num"), "1");
}

TEST_F(CommodityTest, TheCountChosenOnThePickerIsTheCountSent) {
    withFreePlaces(10);
    use();
    auto* picker = dynamic_cast<ferv::MenuNumberSelector*>(top());
    ASSERT_NE(picker, nullptr);
    picker->onInc(nullptr);
    picker->onInc(nullptr);
    // The picker starts at 1, so two steps up make 3.
    ASSERT_EQ(picker->getCurValue(), 3);
    picker->onOk(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !world.callsTo(16000).empty(); }));
    const auto sent = world.requests<tr::useCommodity::Request>(16000);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].GoodsId, 20);
    EXPECT_EQ(sent[0].useCount, 3);
    // The request is visible before its reply is handled, so the quantity, 5 - 3 = 2, is waited
    // for separately.
    ASSERT_TRUE(pumpUntil([&] { return data->getBag().at(20).Quantity == 2; }));
}

TEST_F(MenuStorageTest, TheDetailButtonOpensTheChosenCardOnlyForLocking) {
    putGoods(goodsOf(11, ks::CategoryType::Exp));
    open();
    sellMode(true);
    tapPlayer(2);
    ASSERT_EQ(storage->getDetailCardId(), 2);
    EXPECT_TRUE(visible(cell(2), "btnDetail"));
    storage->onCardDetail(nullptr);
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MenuPlayerDetail>());
    // Opened through the detail button, the card comes up in mode 1 and not in mode 2 as from a
    // plain tap.
    EXPECT_EQ(ferv::MenuPlayerDetail::s_openMode, 1);
    EXPECT_EQ(data->getCurPlayer().PlayerId, 2);
    EXPECT_EQ(storage->getLastPlayerId(), 2);
    QuorvelLib::Director::popScene();
    frames.step(2);
    // On a goods tab the same button opens the goods.
    // A tab switch ends sell mode.
    tab("expCard");
    sellMode(true);
    QuorvelLib::Actor* card = MenuStorage::getCard(cardActor(11)->getControlByName("nodeCard"));
    ASSERT_NE(card, nullptr);
    storage->onCardGoods(card->getControlByName("btnCardGoods"));
    ASSERT_EQ(storage->getDetailCardId(), 11);
    storage->onCardDetail(nullptr);
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuGoodsDetail>());
    EXPECT_EQ(data->getCurGoods().Id, 11);
}

TEST_F(MenuStorageTest, HidingTheDetailButtonForgetsTheCard) {
    open();
    sellMode(true);
    tapPlayer(2);
    ASSERT_TRUE(visible(cell(2), "btnDetail"));
    storage->onHide(nullptr);
    EXPECT_FALSE(visible(cell(2), "btnDetail"));
    // -1 stands for no card. onCardDetail checks for it, so the call below leaves the storage on
    // top.
    EXPECT_EQ(storage->getDetailCardId(), -1);
    // With nothing chosen the button opens nothing.
    storage->onCardDetail(nullptr);
    frames.step(2);
    EXPECT_EQ(top(), storage);
}

TEST_F(MenuStorageTest, TheFormationButtonTakesTheStoragesPlace) {
    start(screenbase::BaseScreen::make());
    open();
    const size_t depth = QuorvelLib::Director::getSceneStack().size();
    storage->onFormation(nullptr);
    frames.step(3);
    EXPECT_TRUE(topIs<ferv::MenuFormation>());
    // The depth is the same as before, so the formation replaced the storage and was not pushed
    // over it.
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), depth);
    // The storage has left the stack, so the pointer must not be used any more.
    storage = nullptr;
}

TEST_F(MenuStorageTest, BackReturnsToTheScreenBelow) {
    // Back needs a screen to return to, so one is started beneath the storage first.
    start(screenbase::BaseScreen::make());
    open();
    storage->onBack(nullptr);
    frames.step(3);
    EXPECT_TRUE(topIs<screenbase::BaseScreen>());
    storage = nullptr;
}

}  // namespace
