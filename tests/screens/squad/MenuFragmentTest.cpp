// The fragments screen against the game world: the two fragment lists with
// their groups, counts and general fragments, the exchanges and their
// events, where to get a fragment, the clone list and the split grid.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "copyPlayer_types.h"
#include "core/base/MessageBox.h"
#include "core/home/MenuMain.h"
#include "disassemblyPlayers_types.h"
#include "getTargetClub_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkList.h"
#include "screens/modes/MenuChapter.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/squad/MenuFragment.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuStorage.h"
#include "tests/screens/squad/StorageFixture.h"
#include "tools/testserver/FragmentServices.h"
#include "usePieces_types.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuFragment;
using squadtest::goodsOf;
using squadtest::storagePlayer;

// A home screen that stays quiet: the stack only needs one to pop to.
class QuietHome : public ferv::MenuMain {
public:
    // A static factory is needed because the constructor is protected. initScreen takes the new
    // object and runs the set-up that makes it a usable screen.
    static QuietHome* make() { return initScreen(new QuietHome()); }
    bool onInit() override { return true; }
    void onEnterExt() override {}

protected:
    QuietHome() = default;
};

// Builds a Piece goods for the bag. `quantity` is what the player holds and `package` is what one
// exchange takes, so 20 held with a package of 10 is enough for two. `dropOut` also reaches the
// card that an exchange makes, as its UniqueID, which is why one test sets it to a value it can
// recognise.
ks::Goods fragment(int32_t id, int rank, int quantity, int package, int dropOut = 1) {
    ks::Goods g = goodsOf(id, ks::CategoryType::Piece, quantity);
    g.__set_Rank(static_cast<int8_t>(rank));
    g.__set_Package(package);
    g.__set_DropOut(dropOut);
    return g;
}

// Runs the real screen against the simulated server. A test fills the bag, the team and the server
// first, then calls open(), because the lists are built from the data present at that point.
// Changes made later show up only after the screen rebuilds the list concerned.
class MenuFragmentTest : public squadtest::StorageFixture {
protected:
    // The base SetUp comes first because the services attach to its world. JokerRate maps a rank
    // to the percentage of a package that general fragments may cover. Ranks 7 and 2 get 30 here,
    // and a test that uses another rank gets a cover of 0.
    void SetUp() override {
        StorageFixture::SetUp();
        services = std::make_unique<testserver::FragmentServices>(world);
        data->getGlobalVals().__set_JokerRate({{7, 30}, {2, 30}});
    }
    // The base class takes the scenes down, so the pointer to the screen is dropped before that.
    void TearDown() override {
        screen = nullptr;
        StorageFixture::TearDown();
    }

    // The client's copy and the server's copy must agree. The screen works out what can be
    // completed from the first, and the numbers checked after an exchange, a clone or a split
    // depend on the second.
    void setJokers(int count) {
        data->setGeneralFragNum(count);
        world.edit([count](testserver::WorldState& s) { s.user.__set_Joker(count); });
    }
    // Puts a home screen at the bottom and the fragments screen above it, so that going back and
    // jumping to the chapter map have somewhere to land. The frames let the push take effect
    // before a test reads the lists. The assertion leaves only this helper when it fails, not the
    // calling test.
    void open() {
        start(QuietHome::make());
        screen = MenuFragment::create();
        ASSERT_NE(screen, nullptr);
        push(screen);
        frames.step(2);
    }
    QuorvelLib::ZelkList* list(const char* name) const {
        return screen->getControlByName<QuorvelLib::ZelkList>(name);
    }
    QuorvelLib::ZelkGrid* grid() const {
        return screen->getControlByName<QuorvelLib::ZelkGrid>("cardGrid");
    }
    static std::string text(QuorvelLib::ZelkItemData* row, const char* key) {
        QuorvelLib::VariantPtr value = row ? row->getValue(key) : nullptr;
        return value ? value->getStringValue() : "<none>";
    }
    // The rows of a list as "title" or "timeline guid num general".
    std::vector<std::string> describe(const char* name) const {
        // Title rows carry a negative GUID, which is how they are told apart from fragments. The
        // general part is added only when the row has that key, so "collecting 5 5/10" and
        // "collecting 6 9/10 0/0" differ in whether the row shows general fragments at all, not
        // just in their number.
        std::vector<std::string> out;
        for (const auto& item : list(name)->getItemContainer()->getItemDatas()) {
            if (item->getGUID() < 0) {
                out.push_back(text(item.get(), "title.String"));
                continue;
            }
            std::string line = text(item.get(), "#animation") + " " +
                               std::to_string(item->getGUID()) + " " +
                               text(item.get(), "num.String");
            if (item->getValue("generalFrags.String"))
                line += " " + text(item.get(), "generalFrags.String");
            out.push_back(line);
        }
        return out;
    }
    // Calls the handler directly with the button found inside the row, so the handler has to work
    // out the fragment or footballer from the sender's place in the list. Names other than
    // btnExchange and btnGet go to onClone, so a new kind of button needs its own branch here.
    void tapIn(const char* name, int guid, const char* button) {
        QuorvelLib::ZelkItem* cell = list(name)->getItemByGuid(guid);
        ASSERT_NE(cell, nullptr);
        engine::Node* node = cell->getControlByName(button);
        ASSERT_NE(node, nullptr);
        if (std::string(button) == "btnExchange")
            screen->onExchange(node);
        else if (std::string(button) == "btnGet")
            screen->onGet(node);
        else
            screen->onClone(node);
    }
    // onMode reads the tab from the sender's tag, so a bare node is enough. The tests use 2 for
    // the clone list and 3 for the split grid, and the frames let the new tab fill before it is
    // read.
    void showTab(int tab) {
        engine::Node* sender = engine::Node::create();
        sender->setTag(tab);
        screen->onMode(sender);
        frames.step(2);
    }
    // Pops the screen on top once the engine runs it.
    void closeTop() {
        // The first frames let a screen that was just pushed finish entering, and the later ones
        // let the screen below become active again.
        frames.step(2);
        QuorvelLib::Director::popScene();
        frames.step(2);
    }
    // Returns the text of the screen's own message box, or an empty string when there is none.
    std::string riseUp() const {
        QuorvelLib::Actor* box = screen->getMessageBox();
        return box ? labelOf(box, "langMsg") : "";
    }

    std::unique_ptr<testserver::FragmentServices> services;
    MenuFragment* screen = nullptr;
};

// The general fragments must cover the gap and stay within the rate's limit. The gap here is 20 -
// 15 = 5 and the limit is 6. With 10 in hand the row shows 5/6, since no more than the gap is
// needed, and moves under the completable heading. With 4 in hand it shows 4/6 and stays a plain
// collecting row.
TEST_F(MenuFragmentTest, GeneralFragmentsMakeAFragmentCompletableOnlyWhenTheyFillTheGap) {
    struct Row {
        int jokers;
        std::vector<std::string> collecting;
    };
    // Package 20, 15 held, 30 % of 20 = 6 may be general fragments.
    const Row rows[] = {{10, {"T215", "collectedJoker 1 15/20 5/6"}},
                        {4, {"T201", "collecting 1 15/20 4/6"}}};
    for (const Row& c : rows) {
        SCOPED_TRACE(c.jokers);
        putGoods(fragment(1, 2, 15, 20));
        setJokers(c.jokers);
        open();
        EXPECT_EQ(describe("list2"), c.collecting);
        EXPECT_EQ(labelOf(screen, "num2"), "1");
        EXPECT_TRUE(visible(screen, "empty1"));
        // Both rows share one fixture, so the first screen is removed before the next open()
        // starts its own stack.
        QuorvelLib::Director::popAllAndRunWithScene(QuietHome::make());
        frames.step(2);
    }
}

// The fragments are put in out of rank order, so the expected order has to come from the screen.
// Rank 9 has its own heading, and ranks 1 and 0 share one with the higher rank first. Rank 3
// appears in neither list, although its exchanges are part of the total.
TEST_F(MenuFragmentTest, GroupsRunFromTheTopRankDownAndOtherRanksAreOnlyCounted) {
    putGoods(fragment(1, 0, 20, 10));
    putGoods(fragment(2, 9, 10, 10));
    putGoods(fragment(3, 1, 30, 10));
    putGoods(fragment(4, 3, 50, 10));
    // Rank 7 has a rate, yet with a DropOut of 0 this row is expected under heading T202 and
    // without a general part.
    putGoods(fragment(5, 7, 5, 10, 0));
    // Without a rate for its rank nothing covers the gap.
    putGoods(fragment(6, 5, 9, 10));
    setJokers(100);
    open();
    EXPECT_EQ(describe("list1"),
              (std::vector<std::string>{"T203", "collected 2 10/10", "T200", "collected 3 30/10",
                                        "collected 1 20/10"}));
    // 2 + 1 + 3 + 5 of the rank that is not listed.
    EXPECT_EQ(labelOf(screen, "num1"), "9+");
    EXPECT_TRUE(visible(screen, "numItem1"));
    EXPECT_EQ(describe("list2"), (std::vector<std::string>{"T202", "collecting 5 5/10", "T201",
                                                           "collecting 6 9/10 0/0"}));
}

// The number of exchanges and the bar both depend on dividing by the package, so a package of 0
// needs its own path: the fragment stays among the collecting ones with a bar of 0. The second
// fragment is the control, where 10 of 20 gives a bar of 50. Its gap of 10 is above the limit of
// 6, so even 100 general fragments leave it uncollected.
TEST_F(MenuFragmentTest, APackageOfZeroIsNeverCollectedAndItsBarStaysEmpty) {
    putGoods(fragment(1, 2, 5, 0));
    putGoods(fragment(2, 2, 10, 20));
    setJokers(100);
    open();
    EXPECT_TRUE(guids(list("list1")).empty());
    EXPECT_EQ(labelOf(screen, "num1"), "0");
    EXPECT_EQ(labelOf(screen, "num2"), "2");
    QuorvelLib::ZelkItem* zero = list("list2")->getItemByGuid(1);
    QuorvelLib::ZelkItem* half = list("list2")->getItemByGuid(2);
    ASSERT_NE(zero, nullptr);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(zero->getControlByName<QuorvelLib::ZelkProgressBar>("progress")->getLength(), 0.f);
    EXPECT_EQ(half->getControlByName<QuorvelLib::ZelkProgressBar>("progress")->getLength(), 50.f);
}

TEST_F(MenuFragmentTest, ExchangingOneRecordsTheGeneralFragmentsItUsesAndExchangingAllDoesNot) {
    // The gap is 20 - 18 = 2, within the limit of 6, so this exchange spends 2 general fragments
    // and takes the count from 10 to 8.
    ks::Goods nearly = fragment(1, 2, 18, 20);
    nearly.__set_DropOut(77);
    putGoods(nearly);
    setJokers(10);
    // Leaves room in the bag, because a full bag stops the exchange before a request is sent.
    data->getUserbase().__set_BagSize(500);
    open();
    tapIn("list2", 1, "btnExchange");
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuFragResult>(); }));
    EXPECT_EQ(world.requests<tr::usePieces::Request>(61)[0].GoodsIdList, std::vector<int32_t>{1});
    // The screen keeps the number of general fragments used, and the event checked below must
    // report the same 2.
    EXPECT_EQ(screen->getIntValues()["gsused"], 2);
    EXPECT_EQ(events("STAR_EXCHANGE_COUNT").size(), 1u);
    ASSERT_EQ(events("USE_STAR_COUNT").size(), 1u);
    EXPECT_EQ(events("USE_STAR_COUNT")[0]->map.at("T204"), "2");
    EXPECT_EQ(events("USE_STAR_AMMOUNT_COUNT").size(), 1u);
    // All 18 fragments went into the card, so the entry is removed from the bag and not left
    // behind with a quantity of 0.
    EXPECT_EQ(data->getBag().count(1), 0u);
    EXPECT_EQ(data->getGeneralFragNum(), 8);
    EXPECT_EQ(labelOf(screen, "GeneralFragNum"), "8");
    const int made = testserver::FragmentServices::kFirstNewCardId;
    // The UniqueID comes from the DropOut of 77 set above, and the card is found under the id the
    // server gave it. The result screen must list that same card among its rewards.
    EXPECT_EQ(data->getUserTeam().Players.at(made).UniqueID, 77);
    EXPECT_EQ(ferv::MenuFragResult::getRewardsData().Players.count(made), 1u);
    // The result screen has to go before the second exchange. Otherwise the next wait for a
    // MenuFragResult would be met at once by the old one.
    closeTop();

    // The analytics log is emptied so the counts below belong to the second exchange alone. The
    // world's request log is not emptied, which is why two requests are expected and the new one
    // is at index 1.
    squadtest::kAnalytics->clear();
    putGoods(fragment(2, 2, 20, 20));
    putGoods(fragment(3, 0, 40, 20));
    // The bag changed while the screen was open, so the collected list is rebuilt before
    // exchanging all.
    screen->initCollectedList();
    frames.step(2);
    screen->onExchangeAll(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuFragResult>(); }));
    const auto sent = world.requests<tr::usePieces::Request>(61);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].GoodsIdList, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(events("STAR_EXCHANGE_COUNT").size(), 1u);
    EXPECT_TRUE(events("USE_STAR_COUNT").empty());
    EXPECT_TRUE(events("USE_STAR_AMMOUNT_COUNT").empty());
}

// With a bag size of 0 there is no room for a card, although the fragment is complete at 20/20.
// Both the single exchange and the exchange of all must stop on the client. drain() gives a
// request time to reach the server, so the empty call list really means that none was sent.
TEST_F(MenuFragmentTest, AFullBagStopsAnExchangeBeforeAnyCall) {
    putGoods(fragment(1, 2, 20, 20));
    data->getUserbase().__set_BagSize(0);
    open();
    tapIn("list1", 1, "btnExchange");
    screen->onExchangeAll(nullptr);
    drain();
    EXPECT_TRUE(world.callsTo(61).empty());
}

// Two refusals with different messages. A fragment without clubs gets T1510. One whose stage is
// still ahead gets T1511 with the place it comes from: 12034 is shown as 12 and 3, and 1203 is
// beyond the last hard stage of 1000. Neither may ask the server for a target.
TEST_F(MenuFragmentTest, WhereToGetAFragmentDependsOnTheStagesReached) {
    ks::Goods none = fragment(1, 2, 1, 20);
    ks::Goods far = fragment(2, 2, 1, 20);
    far.__set_inClubs({12034});
    putGoods(none);
    putGoods(far);
    data->getUserbase().__set_LastHardId(1000);
    open();
    tapIn("list2", 1, "btnGet");
    EXPECT_EQ(riseUp(), "T1510");
    tapIn("list2", 2, "btnGet");
    EXPECT_EQ(riseUp(), "T1511 T736 12 3");
    drain();
    EXPECT_TRUE(world.callsTo(32).empty());
}

// Club 1030 belongs to stage 103, which is within the last normal stage of 200, so the screen asks
// the server for the target. The stage and the mode checked at the end match the reply set up
// through setTargetClub.
TEST_F(MenuFragmentTest, AReachedStageOpensTheChapterMapOnTheHomeScreenEvenAfterARefusal) {
    ks::Goods near = fragment(1, 2, 1, 20);
    near.__set_inClubs({1030});
    putGoods(near);
    data->getUserbase().__set_LastNormalId(200);
    services->setTargetClub(103, 1);
    // Call 304 is made to fail, and the map has to open all the same.
    world.scriptResult(304, 2, "busy");
    open();
    tapIn("list2", 1, "btnGet");
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuChapter>(); }));
    // The request identifies the fragment by 501, not by its goods id of 1.
    EXPECT_EQ(world.requests<tr::getTargetClub::Request>(32)[0].PieceUniqueId, 501);
    // The fragments screen is gone; the home screen lies right below.
    const auto& stack = QuorvelLib::Director::s_sceneStack;
    ASSERT_GE(stack.size(), 2u);
    EXPECT_NE(dynamic_cast<ferv::MenuMain*>(stack[stack.size() - 2]), nullptr);
    // The whole stack is searched, since a fragments screen left deeper down would come back when
    // the player leaves the map. From here on the checks use the shared data and the stack, not
    // `screen`.
    for (QuorvelLib::Scene* scene : stack) EXPECT_EQ(dynamic_cast<MenuFragment*>(scene), nullptr);
    EXPECT_EQ(data->getDirectStageId(), 103);
    EXPECT_EQ(data->getCurGameMode(), ks::MatchMode::MODE_HARD);
}

// On the way to the chapter map the friends and the guild friends are merged into one list. Id 2
// is in both and must appear once, so {1, 2} and {2, 3} become {1, 2, 3}.
TEST_F(MenuFragmentTest, FriendsAreJoinedWithoutRepeats) {
    ks::Goods near = fragment(1, 2, 1, 20);
    near.__set_inClubs({1030});
    putGoods(near);
    data->getUserbase().__set_LastNormalId(200);
    world.edit([](testserver::WorldState& s) {
        s.friends.resize(2);
        s.friends[0].__set_Id(1);
        s.friends[1].__set_Id(2);
        s.guildFriends.resize(2);
        s.guildFriends[0].__set_Id(2);
        s.guildFriends[1].__set_Id(3);
    });
    open();
    tapIn("list2", 1, "btnGet");
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuChapter>(); }));
    std::vector<int32_t> ids;
    for (const auto& friendBase : data->getFriends()) ids.push_back(friendBase.Id);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
}

// Rows are keyed by footballer, not by card. Cards 3 and 8 are both footballer 40 and share one
// row, which is built from card 3. The preview shows the card a clone would give, so the rank,
// level and advance of the owned card are reset, while its price of 12 general fragments is kept.
TEST_F(MenuFragmentTest, EachFootballerGetsOneCloneRowAsAFreshCard) {
    ks::Player first = storagePlayer(3, 40, 5, 30);
    first.__set_Joker(12);
    first.__set_Advance(2);
    putPlayer(first);
    putPlayer(storagePlayer(8, 40, 6, 40));
    ks::Player other = storagePlayer(5, 41);
    other.__set_Joker(30);
    putPlayer(other);
    open();
    showTab(2);
    EXPECT_EQ(guids(list("list3")), (std::vector<int>{41, 40}));
    const ks::Player& preview = screen->getClonePreviews().at(40);
    EXPECT_EQ(preview.PlayerId, 3);
    EXPECT_EQ(preview.Rank, 0);
    EXPECT_EQ(preview.Level, 1);
    EXPECT_EQ(preview.Advance, 0);
    EXPECT_EQ(text(list("list3")->getItemDataByGuid(40), "jokers.String"), "12");
}

// The split tab is opened before cloning so that its grid is already filled. Without that first
// visit the last check would pass even if cloning never marked the grid for a rebuild.
TEST_F(MenuFragmentTest, CloningAddsTheCardAndMarksTheSplitGridDirty) {
    ks::Player model = storagePlayer(3, 40);
    model.__set_Joker(4);
    putPlayer(model);
    setJokers(10);
    open();
    showTab(3);
    EXPECT_EQ(guids(grid()), std::vector<int>{3});
    showTab(2);
    tapIn("list3", 40, "btnClone");
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuFragResult>(); }));
    // The clone request names the footballer, 40, and not the owned card, 3. The price of 4 takes
    // the general fragments from 10 to 6.
    EXPECT_EQ(world.requests<tr::copyPlayer::Request>(63)[0].UniqueID, 40);
    EXPECT_EQ(data->getGeneralFragNum(), 6);
    EXPECT_EQ(data->getUserTeam().Players.size(), 2u);
    closeTop();
    showTab(3);
    EXPECT_EQ(guids(grid()).size(), 2u);
}

// Follows a split from choice to result: confirming with nothing chosen, choosing, the question,
// the request, and the clean-up of grid, team, states and selection.
TEST_F(MenuFragmentTest, SplittingOffersOnlyCardsWithoutAStateAndRemovesWhatWasSplit) {
    for (int id = 1; id <= 4; ++id) putPlayer(storagePlayer(id, 100 + id, id, 1));
    data->setPlayerStates({{2, 0}});
    // These are the states the server sends back with the split. They replace the client's map as
    // a whole, so the old entry of player 2 is gone at the end.
    services->setSplitStates({{1, 0}});
    setJokers(0);
    open();
    showTab(3);
    // Weakest first; player 2 has an entry, even of 0.
    EXPECT_EQ(guids(grid()), (std::vector<int>{1, 3, 4}));
    // With nothing chosen, the screen shows message T206 and does not go on to the question.
    screen->onSplitConfirm(nullptr);
    EXPECT_EQ(riseUp(), "T206");
    engine::Node* button = engine::Node::create();
    // A tap toggles a card, so tapping 3 twice leaves 4 and 1 chosen and the count at 2. The
    // detail card follows the last tap even when that tap removed the choice, so it is still 3.
    for (int id : {4, 1, 3, 3}) {
        button->setTag(id);
        screen->onCardPlayer(button);
    }
    EXPECT_EQ(labelOf(screen, "numCard"), "2");
    EXPECT_EQ(screen->getDetailCardId(), 3);
    screen->onSplitConfirm(nullptr);
    ASSERT_TRUE(topIs<ferv::MessageBox>());
    frames.step(2);
    // btnIgnore is the button that goes ahead with the split. It is pressed by a real tap, so the
    // box gets frames before it to be laid out and frames after it to run its callback.
    engine::Node* yes = top()->getControlByName("btnIgnore");
    ASSERT_NE(yes, nullptr);
    taps.tapNode(yes);
    frames.step(6);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuFragResult>(); }));
    // The ids go out in ascending order, although 4 was tapped before 1.
    EXPECT_EQ(world.requests<tr::disassemblyPlayers::Request>(62)[0].Players2Disassembly,
              (std::vector<int32_t>{1, 4}));
    // The split cards are taken out of the grid without a refill. Player 2 therefore stays out,
    // even though the new states no longer hold an entry for it.
    EXPECT_EQ(guids(grid()), std::vector<int>{3});
    EXPECT_EQ(data->getUserTeam().Players.count(1), 0u);
    EXPECT_EQ(data->getPlayerStates(), (ferv::GlobalData::PlayerStateMap{{1, 0}}));
    EXPECT_EQ(data->getGeneralFragNum(), 2 * testserver::FragmentServices::kJokersPerSplit);
    EXPECT_TRUE(screen->getPlayersToSplit().empty());
}

// The states can change while another screen is on top, so the grid has to be checked again on
// return. A card that is no longer allowed must leave the selection too, or the next split would
// still send it.
TEST_F(MenuFragmentTest, ACardThatGotAStateWhileItsDetailWasOpenLeavesTheGrid) {
    for (int id = 1; id <= 2; ++id) putPlayer(storagePlayer(id, 100 + id));
    open();
    showTab(3);
    engine::Node* button = engine::Node::create();
    button->setTag(2);
    screen->onCardPlayer(button);
    screen->onCardDetail(nullptr);
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MenuPlayerDetail>());
    EXPECT_EQ(ferv::MenuPlayerDetail::s_openMode, 0);
    // Written straight into the shared map while the detail screen covers the grid, so nothing
    // tells the fragments screen until it is entered again.
    data->getPlayerStates()[2] = 0x01;
    QuorvelLib::Director::popScene();
    frames.step(3);
    EXPECT_EQ(guids(grid()), std::vector<int>{1});
    EXPECT_TRUE(screen->getPlayersToSplit().empty());
    EXPECT_EQ(labelOf(screen, "numCard"), "0");
}

// The tip becomes a child of the screen, not of the tapped control. Hiding detaches it but keeps
// the object, so getTipsItem() still returns it, now without a parent.
TEST_F(MenuFragmentTest, TheTipOpensOverTheTappedControlAndCloses) {
    open();
    engine::Node* control = screen->getControlByName("btnGeneralFrag");
    ASSERT_NE(control, nullptr);
    screen->onGeneralFragDetail(control);
    ASSERT_NE(screen->getTipsItem(), nullptr);
    EXPECT_EQ(screen->getTipsItem()->getParent(), screen);
    EXPECT_EQ(labelOf(screen->getTipsItem(), "string"), "T209");
    screen->onHide(nullptr);
    EXPECT_EQ(screen->getTipsItem()->getParent(), nullptr);
}

// The detail screen takes its goods from the shared data, so the handler has to store the fragment
// of the tapped row before pushing. The quantity is checked as well as the id, to show that the
// whole bag entry was passed on.
TEST_F(MenuFragmentTest, AFragmentsDetailButtonOpensItsGoods) {
    putGoods(fragment(1, 2, 15, 20));
    open();
    QuorvelLib::ZelkItem* cell = list("list2")->getItemByGuid(1);
    ASSERT_NE(cell, nullptr);
    screen->onFragDetail(cell->getControlByName("btnFragDetail"));
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MenuGoodsDetail>());
    EXPECT_EQ(data->getCurGoods().Id, 1);
    EXPECT_EQ(data->getCurGoods().Quantity, 15);
}

// The card shown in detail and the cards chosen for a split are separate pieces of state, although
// one tap sets both. Hiding the button resets the first to -1, which means no card, and leaves the
// second alone.
TEST_F(MenuFragmentTest, HidingTheDetailButtonForgetsTheCardButKeepsTheSplitChoice) {
    for (int id = 1; id <= 2; ++id) putPlayer(storagePlayer(id, 100 + id));
    open();
    showTab(3);
    engine::Node* button = engine::Node::create();
    button->setTag(2);
    screen->onCardPlayer(button);
    ASSERT_EQ(screen->getDetailCardId(), 2);
    ASSERT_TRUE(visible(grid()->getItemByGuid(2), "btnDetail"));
    screen->onHideDetailBtn(nullptr);
    EXPECT_EQ(screen->getDetailCardId(), -1);
    EXPECT_FALSE(visible(grid()->getItemByGuid(2), "btnDetail"));
    EXPECT_EQ(screen->getPlayersToSplit().count(2), 1u);
    // Nothing to show once hidden.
    screen->onCardDetail(nullptr);
    frames.step(2);
    EXPECT_EQ(top(), screen);
}

// Going back takes effect over the next frames, so the top of the stack is read after stepping
// them.
TEST_F(MenuFragmentTest, BackReturnsToTheScreenBelow) {
    open();
    screen->onBack(nullptr);
    frames.step(3);
    EXPECT_TRUE(topIs<QuietHome>());
    screen = nullptr;
}

}  // namespace
