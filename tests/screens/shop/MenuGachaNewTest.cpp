// The card draw: buttons, prices and charges, the reveal, the sale and the
// free-draw poll.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/TimelineManager.h"
#include "getGacha_types.h"
#include "getUserBase_types.h"
#include "quorvel/controls/Actor.h"
#include "screens/shop/MenuGachaNew.h"
#include "screens/shop/MenuShopDiamond.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuStorageExpansion.h"
#include "sellGoodsPlayers_types.h"
#include "support/InputLockCheck.h"
#include "support/LiveHeap.h"
#include "support/LogCapture.h"
#include "tests/screens/shop/BarePlayers.h"
#include "tests/screens/shop/ShopFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuGachaNew;

// Drives the card draw screen against the test world: pressing a button, the checks made before
// sending, the charge, the strip of drawn cards, their sale and the timed refresh of the free
// draw. Most tests define the draw entries and the user first, then open the screen and press
// through the helpers, which wait for the reply and for the reveal to end. Client and world hold
// separate copies of the user, so a test that changes one side after the setup has to change the
// other where the reply matters.
class MenuGachaNewTest : public shoptest::ShopFixture {
protected:
    // The three costs are coins, diamonds and the direct price for a closed draw. The rank range
    // is the same for each entry built here.
    static ks::structGachaItem entry(int8_t id, int32_t soft, int16_t hard, int16_t direct) {
        ks::structGachaItem item;
        item.__set_GachaId(id);
        item.__set_CostSoft(soft);
        item.__set_CostHard(hard);
        item.__set_CostDirect(direct);
        item.__set_MinRank(1);
        item.__set_MaxRank(5);
        return item;
    }
    // The same draw entries and user base on both sides.
    void defineDraws(const std::vector<ks::structGachaItem>& entries, int8_t status) {
        values().GachaDef = entries;
        user().__set_Id(testserver::GameWorld::kUserId);
        user().__set_GachaStatus(status);
        user().__set_BagSize(50);
        // The free draw is put far into the future, which keeps the timed refresh quiet in tests
        // that are not about it.
        user().__set_LastGachaFreeTime(data()->getCurServerTime() + 100000);
        // The copy is taken here, so coins or a bag size that a test sets on the client afterwards
        // do not reach the world.
        const ks::Userbase base = user();
        world.edit([entries, base](testserver::WorldState& s) {
            s.globalVals.GachaDef = entries;
            s.user = base;
        });
    }
    static ks::Player card(int32_t id, int rank, int rankMax) {
        ks::Player p;
        p.__set_UniqueID(id);
        p.__set_Rank(rank);
        p.__set_RankMax(static_cast<int16_t>(rankMax));
        return p;
    }
    static std::string playing(QuorvelLib::Actor* actor) {
        if (actor == nullptr || actor->getAnimationManager() == nullptr) return "<none>";
        return actor->getAnimationManager()->getRunningSequenceName();
    }
    // Presses the draw button of the entry.
    void draw(MenuGachaNew* screen, int index) {
        QuorvelLib::Actor* button = screen->getGachaButton(index);
        ASSERT_NE(button, nullptr);
        // The inner button is passed because its tag holds the entry's index. A failed assertion
        // in this helper ends the helper but not the test that called it.
        screen->onGacha(button->getControlByName("btnGacha"));
        frames.step();
    }
    void drawAndWait(MenuGachaNew* screen, int index) {
        // Calls add up over a test, so the wait looks for one more than before and not for a fixed
        // number.
        const size_t before = world.callsTo(MenuGachaNew::kGetGacha).size();
        draw(screen, index);
        ASSERT_TRUE(
            pumpUntil([&] { return world.callsTo(MenuGachaNew::kGetGacha).size() > before; }));
        drain();
        // Every reveal has ended after 2.5 s.
        frames.advanceTime(3.0);
    }
};

TEST_F(MenuGachaNewTest, ButtonsShowStateAndPriceByTheStatusBits) {
    // Entry 0 stays enabled with its bit clear; entry 1 is open; entry 2 is
    // closed but sold directly; entry 3 is closed without a price.
    defineDraws({entry(0, 100, 0, 0), entry(1, 0, 20, 0), entry(2, 500, 0, 40), entry(3, 5, 0, 0)},
                0b0010);
    auto* screen = start(MenuGachaNew::create());
    struct Row {
        const char* timeline;
        const char* price;
    } rows[] = {
        {"lv1_enable", "100"}, {"lv2_enable", "20"}, {"lv3_disable", "40"}, {"lv4_disable", "5"}};
    // A closed draw with a direct price shows that price, so entry 2 reads 40 and not 500. Entry 3
    // is closed without one and falls back to its 5 coins. Entry 1 costs diamonds and shows 20.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        QuorvelLib::Actor* button = screen->getGachaButton(i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(playing(button), rows[i].timeline);
        EXPECT_EQ(labelOf(button, "price"), rows[i].price);
        EXPECT_EQ(button->getControlByName("btnGacha")->getTag(), i);
    }
    // The girls are numbered one above the draw id: girl2 stands for the open draw 1 and girl3 for
    // draw 2, which is sold directly. Draw 3 can be had neither way, so girl4 is hidden.
    EXPECT_TRUE(visible(screen, "girl2"));
    EXPECT_TRUE(visible(screen, "girl3"));
    EXPECT_FALSE(visible(screen, "girl4"));
    // Fewer entries than buttons: the fifth is hidden.
    EXPECT_EQ(screen->getGachaButton(4), nullptr);
    EXPECT_FALSE(visible(screen, "gachaBtn5"));
}

TEST_F(MenuGachaNewTest, TheFreeDrawLoopsAndGoesOutWithoutAPriceCheck) {
    // Bit 0 is set and the entry has a direct price, which makes this the free draw. The draws in
    // RefusedDrawsSendNothing set the same bit without a direct price and are checked for money.
    defineDraws({entry(0, 100, 0, 30)}, 0b0001);
    // With both balances at zero, a price check would stop the draw before it is sent.
    user().__set_SoftMoney(0);
    user().__set_HardMoney(0);
    auto* screen = start(MenuGachaNew::create());
    EXPECT_EQ(playing(screen->getGachaButton(0)), "lv1_free");
    drawAndWait(screen, 0);
    EXPECT_EQ(world.requests<tr::getGacha::Request>(60).at(0).GachaId, 0);
    EXPECT_EQ(user().SoftMoney, 0);
    EXPECT_EQ(user().HardMoney, 0);
    // The world used up the free draw.
    EXPECT_EQ(user().GachaStatus, 0);
}

TEST_F(MenuGachaNewTest, TheChargeFollowsTheStatusHeldBeforeTheReply) {
    struct Case {
        const char* name;
        ks::structGachaItem item;
        int8_t status;
        bool direct;
        int32_t coins, diamonds;
    } cases[] = {
        {"open, coins", entry(2, 70, 0, 30), 0b0100, false, 930, 100},
        {"open, diamonds", entry(2, 70, 10, 30), 0b0100, false, 1000, 90},
        {"closed, direct price", entry(2, 70, 10, 30), 0b0000, true, 1000, 70},
    };
    // The entry sits at index 1 but has id 2, and its state is bit 2, so the bit follows the id.
    // From 1000 coins and 100 diamonds, the coin price leaves 930 coins. A diamond cost of 10 is
    // taken instead of the coins and leaves 90, and the direct price of 30 leaves 70.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetClientState();
        world.edit([](testserver::WorldState& s) { s.team.Players.clear(); });
        defineDraws({entry(0, 1, 0, 0), c.item}, c.status);
        user().__set_SoftMoney(1000);
        user().__set_HardMoney(100);
        // The reply flips the bit; the charge must not follow it.
        world.edit([&c](testserver::WorldState& s) {
            s.user.__set_GachaStatus(static_cast<int8_t>(c.status ^ 0b0100));
        });
        auto* screen = start(MenuGachaNew::create());
        // The world keeps the calls of earlier cases, so this case's request is the last one and
        // the count must grow by one.
        const size_t before = world.callsTo(60).size();
        drawAndWait(screen, 1);
        ASSERT_EQ(world.callsTo(60).size(), before + 1);
        EXPECT_EQ(world.requests<tr::getGacha::Request>(60).back().IsDirect, c.direct);
        EXPECT_EQ(user().SoftMoney, c.coins);
        EXPECT_EQ(user().HardMoney, c.diamonds);
        // The client still takes over the new status from the reply, though the charge was worked
        // out from the old one.
        EXPECT_EQ(user().GachaStatus, static_cast<int8_t>(c.status ^ 0b0100));
        resetStack();
    }
}

TEST_F(MenuGachaNewTest, DrawIdsOutsideTheStatusByteCountAsClear) {
    // In a signed byte -128 has just bit 7 set. Widened to an int it also sets the bits above, so
    // id 9 would read as set without a range check, and a shift by 32 would be undefined.
    defineDraws({entry(0, 1, 0, 0)}, static_cast<int8_t>(-128));
    testsupport::LogCapture log;
    auto* screen = start(MenuGachaNew::create());
    EXPECT_TRUE(screen->isStatusBitSet(7));
    EXPECT_FALSE(screen->isStatusBitSet(9));
    EXPECT_FALSE(screen->isStatusBitSet(32));
    EXPECT_EQ(log.count("card draw: draw id 9 is outside the status bits"), 1u);
    // Id 32 is out of range too, but the message was already logged for 9 and is not repeated.
    EXPECT_EQ(log.count("outside the status bits"), 1u) << "logged once";
}

TEST_F(MenuGachaNewTest, RefusedDrawsSendNothing) {
    struct Case {
        const char* name;
        ks::structGachaItem item;
        int8_t status;
        int16_t bagSize;
        std::string riseUp;
        bool dialog;
    } cases[] = {
        {"closed without a direct price", entry(0, 10, 0, 0), 0, 50, "T243", false},
        {"full bag", entry(0, 10, 0, 0), 0b0001, 0, "T165", false},
        {"short of diamonds", entry(0, 10, 500, 0), 0b0001, 50, "", true},
        {"short of coins", entry(0, 5000, 0, 0), 0b0001, 50, "", true},
    };
    // A closed draw and a full bag give a rising message, while a lack of diamonds (500 against
    // 100) or of coins (5000 against 100) opens a dialog. The two outcomes are checked together,
    // so a case cannot show both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetClientState();
        defineDraws({c.item}, c.status);
        // This replaces the 50 from defineDraws; with a size of 0 the bag is full before a card is
        // drawn.
        user().__set_BagSize(c.bagSize);
        user().__set_SoftMoney(100);
        user().__set_HardMoney(100);
        auto* screen = start(MenuGachaNew::create());
        draw(screen, 0);
        frames.step(2);
        EXPECT_EQ(riseUpText(screen), c.riseUp);
        EXPECT_EQ(confirmDialog() != nullptr, c.dialog);
        resetStack();
    }
    // One check after the loop covers all four cases, because the call list keeps growing across
    // them.
    drain();
    EXPECT_TRUE(world.callsTo(60).empty());
}

TEST_F(MenuGachaNewTest, TheFourthDrawCounterWrapsAfterItsDuration) {
    values().Gacha4Duration = 9;
    defineDraws({entry(0, 0, 0, 0), entry(1, 0, 0, 0), entry(2, 0, 0, 0), entry(3, 0, 0, 0)},
                0b1111);
    // The duration has to be set on the world as well, since defineDraws copies just the entries
    // and the user.
    world.edit([](testserver::WorldState& s) { s.globalVals.Gacha4Duration = 9; });
    auto* screen = start(MenuGachaNew::create());
    EXPECT_EQ(labelOf(screen, "gacha4Count"), "T246(9)");
    EXPECT_EQ(labelOf(screen, "gacha4Desc"), "T247");
    std::vector<int> counts;
    // Ten draws go one past the duration of 9, so the last one shows the wrap to 0.
    for (int i = 0; i < 10; ++i) {
        const size_t before = world.callsTo(60).size();
        draw(screen, 3);
        ASSERT_TRUE(pumpUntil([&] { return world.callsTo(60).size() > before; }));
        drain();
        frames.step(2);
        counts.push_back(user().Gacha4Count);
        // The label counts down what is left: after three draws it reads "T246(6)", and after the
        // wrap "T246(9)" again. At 9 the other pair of texts takes over.
        if (user().Gacha4Count < 9) {
            EXPECT_EQ(labelOf(screen, "gacha4Count"),
                      "T246(" + std::to_string(9 - user().Gacha4Count) + ")");
        } else {
            EXPECT_EQ(labelOf(screen, "gacha4Count"), "T244");
            EXPECT_EQ(labelOf(screen, "gacha4Desc"), "T245");
        }
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
}

TEST_F(MenuGachaNewTest, TopCardsGetTheShineAndTheStripKeepsSixCards) {
    defineDraws({entry(0, 0, 0, 0)}, 0b0001);
    user().__set_SoftMoney(1000);
    // One draw yields two cards, each with its rank at its maximum of 6, and that is what brings
    // the shine.
    shop.queueDraw({{11, card(11, 6, 6)}, {12, card(12, 6, 6)}});
    // Sounds requested earlier are dropped, so the count below belongs to this draw.
    engine::AudioEngine::getInstance()->clearRequests();
    auto* screen = start(MenuGachaNew::create());
    const size_t before = world.callsTo(60).size();
    draw(screen, 0);
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(60).size() > before; }));
    // The test waits for the cards here and does not use drawAndWait, which would run past the
    // reveal while the mask and the shine still have to be seen.
    ASSERT_TRUE(pumpUntil([&] { return screen->getNewCards().size() == 2; }));
    // One sound per top card, so two cards in one draw ask for it twice.
    EXPECT_EQ(sfxCount("res/sounds/gotStar5.mp3"), 2);
    EXPECT_TRUE(visible(screen, "mask"));
    EXPECT_TRUE(visible(screen, "btnMask"));
    EXPECT_TRUE(visible(screen, "nodeShine"));
    frames.advanceTime(3.0);
    EXPECT_FALSE(visible(screen, "mask"));
    EXPECT_FALSE(visible(screen, "nodeShine"));
    EXPECT_EQ(data()->getUserTeam().Players.count(11), 1u);

    // Five more single cards: the seventh reuses the oldest actor.
    QuorvelLib::Actor* oldest = screen->getNewCards().back();
    // Two cards and five more make seven for six places. New cards go in at the front, so the
    // actor of the very first card is taken from the back and put there.
    for (int i = 0; i < 5; ++i) drawAndWait(screen, 0);
    const auto& strip = screen->getNewCards();
    ASSERT_EQ(strip.size(), MenuGachaNew::kStripSize);
    EXPECT_EQ(strip.front(), oldest);
    EXPECT_GT(strip.front()->getTag(), 0);
    // The card shifted past the fifth place lost its tag.
    EXPECT_EQ(strip.back()->getTag(), -1);
    // The tag holds the player's id, and the fifth place is the last that keeps it.
    EXPECT_GT(strip[4]->getTag(), 0);
}

TEST_F(MenuGachaNewTest, SellingOffersTheUnlockedStripCardsInStripOrder) {
    defineDraws({entry(0, 0, 0, 0)}, 0b0001);
    user().__set_SoftMoney(1000);
    shop.queueDraw({{21, card(21, 3, 3)}});
    shop.queueDraw({{22, card(22, 3, 3)}});
    shop.queueDraw({{23, card(23, 3, 3)}});
    shop.setSalePrice(250);
    // The lock is held on the client by player id, so it can be set before card 22 is drawn.
    data()->getPlayerStates()[22] = 1;  // locked
    auto* screen = start(MenuGachaNew::create());
    for (int i = 0; i < 3; ++i) drawAndWait(screen, 0);
    // The world still has the coins copied by defineDraws, before the client got its 1000. Both
    // sides must agree for the total after the sale to come out right.
    world.edit([](testserver::WorldState& s) { s.user.__set_SoftMoney(1000); });
    EXPECT_TRUE(visible(screen, "btnSellAllCard"));
    screen->onSellAllCards(nullptr);
    frames.step(2);
    ASSERT_NE(messageBox(), nullptr);
    // Three cards are on the strip and one is locked, so two are offered.
    EXPECT_EQ(labelOf(messageBox(), "msg"), "T242(2)");
    answerMessageBox();
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(90).size() == 1; }));
    drain();
    // The newest card comes first on the strip, giving 23, 22, 21; leaving out the locked 22 gives
    // this order.
    EXPECT_EQ(world.requests<tr::sellGoodsPlayers::Request>(90).at(0).Players2Sell,
              (std::vector<int32_t>{23, 21}));
    frames.step(2);
    // Two cards at 250 bring 500, which takes the 1000 coins to 1500.
    EXPECT_EQ(riseUpText(screen), "T240(500)");
    EXPECT_EQ(user().SoftMoney, 1500);
    EXPECT_EQ(data()->getUserTeam().Players.count(21), 0u);
    EXPECT_EQ(data()->getUserTeam().Players.count(22), 1u);
    EXPECT_FALSE(visible(screen, "btnSellAllCard"));
    frames.advanceTime(0.6);
    // Place 0 held the sold card 23 and must now have neither face nor tag, while the locked 22 in
    // place 1 keeps its face.
    const auto& strip = screen->getNewCards();
    EXPECT_EQ(ferv::MenuStorage::getCard(strip[0]->getControlByName("nodeCard")), nullptr);
    EXPECT_NE(ferv::MenuStorage::getCard(strip[1]->getControlByName("nodeCard")), nullptr);
    EXPECT_EQ(strip[0]->getTag(), -1);
}

TEST_F(MenuGachaNewTest, ARefusedSaleShowsTheMessageAndKeepsTheCoins) {
    defineDraws({entry(0, 0, 0, 0)}, 0b0001);
    user().__set_SoftMoney(1000);
    auto* screen = start(MenuGachaNew::create());
    drawAndWait(screen, 0);
    world.scriptResult(90, 2, "come back later");
    // The sale is called past its question, so the box that appears next can be taken for the
    // refusal.
    screen->onRealSellAllCards(nullptr);
    ASSERT_TRUE(pumpUntil([] { return messageBox() != nullptr; }));
    EXPECT_EQ(labelOf(messageBox(), "msg"), "come back later");
    EXPECT_EQ(user().SoftMoney, 1000);
    EXPECT_EQ(data()->getUserTeam().Players.size(), 1u);
}

TEST_F(MenuGachaNewTest, ALostDrawOrSaleKeepsTheStripTheButtonsAndTheClientState) {
    defineDraws({entry(1, 70, 0, 0)}, 0b0010);
    user().__set_SoftMoney(1000);
    auto* screen = start(MenuGachaNew::create());
    drawAndWait(screen, 0);
    ASSERT_EQ(screen->getNewCards().size(), 1u);
    const int32_t coins = user().SoftMoney;
    const int8_t status = user().GachaStatus;
    const size_t players = data()->getUserTeam().Players.size();
    // Both failures are scripted after the first draw has succeeded, since the strip needs a card
    // that a lost sale could wrongly remove.
    world.script(MenuGachaNew::kGetGacha, testserver::Reply::withStatus(500));
    world.script(MenuGachaNew::kSellGoodsPlayers, testserver::Reply::withStatus(500));
    struct Step {
        const char* name;
        int service;
        std::function<void()> send;
    } steps[] = {
        {"draw", MenuGachaNew::kGetGacha, [&] { draw(screen, 0); }},
        {"sale", MenuGachaNew::kSellGoodsPlayers, [&] { screen->onRealSellAllCards(nullptr); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const size_t before = world.callsTo(step.service).size();
        // The message of the lost draw is cleared, so that the lost sale has to bring up its own.
        clearRiseUp(overlay);
        step.send();
        ASSERT_TRUE(pumpUntil([&] { return world.callsTo(step.service).size() > before; }));
        drain();
        frames.advanceTime(3.0);
        EXPECT_EQ(top(), screen);
        // A lost reply must also give the input back, or the screen would stay on top and take no
        // taps.
        EXPECT_TRUE(testsupport::inputReleased(screen));
        EXPECT_EQ(riseUpText(overlay), "T151");
        EXPECT_EQ(user().SoftMoney, coins);
        EXPECT_EQ(user().GachaStatus, status);
        EXPECT_EQ(data()->getUserTeam().Players.size(), players);
        EXPECT_EQ(screen->getNewCards().size(), 1u);
        // A tag above zero means the card is still offered, so the user can try the sale again.
        EXPECT_GT(screen->getNewCards().front()->getTag(), 0);
        EXPECT_TRUE(visible(screen, "btnSellAllCard"));
    }
}

TEST_F(MenuGachaNewTest, TheBagExpansionOpensFromTheDraw) {
    defineDraws({entry(0, 0, 0, 0)}, 0);
    auto* screen = start(MenuGachaNew::create());
    // The bag widget's own button, as the packaged layouts build it.
    ASSERT_NE(screen->getBagWidget(), nullptr);
    engine::Node* button = screen->getBagWidget()->getControlByName("btnDilatation");
    ASSERT_NE(button, nullptr);
    taps.tapNode(button);
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuStorageExpansion>());
}

// The header's diamond button and the back button stand apart: each tap
// does its own, on the first visit and once the screen is back on top.
TEST_F(MenuGachaNewTest, TheBackAndTheDiamondButtonsEachTakeTheirOwnTap) {
    defineDraws({entry(0, 0, 0, 0)}, 0);
    // The storage screen lies below, which gives the back button a place to return to that differs
    // from the diamond shop.
    start(ferv::MenuStorage::create());
    auto* screen = push(MenuGachaNew::create());
    // A screen takes a tap or a pop once the engine runs it and touch is on.
    auto standsOnTop = [this] {
        settle();
        return pumpUntil([] {
            return engine::Director::getInstance()->getRunningScene() == top() &&
                   !QuorvelLib::Director::isInTransition() && touchEnabled();
        });
    };
    ASSERT_TRUE(standsOnTop());
    ASSERT_NE(screen->getHardMoneyWidget(), nullptr);
    engine::Node* add = screen->getHardMoneyWidget()->getControlByName("btnAdd");
    engine::Node* back = screen->getControlByName("btnBack");
    ASSERT_NE(add, nullptr);
    ASSERT_NE(back, nullptr);
    // The second visit runs on the same screen after a pop, so it shows that the buttons work
    // again once the screen has been covered.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        ASSERT_TRUE(topIs<MenuGachaNew>());
        taps.tapNode(add);
        // A button answers a moment after the finger is lifted.
        ASSERT_TRUE(pumpUntil([] { return !topIs<MenuGachaNew>(); }));
        ASSERT_TRUE(topIs<ferv::MenuShopDiamond>());
        ASSERT_TRUE(standsOnTop());
        QuorvelLib::Director::popScene();
        ASSERT_TRUE(standsOnTop());
    }
    ASSERT_TRUE(topIs<MenuGachaNew>());
    taps.tapNode(back);
    ASSERT_TRUE(pumpUntil([] { return !topIs<MenuGachaNew>(); }));
    EXPECT_TRUE(topIs<ferv::MenuStorage>());
}

TEST_F(MenuGachaNewTest, ACardOpensItsDetailAndReturnsLockedOrNormal) {
    defineDraws({entry(0, 0, 0, 0)}, 0b0001);
    auto* screen = start(MenuGachaNew::create());
    drawAndWait(screen, 0);
    QuorvelLib::Actor* strip = screen->getNewCards().front();
    QuorvelLib::Actor* face = ferv::MenuStorage::getCard(strip->getControlByName("nodeCard"));
    ASSERT_NE(face, nullptr);
    screen->onCardPlayer(face->getControlByName("btnCardPlayer"), 32);
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MenuPlayerDetail>());
    // Mode 1 marks a detail opened from the strip; the reward result screen opens it with mode 0.
    EXPECT_EQ(ferv::MenuPlayerDetail::s_openMode, 1);
    EXPECT_EQ(data()->getCurPlayer().UniqueID, strip->getTag());
    // The lock is set while the detail is on top, so the strip has to refresh itself when the
    // screen comes back.
    data()->getPlayerStates()[strip->getTag()] = 1;
    QuorvelLib::Director::popScene();
    frames.step(2);
    EXPECT_EQ(playing(strip), "locked");
    // The only card is now locked, which leaves nothing to sell.
    EXPECT_FALSE(visible(screen, "btnSellAllCard"));
    // The remembered player is dropped on return, with -1 standing for none.
    EXPECT_EQ(screen->getDetailPlayerId(), -1);
}

TEST_F(MenuGachaNewTest, TappingADrawnCardOpensItsDetail) {
    defineDraws({entry(0, 0, 0, 0)}, 0b0001);
    auto* screen = start(MenuGachaNew::create());
    drawAndWait(screen, 0);
    QuorvelLib::Actor* strip = screen->getNewCards().front();
    QuorvelLib::Actor* face = ferv::MenuStorage::getCard(strip->getControlByName("nodeCard"));
    ASSERT_NE(face, nullptr);
    engine::Node* button = face->getControlByName("btnCardPlayer");
    ASSERT_NE(button, nullptr);
    // A real tap is used here, which also covers the link from the button on the card's face to
    // the handler.
    taps.tapNode(button);
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MenuPlayerDetail>());
    EXPECT_EQ(data()->getCurPlayer().UniqueID, strip->getTag());
}

TEST_F(MenuGachaNewTest, AUserDrawsSevenCardsThroughTheGirlAndSellsThemAll) {
    defineDraws({entry(0, 0, 0, 0), entry(1, 10, 0, 0)}, 0b0010);
    user().__set_SoftMoney(1000);
    // The client's coins were set after the copy in defineDraws, so the world is brought to the
    // same 1000.
    world.edit([](testserver::WorldState& s) { s.user.__set_SoftMoney(1000); });
    shop.queueDraw({{31, card(31, 6, 6)}});
    auto* screen = start(MenuGachaNew::create());
    // This girl belongs to draw id 1 and acts as a second way to press that entry's button.
    engine::Node* girl = screen->getControlByName("btnGirl2");
    ASSERT_NE(girl, nullptr);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        taps.tapNode(girl);
        ASSERT_TRUE(
            pumpUntil([&] { return world.callsTo(60).size() == static_cast<size_t>(i + 1); }));
        drain();
        frames.advanceTime(3.0);
    }
    const auto requests = world.requests<tr::getGacha::Request>(60);
    EXPECT_EQ(requests.front().GachaId, 1);
    EXPECT_FALSE(requests.front().IsDirect);
    // Seven draws at 10 coins each take 70 from the 1000.
    EXPECT_EQ(user().SoftMoney, 930);
    EXPECT_EQ(screen->getNewCards().size(), MenuGachaNew::kStripSize);
    taps.tapNode(screen->getControlByName("btnSellAllCard"));
    frames.step(6);
    answerMessageBox();
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(90).size() == 1; }));
    drain();
    frames.step(2);
    // Five cards still carry their ids; the one shifted out was not offered.
    EXPECT_EQ(world.requests<tr::sellGoodsPlayers::Request>(90)[0].Players2Sell.size(), 5u);
    // Seven cards were drawn and five sold. The two that stay are card 31, whose place was reused,
    // and the one in the sixth place without a tag.
    EXPECT_EQ(data()->getUserTeam().Players.size(), 2u);
    EXPECT_EQ(data()->getUserTeam().Players.count(31), 1u) << "the first card left the strip";
}

// The longest draw of the smallest players that still decodes: the team
// keeps each drawn player once and the reveal only its strip of cards, so
// the client holds about what the reply took to decode, not a copy per card.
TEST_F(MenuGachaNewTest, TheLongestDrawIsHeldWithinAFewTimesTheDecodeBound) {
    const int32_t count = shoptest::longestBarePlayersReply<tr::getGacha::Response>();
    // A tiny count would pass the memory check without proving much.
    ASSERT_GT(count, 100);
    ASSERT_LT(count, 1 << 15) << "the search starts below a draw that is refused";
    const std::string body = shoptest::barePlayersReply(count);
    defineDraws({entry(0, 0, 0, 0)}, 0b0001);
    world.answerWithBytes(MenuGachaNew::kGetGacha, body);
    auto* screen = start(MenuGachaNew::create());
    // Work left over from opening the screen is finished first, so its memory falls before the
    // baseline and is not counted as held by the draw.
    drain();
    const size_t before = testsupport::liveHeapBytes();
    drawAndWait(screen, 0);
    ASSERT_EQ(data()->getUserTeam().Players.size(), static_cast<size_t>(count));
    const size_t held = testsupport::heapHeldSince(before);
    RecordProperty("body", static_cast<int>(body.size()));
    RecordProperty("held", static_cast<int>(held));
    // The bound is worked out from the size of the body, so the limit follows the longest reply
    // and needs no fixed number of bytes.
    EXPECT_LE(held, 3 * testsupport::decodeBound(body))
        << count << " players, body " << body.size() << ", held " << held;
}

// Adds a way to place the free draw in time and to record when the screen asks for the user again.
// Times are in server seconds counted from the start of the test.
class MenuGachaNewPollTest : public MenuGachaNewTest {
protected:
    // The free draw comes due at that server second on both sides.
    void freeAt(int second) {
        // This replaces the distant time from defineDraws, so it has to be called after it and
        // before the screen opens.
        user().__set_LastGachaFreeTime(second);
        const ks::Userbase base = user();
        world.edit([base](testserver::WorldState& s) { s.user = base; });
    }
    // Runs the screen for the seconds and notes the second of each poll.
    // While a poll waits for its reply the clock barely moves, so a slow
    // loopback reply does not shift the next poll.
    std::vector<int> pollsWithin(double seconds, int t0, size_t& seen) {
        // The result holds seconds since t0. The caller keeps seen, the number of refresh calls so
        // far, and passes it again when it watches a further stretch.
        std::vector<int> at;
        const int end = data()->getCurServerTime() + static_cast<int>(seconds);
        auto* first = dynamic_cast<MenuGachaNew*>(top());
        // A request that is already out when the watch begins is not counted as a new poll.
        bool waiting = first != nullptr && first->getUserBaseRequested();
        while (data()->getCurServerTime() < end) {
            frames.setDt(0.25f);
            frames.step();
            // The top scene is looked up in every frame, because a dialog or another screen may
            // cover this one; the request then reads as not pending.
            auto* screen = dynamic_cast<MenuGachaNew*>(top());
            const bool requested = screen != nullptr && screen->getUserBaseRequested();
            if (requested && !waiting) {
                // The poll went out in this frame.
                at.push_back(data()->getCurServerTime() - t0);
                const size_t before = seen;
                frames.setDt(0.001f);
                // The wait ends when the call has arrived and the flag is down. A refused refresh
                // leaves the flag up, so there the wait runs to its limit.
                frames.waitForWithThreads(
                    [&] {
                        return world.callsTo(17).size() > before && !screen->getUserBaseRequested();
                    },
                    400, 5);
                seen = world.callsTo(17).size();
            }
            // The flag is read again after the wait, so a poll that was answered at once does not
            // hide the next one.
            waiting = screen != nullptr && screen->getUserBaseRequested();
        }
        // The normal frame length comes back, as later steps in the test count on it.
        frames.setDt(1.f / 60.f);
        return at;
    }
};

TEST_F(MenuGachaNewPollTest, AnUnchangedReplyDoublesTheWaitBeforeTheNextPoll) {
    defineDraws({entry(0, 0, 0, 30)}, 0);
    const int t0 = data()->getCurServerTime();
    freeAt(t0 + 2);
    start(MenuGachaNew::create());
    size_t seen = 0;
    std::vector<int> at = pollsWithin(150, t0, seen);
    // The polls fall at 2, 32 and 92 seconds, with gaps of 30 and 60. The next gap would be 120
    // and end at 212, outside the 150 watched.
    ASSERT_EQ(at.size(), 3u);
    // Server time is in whole seconds, so a poll may be noted one second to either side.
    EXPECT_NEAR(at[0], 2, 1);
    EXPECT_NEAR(at[1], 32, 1);
    EXPECT_NEAR(at[2], 92, 1);
}

TEST_F(MenuGachaNewPollTest, ANewFreeTimeEndsTheWait) {
    defineDraws({entry(0, 0, 0, 30)}, 0);
    const int t0 = data()->getCurServerTime();
    freeAt(t0 + 2);
    start(MenuGachaNew::create());
    size_t seen = 0;
    ASSERT_EQ(pollsWithin(10, t0, seen).size(), 1u);
    // The server moves the free draw; the poll at 32 s learns it.
    world.edit([t0](testserver::WorldState& s) { s.user.__set_LastGachaFreeTime(t0 + 40); });
    std::vector<int> at = pollsWithin(50, t0, seen);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 32, 1);
    // Without the new time, the wait after the second unchanged answer would be 60 seconds and
    // lead to 92. The watch ends near 60, before another 30 seconds have passed since the poll at
    // 40.
    EXPECT_NEAR(at[1], 40, 1) << "polled once due, not after the longer wait";
}

TEST_F(MenuGachaNewPollTest, ALostRefreshIsTriedAgainOnTheNextTickWithoutAMessage) {
    defineDraws({entry(0, 0, 0, 30)}, 0);
    const int t0 = data()->getCurServerTime();
    freeAt(t0 + 2);
    world.script(17, testserver::Reply::withStatus(500));
    auto* screen = start(MenuGachaNew::create());
    // Older messages are cleared, so the empty text below shows that the lost refresh stayed
    // silent.
    clearRiseUp(overlay);
    size_t seen = 0;
    std::vector<int> at = pollsWithin(6, t0, seen);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 2, 1);
    // Had the lost reply counted as an answer, the second poll would come near 32 and fall outside
    // the six seconds watched.
    EXPECT_NEAR(at[1], 3, 1) << "the lost one does not count as answered";
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(riseUpText(overlay), "");
    EXPECT_FALSE(screen->getUserBaseRequested());
}

TEST_F(MenuGachaNewPollTest, ARefusedRefreshStopsThePollUntilTheScreenOpensAgain) {
    defineDraws({entry(0, 0, 0, 30)}, 0);
    const int t0 = data()->getCurServerTime();
    freeAt(t0 + 2);
    world.scriptResult(17, -1, "refused");
    auto* screen = start(MenuGachaNew::create());
    // The extra reference keeps this screen alive across resetStack until the release at the end.
    screen->retain();
    size_t seen = 0;
    EXPECT_EQ(pollsWithin(5, t0, seen).size(), 1u);
    ASSERT_TRUE(tapDialogButton(ferv::ConfirmDialog::kClose));
    ASSERT_EQ(top(), screen);
    // A hundred seconds would be enough for the usual polls near 32 and 92, so an empty list shows
    // that polling has stopped.
    EXPECT_TRUE(pollsWithin(100, t0, seen).empty());
    // The flag that stays up is what holds back further polls on this screen.
    EXPECT_TRUE(screen->getUserBaseRequested());
    resetStack();
    start(MenuGachaNew::create());
    // The new screen starts with its flag down, and the free draw has long been due, so it polls
    // within two seconds.
    EXPECT_EQ(pollsWithin(2, t0, seen).size(), 1u);
    screen->release();
}

}  // namespace
