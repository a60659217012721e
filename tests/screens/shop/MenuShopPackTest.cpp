// The player and goods pack shops.
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "buyPackage_types.h"
#include "core/base/MenuCommon.h"
#include "quorvel/controls/Actor.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/MenuShopGoodsPack.h"
#include "screens/shop/MenuShopPlayerPack.h"
#include "screens/squad/MenuStorageExpansion.h"
#include "support/LiveHeap.h"
#include "support/LogCapture.h"
#include "tests/screens/shop/BarePlayers.h"
#include "tests/screens/shop/ShopFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// Sets up both sides of a pack purchase. The client state decides what the rows show and whether
// the checks pass, and the server's world answers the call. A test that goes through with a
// purchase therefore sets the diamonds on both.
class MenuShopPackTest : public shoptest::ShopFixture {
protected:
    // The parameter types are as narrow as the call sites need: the id stays 32 bits wide, so a
    // test can offer one too large for the purchase call.
    static ks::structCardPackage pack(int32_t id, int16_t cost, int8_t cards) {
        ks::structCardPackage p;
        p.__set_PackageId(id);
        p.__set_Name("Pack " + std::to_string(id));
        p.__set_Brief("brief");
        p.__set_CostHard(cost);
        p.__set_CardNumber(cards);
        p.__set_PackageIcon("pack.png");
        return p;
    }
    // The client's copy makes the row, the server's copy lets the purchase be answered. A test can
    // later remove one and keep the other.
    void offerPlayerPack(const ks::structCardPackage& p) {
        values().PlayerPackagesDef[p.PackageId] = p;
        world.edit(
            [p](testserver::WorldState& s) { s.globalVals.PlayerPackagesDef[p.PackageId] = p; });
    }
    // Goods packs live in a map of their own, so a player pack and a goods pack may share an id.
    void offerGoodsPack(const ks::structCardPackage& p) {
        values().GoodsPackagesDef[p.PackageId] = p;
        world.edit(
            [p](testserver::WorldState& s) { s.globalVals.GoodsPackagesDef[p.PackageId] = p; });
    }
    // Places are used up by players in the team, with ids from 900 so that they stay clear of the
    // card 77 a pack gives. With used 3 and size 5, players 900 to 902 leave two places free.
    static void fillBag(int used, int16_t size) {
        user().__set_BagSize(size);
        for (int i = 0; i < used; ++i) {
            ks::Player card;
            card.__set_UniqueID(900 + i);
            data()->getUserTeam().Players[card.UniqueID] = card;
        }
    }
    // Changes the client's amount only.
    static void setDiamonds(int32_t amount) { user().__set_HardMoney(amount); }
    // The buy button of the row of that pack.
    static engine::Node* buyButton(QuorvelLib::Scene* screen, int32_t id) {
        // Gives null when no row has that pack or its row has no cell at the moment.
        for (const auto& row : rowsOf(screen)) {
            if (row->getGUID() == id && row->getLinkItem() != nullptr)
                return row->getLinkItem()->getControlByName("btnBuy");
        }
        return nullptr;
    }
};

// The packs are offered as 7, 3, 9 and shown as 3, 7, 9. Unlike the commodity rows, these carry
// the pack's own id as their GUID.
TEST_F(MenuShopPackTest, RowsFollowThePackIdsWithTheirKeys) {
    ks::structCardPackage second = pack(7, 50, 1);
    ks::structPlayerBrief star;
    star.__set_Name("Star");
    second.PlayerList = {star, star};
    offerPlayerPack(second);
    offerPlayerPack(pack(3, 20, 1));
    ks::structCardPackage hostile = pack(9, 5, 1);
    hostile.__set_PackageIcon("../../etc/passwd");
    offerPlayerPack(hostile);
    auto* screen = start(ferv::MenuShopPlayerPack::create());
    auto rows = rowsOf(screen);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->getGUID(), 3);
    EXPECT_EQ(rows[1]->getGUID(), 7);
    EXPECT_EQ(rowText(rows[1], "name.String"), "Pack 7");
    EXPECT_EQ(rowText(rows[1], "price.String"), "50");
    EXPECT_EQ(rowText(rows[1], "image.File"), "res/images/ui/shop/pack.png");
    // The numbering of the player keys starts at 1, so this is the second entry of the list.
    EXPECT_EQ(rowText(rows[1], "player2.String"), "Star");
    // Category 0 is the front side. Turning a row over changes it.
    EXPECT_EQ(rows[1]->getCategory(), 0);
    // A server icon name that is no plain file name gives no picture.
    EXPECT_EQ(rowText(rows[2], "image.File"), "<none>");
}

// The first case fails both checks and must show the diamond dialog alone, which fixes their
// order. In the second, 5 - 3 leaves two places for three cards. In the third, 5 - 2 leaves
// exactly three, which is enough.
TEST_F(MenuShopPackTest, ChecksRunDiamondsFirstThenRoomForTheWholePack) {
    struct Case {
        const char* name;
        int32_t diamonds;
        int used;
        bool diamondDialog;
        // The text that floats up on the screen, empty when none is expected.
        std::string riseUp;
        bool confirmation;
    } cases[] = {
        {"short of diamonds and bag full", 10, 5, true, "", false},
        {"two places for three cards", 100, 3, false, "T165", false},
        {"room and diamonds", 100, 2, false, "", true},
    };
    offerPlayerPack(pack(3, 50, 3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset comes before the rest, since it would take away the texts, the pack, the
        // players and the diamonds set up for this round.
        resetClientState();
        addTexts();
        offerPlayerPack(pack(3, 50, 3));
        fillBag(c.used, 5);
        setDiamonds(c.diamonds);
        auto* screen = start(ferv::MenuShopPlayerPack::create());
        engine::Node* button = buyButton(screen, 3);
        ASSERT_NE(button, nullptr);
        screen->onBuyConfirm(button);
        frames.step(2);
        EXPECT_EQ(confirmDialog() != nullptr, c.diamondDialog);
        EXPECT_EQ(riseUpText(screen), c.riseUp);
        ferv::MessageBox* box = messageBox();
        ASSERT_EQ(box != nullptr, c.confirmation);
        if (box != nullptr) {
            EXPECT_EQ(labelOf(box, "title"), "T396");
            // The arguments are the pack's name, its price and a further text.
            EXPECT_EQ(labelOf(box, "msg"), "T408(Pack 3,50,T20)");
        }
        resetStack();
    }
    drain();
    // The one confirmation in the loop is never answered, so no purchase may have gone out.
    EXPECT_TRUE(world.callsTo(ferv::MenuShopPackBase::kBuyPackage).empty());
}

// A signed byte ends at 127, so 200 would reach the server as another id, -56. Price, room and
// diamonds are all in order here, which leaves the id as the sole reason to refuse.
TEST_F(MenuShopPackTest, APackIdBeyondTheCallsByteIsRefusedBeforeTheDialog) {
    offerPlayerPack(pack(200, 1, 1));
    fillBag(0, 5);
    setDiamonds(100);
    // Has to exist before the purchase is tried, so that it catches the line.
    testsupport::LogCapture log;
    auto* screen = start(ferv::MenuShopPlayerPack::create());
    screen->onBuyConfirm(buyButton(screen, 200));
    frames.step(2);
    EXPECT_EQ(messageBox(), nullptr);
    EXPECT_EQ(log.count("card packs: pack 200 does not fit the call's byte, refused"), 1u);
    drain();
    EXPECT_TRUE(world.callsTo(ferv::MenuShopPackBase::kBuyPackage).empty());
}

TEST_F(MenuShopPackTest, BoughtPlayersJoinTheTeamAndTheRewardScreenAndThePriceIsCharged) {
    offerPlayerPack(pack(3, 50, 1));
    fillBag(0, 5);
    setDiamonds(120);
    world.edit([](testserver::WorldState& s) { s.user.__set_HardMoney(120); });
    ks::Player card;
    card.__set_UniqueID(77);
    // Tells the shop what pack 3 holds: one player under his unique id and no goods.
    shop.setPackContents(3, {{77, card}}, {});
    auto* screen = start(ferv::MenuShopPlayerPack::create());
    screen->onBuyConfirm(buyButton(screen, 3));
    frames.step(2);
    answerMessageBox();
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    EXPECT_EQ(world.requests<tr::buyPackage::Request>(95).at(0).PackageId, 3);
    // 120 less the price of 50.
    EXPECT_EQ(user().HardMoney, 70);
    EXPECT_EQ(data()->getUserTeam().Players.count(77), 1u);
    EXPECT_EQ(ferv::MenuFragResult::getRewardsData().Players.count(77), 1u);
}

// The price comes from the client's pack list when the reply arrives. With the pack gone there is
// nothing to take off, so the amount stays at 120, and what was bought is shown all the same.
TEST_F(MenuShopPackTest, APackGoneBeforeTheReplyIsShownButNotCharged) {
    offerPlayerPack(pack(3, 50, 1));
    fillBag(0, 5);
    setDiamonds(120);
    world.edit([](testserver::WorldState& s) { s.user.__set_HardMoney(120); });
    auto* screen = start(ferv::MenuShopPlayerPack::create());
    screen->onBuyConfirm(buyButton(screen, 3));
    frames.step(2);
    ferv::MessageBox* box = messageBox();
    ASSERT_NE(box, nullptr);
    // Pressed directly, so that the next line can empty the list while the request is still on its
    // way.
    box->onOk(nullptr);
    // Clears the client's copy. The server still knows the pack and answers the purchase.
    values().PlayerPackagesDef.clear();
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    EXPECT_EQ(user().HardMoney, 120);
}

TEST_F(MenuShopPackTest, GoodsFromAPackAddToTheQuantityHeld) {
    offerGoodsPack(pack(4, 10, 1));
    fillBag(0, 5);
    setDiamonds(10);
    world.edit([](testserver::WorldState& s) { s.user.__set_HardMoney(10); });
    ks::Goods held;
    held.__set_Id(600);
    held.__set_Quantity(3);
    data()->getBag()[600] = held;
    // Copied from the goods held so that both have id 600 and must end up in one bag entry.
    ks::Goods got = held;
    got.__set_Quantity(2);
    shop.setPackContents(4, {}, {got});
    auto* screen = start(ferv::MenuShopGoodsPack::create());
    EXPECT_EQ(rowText(rowsOf(screen)[0], "image.File"), "<none>") << "goods rows carry no picture";
    screen->onBuyConfirm(buyButton(screen, 4));
    frames.step(2);
    answerMessageBox();
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    // 3 held plus 2 from the pack. The reward screen below lists just the 2 gained.
    EXPECT_EQ(data()->getBag()[600].Quantity, 5);
    ASSERT_EQ(ferv::MenuFragResult::getRewardsData().Goods.size(), 1u);
    EXPECT_EQ(ferv::MenuFragResult::getRewardsData().Goods[0].Quantity, 2);
    // The price equals the diamonds held: 10 for 10 passes the check and leaves 0.
    EXPECT_EQ(user().HardMoney, 0);
}

// The side belongs to the row, in its category, and not to the cell. Cells come and go with the
// grid, so binding has to set up the nodes from the category.
TEST_F(MenuShopPackTest, ATurnedRowKeepsItsSideWhenBoundAgain) {
    offerPlayerPack(pack(3, 50, 1));
    auto* screen = start(ferv::MenuShopPlayerPack::create());
    auto rows = rowsOf(screen);
    ASSERT_EQ(rows.size(), 1u);
    QuorvelLib::ZelkItem* cell = rows[0]->getLinkItem();
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(visible(cell, "node2"));
    screen->onPackDetail(cell->getControlByName("btnPackDetail"));
    engine::Node* turning = cell->getControlByName("nodeFlip");
    ASSERT_NE(turning, nullptr);
    // A quarter of the way through, the eased turn shows the row at an angle.
    frames.advanceTime(0.15);
    // Above 1 the turn has begun, below 89 the row is not yet edge-on.
    EXPECT_GT(std::fabs(turning->getOrbitAngle()), 1.f);
    EXPECT_LT(std::fabs(turning->getOrbitAngle()), 89.f);
    // Together with the 0.15 before, 0.7 seconds, enough for the whole turn. The angle ends at 0
    // again, so the visible nodes tell the sides apart and not the angle.
    frames.advanceTime(0.55);
    EXPECT_FLOAT_EQ(turning->getOrbitAngle(), 0.f);
    EXPECT_EQ(rows[0]->getCategory(), ferv::MenuShopPlayerPack::kTurned);
    EXPECT_TRUE(visible(cell, "node2"));
    EXPECT_TRUE(visible(cell, "btnFlipBack"));
    EXPECT_FALSE(visible(cell, "btnBuy"));
    // A fresh cell for the row shows the turned side.
    rows[0]->unbindItem();
    QuorvelLib::ZelkItem* fresh = QuorvelLib::ZelkItem::create();
    fresh->loadCCB(ferv::MenuShopPlayerPack::kRowFile, screen);
    // The link to the row has to be in place before onListDataBind(), which gets nothing but the
    // cell and needs the row's category.
    rows[0]->bindItem(fresh, false);
    screen->addChild(fresh);
    screen->onListDataBind(fresh);
    EXPECT_TRUE(visible(fresh, "node2"));
    EXPECT_FALSE(visible(fresh, "node1"));
    // Turning back works from the new cell, although the row was turned over in the old one.
    screen->onFlipBack(fresh->getControlByName("btnFlipBack"));
    frames.advanceTime(0.7);
    EXPECT_EQ(rows[0]->getCategory(), 0);
    EXPECT_TRUE(visible(fresh, "btnBuy"));
}

// The same turn as above, but started by taps, which also covers the way from the buttons to their
// handlers.
TEST_F(MenuShopPackTest, TheRowButtonsTurnTheRowOverAndBack) {
    offerPlayerPack(pack(3, 50, 1));
    auto* screen = start(ferv::MenuShopPlayerPack::create());
    auto rows = rowsOf(screen);
    ASSERT_EQ(rows.size(), 1u);
    QuorvelLib::ZelkItem* cell = rows[0]->getLinkItem();
    ASSERT_NE(cell, nullptr);
    taps.tapNode(cell->getControlByName("btnPackDetail"));
    // The frames let the tap arrive and start the turn, then the time below carries it to its end.
    frames.step(6);
    frames.advanceTime(0.7);
    ASSERT_EQ(rows[0]->getCategory(), ferv::MenuShopPlayerPack::kTurned);
    // Stops here if the button is hidden, as the next tap could not reach it.
    ASSERT_TRUE(visible(cell, "btnFlipBack"));
    taps.tapNode(cell->getControlByName("btnFlipBack"));
    frames.step(6);
    frames.advanceTime(0.7);
    EXPECT_EQ(rows[0]->getCategory(), 0);
    EXPECT_TRUE(visible(cell, "node1"));
    EXPECT_FALSE(visible(cell, "node2"));
    EXPECT_TRUE(visible(cell, "btnBuy"));
    EXPECT_FALSE(visible(cell, "btnFlipBack"));
}

TEST_F(MenuShopPackTest, TheBagExpansionOpensFromBothPackShops) {
    // Functions and not screens, so that each shop is created in its own round, after the stack of
    // the one before was reset.
    const std::function<QuorvelLib::Scene*()> shops[] = {
        [] { return ferv::MenuShopPlayerPack::create(); },
        [] { return ferv::MenuShopGoodsPack::create(); },
    };
    for (const auto& make : shops) {
        // The bag widget is reached through the common base class, which lets one loop body serve
        // both shops.
        auto* screen = dynamic_cast<ferv::MenuCommon*>(start(make()));
        ASSERT_NE(screen, nullptr);
        // The bag widget's own button, as the packaged layouts build it.
        ASSERT_NE(screen->getBagWidget(), nullptr);
        engine::Node* button = screen->getBagWidget()->getControlByName("btnDilatation");
        ASSERT_NE(button, nullptr);
        taps.tapNode(button);
        frames.step(2);
        EXPECT_TRUE(topIs<ferv::MenuStorageExpansion>()) << typeid(*screen).name();
        resetStack();
    }
}

// The longest pack of the smallest players that still decodes: the team
// keeps each player once and the reward screen and its class-wide store
// share one other copy, within three times what the reply took to decode.
TEST_F(MenuShopPackTest, TheLongestPackIsHeldWithinAFewTimesTheDecodeBound) {
    const int32_t count = shoptest::longestBarePlayersReply<tr::buyPackage::Response>();
    // The lower limit makes sure the reply is large enough for the measurement to mean something.
    ASSERT_GT(count, 100);
    ASSERT_LT(count, 1 << 15) << "the search starts below a pack that is refused";
    const std::string body = shoptest::barePlayersReply(count);
    offerPlayerPack(pack(3, 50, 1));
    fillBag(0, 5);
    setDiamonds(120);
    world.edit([](testserver::WorldState& s) { s.user.__set_HardMoney(120); });
    // The reply is sent as ready-made bytes, so its size is exactly the one the search found.
    world.answerWithBytes(ferv::MenuShopPackBase::kBuyPackage, body);
    // The reward store is class-wide and may still hold an earlier test's rewards. Freed during
    // the purchase, they would make the growth look smaller than it is.
    ferv::MenuFragResult::setRewards(ks::structRewards());
    auto* screen = start(ferv::MenuShopPlayerPack::create());
    // Lets pending work finish, so that it does not fall between the two measurements.
    drain();
    const size_t before = testsupport::liveHeapBytes();
    screen->onBuyConfirm(buyButton(screen, 3));
    frames.step(2);
    answerMessageBox();
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    // Gives the reply's temporary memory the chance to go before the second measurement, which is
    // about what stays held.
    drain();
    // Both places must have all the players. A reply that was cut short would otherwise pass as
    // one that needs little memory.
    ASSERT_EQ(data()->getUserTeam().Players.size(), static_cast<size_t>(count));
    ASSERT_EQ(ferv::MenuFragResult::getRewardsData().Players.size(), static_cast<size_t>(count));
    const size_t held = testsupport::heapHeldSince(before);
    // Recorded in the test results so that the real sizes can be looked up even when the limit
    // holds.
    RecordProperty("body", static_cast<int>(body.size()));
    RecordProperty("held", static_cast<int>(held));
    EXPECT_LE(held, 3 * testsupport::decodeBound(body))
        << count << " players, body " << body.size() << ", held " << held;
}

}  // namespace
