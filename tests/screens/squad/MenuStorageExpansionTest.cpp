// The bag enlargement: the price of the next enlargement, buying it with
// exactly enough diamonds, one purchase per reply, refusals and faults, and
// the opener's bag widget on the way back.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "engine/Node.h"
#include "increaseBag_types.h"
#include "quorvel/net/HttpManager.h"
#include "screens/squad/MenuStorageExpansion.h"
#include "support/LogCapture.h"
#include "tests/screens/squad/GrowthScreensFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuStorageExpansion;

// Tests the popup that sells bag space for diamonds, from the price it shows to the state it
// leaves behind. The fixture writes the price list and the user's diamonds, bag size and purchase
// count to both the client and the test server's world, after which open pushes the popup. Tests
// press its buttons, pump until a reply has taken effect and compare the user record with the
// labels. Replies that are late, refused, failed or cancelled have to be scripted before the
// button is pressed.
constexpr int kService = MenuStorageExpansion::kIncreaseBag;

class MenuStorageExpansionTest : public squadtest::GrowthScreensFixture {
protected:
    void SetUp() override {
        GrowthScreensFixture::SetUp();
        // With one enlargement already bought the next price is the second entry, 20, which is
        // exactly what the user owns. Tests that change nothing here can therefore afford one
        // purchase.
        setPrices({10, 20, 30}, 5);
        setUser(20, 50, 1);
    }
    // Prices and step must agree on both sides: the popup shows them from the client's globals,
    // and the server answers from its own.
    void setPrices(const std::vector<int16_t>& prices, int step) {
        globals().__set_BagIncreaseDef(prices);
        globals().__set_BagSizeStep(static_cast<int8_t>(step));
        world.edit([prices, step](testserver::WorldState& s) {
            s.globalVals.__set_BagIncreaseDef(prices);
            s.globalVals.__set_BagSizeStep(static_cast<int8_t>(step));
        });
    }
    void setUser(int diamonds, int bagSize, int bought) {
        // Captures by value, so the same change can be applied to the client's user and handed on
        // to the world.
        auto apply = [=](ks::Userbase& u) {
            u.__set_HardMoney(diamonds);
            u.__set_BagSize(static_cast<int16_t>(bagSize));
            u.__set_BuyBagCount(static_cast<int16_t>(bought));
        };
        apply(user());
        world.edit([apply](testserver::WorldState& s) { apply(s.user); });
    }
    MenuStorageExpansion* open() {
        popup = MenuStorageExpansion::create();
        // A fatal assertion cannot be used in a function that returns a value, so a failed
        // creation is only recorded here.
        EXPECT_NE(popup, nullptr);
        push(popup);
        return popup;
    }

    MenuStorageExpansion* popup = nullptr;
};

// One state of the user and what the popup must show for it. The two messages order their numbers
// differently: T443 has the price before the step, T444 the step before the price.
struct PriceCase {
    int bought;
    int diamonds;
    std::string timeline, msg;
};

class PriceTest : public MenuStorageExpansionTest,
                  public ::testing::WithParamInterface<PriceCase> {};

TEST_P(PriceTest, TheNextPriceComesFromTheListOrItsLastEntry) {
    const PriceCase& c = GetParam();
    setUser(c.diamonds, 50, c.bought);
    open();
    EXPECT_EQ(labelOf(popup, "capacity"), "50");
    EXPECT_EQ(timelineOf(popup), c.timeline);
    EXPECT_EQ(labelOf(popup, "msg"), c.msg);
}

// The purchase count is the index into 10, 20, 30: 0 costs 10 and 1 costs 20, for which 19 is too
// little. Counts of 3 and 9 lie past the end and keep the last price, 30, so 29 falls short by
// one.
INSTANTIATE_TEST_SUITE_P(Counts, PriceTest,
                         ::testing::Values(PriceCase{0, 10, "normal", "T443 10 5"},
                                           PriceCase{1, 19, "needMoreDiamond", "T444 5 20"},
                                           PriceCase{2, 30, "normal", "T443 30 5"},
                                           PriceCase{3, 30, "normal", "T443 30 5"},
                                           PriceCase{9, 29, "needMoreDiamond", "T444 5 30"}));

TEST_F(MenuStorageExpansionTest, ExactlyEnoughDiamondsBuyOneStepAndShowTheNextPrice) {
    open();
    ASSERT_TRUE(press(popup, "btnOk"));
    ASSERT_TRUE(pumpUntil([&] { return user().BuyBagCount == 2; }));
    EXPECT_EQ(world.callsTo(kService).size(), 1u);
    // The bag grows by one step, 50 + 5 = 55, and the price of 20 uses up all 20 diamonds. The
    // next price is 30, so the popup switches to its too-few-diamonds state without being
    // reopened.
    EXPECT_EQ(user().BagSize, 55);
    EXPECT_EQ(user().HardMoney, 0);
    EXPECT_FALSE(popup->getCanAfford());
    EXPECT_EQ(timelineOf(popup), "needMoreDiamond");
    EXPECT_EQ(labelOf(popup, "msg"), "T444 5 30");
    EXPECT_EQ(labelOf(popup, "capacity"), "55");
    EXPECT_EQ(riseUpOf(popup), "T442 55 0");
    EXPECT_TRUE(touchEnabled());
}

TEST_F(MenuStorageExpansionTest, ASecondTapBeforeTheReplyBuysNothingMore) {
    setUser(100, 50, 1);
    // The delay keeps the first purchase unanswered while the second tap arrives, which is the
    // situation under test.
    world.script(kService, testserver::Reply::record(tr::increaseBag::Response()).delayed(400));
    open();
    ASSERT_TRUE(press(popup, "btnOk"));
    EXPECT_TRUE(popup->isBuying());
    ASSERT_TRUE(press(popup, "btnOk"));
    ASSERT_TRUE(pumpUntil([&] { return user().BuyBagCount == 2; }));
    drain();
    EXPECT_EQ(world.callsTo(kService).size(), 1u);
    // 100 - 20 = 80, so the price was taken once.
    EXPECT_EQ(user().HardMoney, 80);
    // Once answered, the next purchase goes out.
    ASSERT_TRUE(press(popup, "btnOk"));
    ASSERT_TRUE(pumpUntil([&] { return user().BuyBagCount == 3; }));
    EXPECT_EQ(world.callsTo(kService).size(), 2u);
}

TEST_F(MenuStorageExpansionTest, ARefusalShowsTheServersWordAndChangesNothing) {
    world.scriptResult(kService, 2, "the bag is full");
    open();
    ASSERT_TRUE(press(popup, "btnOk"));
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MessageBox>(); }));
    EXPECT_EQ(user().BagSize, 50);
    EXPECT_EQ(user().HardMoney, 20);
    EXPECT_EQ(user().BuyBagCount, 1);
    // A refusal also ends the purchase, otherwise the button would stay blocked.
    EXPECT_FALSE(popup->isBuying());
}

TEST_F(MenuStorageExpansionTest, ATransportFaultChangesNothingAndAllowsAnotherTry) {
    world.script(kService, testserver::Reply::withStatus(500));
    open();
    ASSERT_TRUE(press(popup, "btnOk"));
    // No record changes after a fault, so the end of the purchase is the only thing to wait for.
    ASSERT_TRUE(pumpUntil([&] { return !popup->isBuying(); }));
    EXPECT_EQ(user().BagSize, 50);
    EXPECT_EQ(user().BuyBagCount, 1);
    // The scripted fault applied to the first call only; this one gets the world's normal answer.
    ASSERT_TRUE(press(popup, "btnOk"));
    ASSERT_TRUE(pumpUntil([&] { return user().BuyBagCount == 2; }));
}

TEST_F(MenuStorageExpansionTest, ACancelledPurchaseChangesNothingAndAllowsAnotherTry) {
    world.script(kService, testserver::Reply::record(tr::increaseBag::Response()).delayed(300));
    open();
    ASSERT_TRUE(press(popup, "btnOk"));
    ASSERT_TRUE(popup->isBuying());
    ASSERT_EQ(popup->getHttpResponceIds().size(), 1u);
    // The response is marked as cancelled while its reply is still 300 away, so the popup has to
    // notice the state rather than the reply.
    QuorvelLib::HttpManager::sharedHttpManager()
        ->peekResponce(popup->getHttpResponceIds()[0])
        ->setstate(HttpResponceStateCanceled);
    ASSERT_TRUE(pumpUntil([&] { return !popup->isBuying(); }));
    // Lets the delayed reply run out before the checks, so that a late booking would show up.
    drain();
    EXPECT_EQ(user().BagSize, 50);
    EXPECT_EQ(user().HardMoney, 20);
    EXPECT_EQ(user().BuyBagCount, 1);
    ASSERT_TRUE(press(popup, "btnOk"));
    ASSERT_TRUE(pumpUntil([&] { return user().BuyBagCount == 2; }));
}

TEST_F(MenuStorageExpansionTest, TooFewDiamondsOfferTheShopAndSendNothing) {
    // One diamond short of the price of 20.
    setUser(19, 50, 1);
    open();
    ASSERT_TRUE(press(popup, "btnOk"));
    frames.step(2);
    EXPECT_NE(dialog(), nullptr);
    drain();
    EXPECT_TRUE(world.callsTo(kService).empty());
}

TEST_F(MenuStorageExpansionTest, WithoutAnyPriceNothingIsBought) {
    setPrices({}, 5);
    // Capturing starts before the popup opens, so the count covers opening and tapping together:
    // the missing price is logged once in all.
    testsupport::LogCapture log;
    open();
    ASSERT_TRUE(press(popup, "btnOk"));
    drain();
    EXPECT_TRUE(world.callsTo(kService).empty());
    EXPECT_EQ(log.count("no price"), 1u);
    EXPECT_EQ(top(), popup);
}

TEST_F(MenuStorageExpansionTest, ClosingRefreshesTheOpenersBagWidget) {
    engine::Node* holder = engine::Node::create();
    screen->addChild(holder);
    // The opener places its bag widget in the control of this name, so the holder has to be
    // registered before the popup closes.
    screen->regeisterControl("nodeCapacity", holder);
    open();
    ASSERT_TRUE(press(popup, "btnOk"));
    ASSERT_TRUE(pumpUntil([&] { return user().BuyBagCount == 2; }));
    ASSERT_TRUE(press(popup, "btnBack"));
    frames.step(2);
    EXPECT_EQ(top(), screen);
    ASSERT_NE(screen->getBagWidget(), nullptr);
    // The widget shows the cards held against the new size, so 55 proves that it was refreshed
    // after the purchase.
    EXPECT_EQ(labelOf(screen->getBagWidget(), "capacity"), "1 / 55");
}

TEST_F(MenuStorageExpansionTest, TheBaseCallbackOpensThePopup) {
    // Calls the opener's handler directly, without a sender, to show that it is the way into the
    // popup.
    screen->onDilatation(nullptr);
    frames.step(2);
    EXPECT_TRUE(topIs<MenuStorageExpansion>());
}

}  // namespace
