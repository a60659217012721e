// The form screen and the stimulant purchase against the game world: what
// each form shows, the price that follows the server clock once a second
// while the screen is on top, raising the form or opening the purchase
// instead, and buying one pack at a time.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "buyStimulant_types.h"
#include "core/base/MessageBox.h"
#include "formUp_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/net/HttpManager.h"
#include "screens/squad/MenuBuyStimulant.h"
#include "screens/squad/MenuPlayerState.h"
#include "tests/screens/squad/SkillScreensFixture.h"

namespace {

namespace ks = kickvale::structs;

using ferv::MenuBuyStimulant;
using ferv::MenuPlayerState;
using squadtest::kCardId;

// The screens read prices and holdings from the client's data while the scripted world keeps its
// own, so the helpers write shared values to both sides. A card and the stimulants must be set
// before open().
class MenuPlayerStateTest : public squadtest::SkillScreensFixture {
protected:
    void SetUp() override {
        SkillScreensFixture::SetUp();
        // One form step per 360 s; prices 1, 2 and 3 per step of forms 0, 1 and 2.
        globals().__set_MaxFormCount(10);
        // 3600 seconds shared by the 10 steps of a form give the 360 seconds for one step.
        globals().__set_FormRecoverDuration(3600);
        globals().__set_StimulantCostDef({1, 2, 3});
        globals().__set_BuyStimulantCost(10);
        globals().__set_StimulantPackSize(1);
        // The world gets the same cost and pack size as the client. If they differed, the price on
        // the screen and the outcome of the purchase would no longer agree.
        world.edit([](testserver::WorldState& s) {
            s.globalVals.__set_BuyStimulantCost(10);
            s.globalVals.__set_StimulantPackSize(1);
        });
    }
    void TearDown() override {
        // The pointer is dropped before the base tears the screens down, so it does not outlive
        // what it points to.
        state = nullptr;
        SkillScreensFixture::TearDown();
    }

    // The card at a form, its recovery starting now.
    void withForm(int form, int count) {
        ks::Player card = baseCard();
        card.__set_Form(static_cast<int8_t>(form));
        card.__set_FormCount(static_cast<int8_t>(count));
        // Recovery is counted from this time. Starting it now means no step has elapsed yet, so
        // the count a test passes in is the count the price is built from.
        card.__set_FormTime(ferv::GlobalData::sharedGlobalData()->getCurServerTime());
        putCard(card);
    }
    // Returns nothing so that ASSERT_NE can be used. That assertion leaves this function alone,
    // not the test that called it.
    void open() {
        state = MenuPlayerState::create();
        ASSERT_NE(state, nullptr);
        push(state);
        frames.step(2);
    }
    std::string label(const char* name) const { return labelOf(state, name); }
    std::string timelineOfActor(const char* name) const {
        return timelineOf(state->getControlByName<QuorvelLib::Actor>(name));
    }
    // Written on both sides, because the client decides from its own count whether to send and the
    // world answers from its own.
    void setStimulants(int count) {
        user().__set_Stimulant(count);
        world.edit([count](testserver::WorldState& s) { s.user.__set_Stimulant(count); });
    }

    MenuPlayerState* state = nullptr;
};

// An empty drugCost means the label is not filled, and an empty better means that no next form is
// played.
struct FormCase {
    const char* name;
    int form, count;
    std::string desc, drugCost;
    bool canRaise;
    std::string better;
};

class FormTest : public MenuPlayerStateTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(FormTest, ShowsTheFormItsPriceAndWhetherItCanRise) {
    const FormCase& c = GetParam();
    withForm(c.form, c.count);
    setStimulants(5);
    open();
    EXPECT_EQ(label("desc"), c.desc);
    EXPECT_EQ(label("drugCost"), c.drugCost);
    EXPECT_EQ(label("curDrug"), "x5");
    EXPECT_EQ(visible(state, "btnStateUp"), c.canRaise);
    EXPECT_EQ(visible(state, "nodeCostDesc"), c.canRaise);
    // The hint for the best form and the controls for raising exclude each other, so one flag
    // checks both.
    EXPECT_EQ(visible(state, "bestState"), !c.canRaise);
    EXPECT_EQ(timelineOfActor("curState"), "state" + std::to_string(c.form) + "_mini");
    EXPECT_EQ(timelineOfActor("betterState"), c.better);
    // These two actors mark the ends of the scale, and their timelines stay the same whatever form
    // the card has.
    EXPECT_EQ(timelineOfActor("state-1"), "state-1");
    EXPECT_EQ(timelineOfActor("state2"), "state2");
}

// The price covers the steps left in the present form plus ten of the next. Form 0 with 3 steps
// costs 3 * 1 + 10 * 2 = 23, form 1 with 4 steps costs 4 * 2 + 10 * 3 = 38. Form -1 with none left
// pays just the ten steps of form 0, 10 * 1 = 10.
INSTANTIATE_TEST_SUITE_P(Forms, FormTest,
                         ::testing::Values(
                             // Ten steps still to recover at the price of form 0.
                             FormCase{"Worst", -1, 0, "T355", "x10", true, "state0"},
                             // Three steps at 1, then ten at 2.
                             FormCase{"Zero", 0, 3, "T356", "x23", true, "state1"},
                             FormCase{"One", 1, 4, "T357", "x38", true, "state2"},
                             // The best form has no price and the label is left as it is.
                             FormCase{"Best", 2, 0, "T358", "", false, ""}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuPlayerStateTest, AFormOutsideTheScaleLeavesTheText) {
    // The scale runs from -1 to 2. A form of 5 matches no description and offers no raise, and the
    // screen still opens.
    withForm(5, 0);
    open();
    EXPECT_EQ(label("desc"), "");
    EXPECT_FALSE(visible(state, "btnStateUp"));
}

TEST_F(MenuPlayerStateTest, ExactlyEnoughStimulantsRaiseTheForm) {
    withForm(0, 3);
    // The holding equals the price of 3 * 1 + 10 * 2, which pins the comparison: an equal amount
    // is enough. The service is told to charge the same 23, so nothing is left over.
    setStimulants(23);
    services->setFormStepCost(23);
    open();
    ASSERT_TRUE(press(state, "btnStateUp"));
    ASSERT_TRUE(pumpUntil([&] { return current().Form == 1; }));
    const auto requests = world.requests<kickvale::transport::formUp::Request>(12000);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].TargetPlayerId, kCardId);
    // The current player and the squad's card are separate copies, and both must carry the new
    // form.
    EXPECT_EQ(teamCard().Form, 1);
    EXPECT_EQ(user().Stimulant, 0);
    EXPECT_EQ(label("desc"), "T357");
    EXPECT_EQ(label("curDrug"), "x0");
    // Form 1 can still rise to 2, so the button stays.
    EXPECT_TRUE(visible(state, "btnStateUp"));
}

TEST_F(MenuPlayerStateTest, OneStimulantShortOpensThePurchaseInstead) {
    withForm(0, 3);
    // One below the price of 23, the other side of the boundary tested above.
    setStimulants(22);
    open();
    ASSERT_TRUE(press(state, "btnStateUp"));
    frames.step(2);
    EXPECT_TRUE(topIs<MenuBuyStimulant>());
    // Draining first gives a request sent by mistake the time to reach the world before the test
    // claims there was none.
    drain();
    EXPECT_TRUE(world.callsTo(12000).empty());
}

TEST_F(MenuPlayerStateTest, ARefusedFormStepChangesNothing) {
    withForm(0, 3);
    setStimulants(30);
    world.scriptResult(12000, 2, "no");
    open();
    ASSERT_TRUE(press(state, "btnStateUp"));
    // The world receives the call before the client has handled the answer. The second wait, on
    // the web lock, makes sure the refusal was processed before unchanged values are checked.
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(12000).size() == 1; }));
    ASSERT_TRUE(pumpUntil([&] { return state->getWebLockCount() == 0; }));
    EXPECT_EQ(current().Form, 0);
    EXPECT_EQ(user().Stimulant, 30);
    EXPECT_EQ(label("desc"), "T356");
}

TEST_F(MenuPlayerStateTest, ThePriceFollowsTheServerClockWhileTheScreenIsOnTop) {
    withForm(0, 3);
    open();
    EXPECT_EQ(label("drugCost"), "x23");
    // One recovery step later the next tick finds a step fewer to pay.
    frames.advanceClock(360);
    // The line above moves the clock without running the screen; this one runs a little over a
    // second so that the tick happens. The price becomes 2 * 1 + 10 * 2 = 22.
    frames.advanceTime(1.1);
    EXPECT_EQ(label("drugCost"), "x22");
    // The tick does more than redraw: it stores the reduced step count in the current player as
    // well.
    EXPECT_EQ(current().FormCount, 2);
    EXPECT_EQ(state->getPrice(), 22);

    // No ticks under the purchase.
    ASSERT_TRUE(press(state, "btnBuy"));
    frames.step(2);
    ASSERT_TRUE(topIs<MenuBuyStimulant>());
    frames.advanceClock(360);
    // Long enough for two ticks, and another step has been recovered by the clock, yet the label
    // keeps 22 because the covered screen does not tick.
    frames.advanceTime(2.5);
    EXPECT_EQ(label("drugCost"), "x22");

    // Back on top it ticks again, and shows the stimulants bought meanwhile.
    user().__set_Stimulant(4);
    ASSERT_TRUE(press(top(), "btnBack"));
    // By the first tick back on top 720 seconds have passed since the form time, so one step is
    // left: 1 * 1 + 10 * 2 = 21.
    frames.advanceTime(1.1);
    EXPECT_EQ(top(), state);
    EXPECT_EQ(label("curDrug"), "x4");
    EXPECT_EQ(label("drugCost"), "x21");
}

TEST_F(MenuPlayerStateTest, ThePurchaseAddsAPackAndStaysOpen) {
    // 25 pays for two packs at 10 and leaves 5, which lets one test cover a purchase, a repeat and
    // the point where the money runs out.
    user().__set_HardMoney(25);
    world.edit([](testserver::WorldState& s) { s.user.__set_HardMoney(25); });
    setStimulants(2);
    auto* buy = push(MenuBuyStimulant::create());
    frames.step(2);
    EXPECT_TRUE(buy->getCanPay());
    // The payable text names the cost first and the pack size second. The text for too little
    // money, checked below, takes them the other way round.
    EXPECT_EQ(labelOf(buy, "msg"), "T1474 10 1");
    EXPECT_EQ(labelOf(buy, "capacity"), "2");

    // A second tap while the first purchase waits buys nothing more.
    buy->onOK(nullptr);
    // The flag is set inside onOK, before a frame has run. That is what makes the second call
    // return without sending, and the count of one call below confirms it.
    EXPECT_TRUE(buy->isBuying());
    buy->onOK(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !buy->isBuying(); }));
    drain();
    EXPECT_EQ(world.callsTo(97).size(), 1u);
    EXPECT_EQ(user().Stimulant, 3);
    EXPECT_EQ(user().HardMoney, 15);
    EXPECT_EQ(labelOf(buy, "capacity"), "3");
    // The confirmation is a box held by the purchase screen and not a screen of its own, so the
    // purchase stays on top.
    ASSERT_NE(buy->getMessageBox(), nullptr);
    EXPECT_EQ(labelOf(buy->getMessageBox(), "langMsg"), "T1476 1");
    EXPECT_EQ(top(), buy);

    // Once the reply is in, the next tap buys again.
    ASSERT_TRUE(press(buy, "btnOk"));
    // Both conditions are needed: the count shows that the second request arrived, the flag that
    // its answer was handled.
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(97).size() == 2 && !buy->isBuying(); }));
    EXPECT_EQ(user().Stimulant, 4);
    EXPECT_EQ(user().HardMoney, 5);
    EXPECT_FALSE(buy->getCanPay());
    EXPECT_EQ(labelOf(buy, "msg"), "T1475 1 10");
}

TEST_F(MenuPlayerStateTest, APurchaseTheUserCannotPayIsRefusedBeforeSending) {
    // One below the cost of 10. Setting the client's money is enough, since the refusal happens
    // before anything is sent.
    user().__set_HardMoney(9);
    auto* buy = push(MenuBuyStimulant::create());
    frames.step(2);
    EXPECT_EQ(labelOf(buy, "msg"), "T1475 1 10");
    ASSERT_TRUE(press(buy, "btnOk"));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(labelOf(dialog(), "msg"), "T163");
    drain();
    EXPECT_TRUE(world.callsTo(97).empty());
}

TEST_F(MenuPlayerStateTest, APurchaseRefusedByTheServerShowsItsMessage) {
    user().__set_HardMoney(25);
    world.scriptResult(97, 3, "Sold out");
    auto* buy = push(MenuBuyStimulant::create());
    frames.step(2);
    ASSERT_TRUE(press(buy, "btnOk"));
    // The refusal opens a message box as the top screen, so its arrival is what the test waits
    // for.
    ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<ferv::MessageBox*>(top()) != nullptr; }));
    EXPECT_EQ(labelOf(top(), "msg"), "Sold out");
    EXPECT_EQ(user().Stimulant, 0);
    EXPECT_EQ(user().HardMoney, 25);
    // A refusal must clear the flag too, or later taps would be ignored as repeats.
    EXPECT_FALSE(buy->isBuying());
}

// The purchase goes out and never comes back: the last reply is lost in
// transport or the request is cancelled while it waits.
class LostPurchaseTest : public MenuPlayerStateTest, public ::testing::WithParamInterface<bool> {};

// Both endings leave the client without an answer. The test checks that nothing was credited or
// charged, that no message screen appeared, and that the flag was released so a second tap goes
// through.
TEST_P(LostPurchaseTest, ALostPurchaseChangesNothingAndAllowsAnotherTry) {
    const bool cancel = GetParam();
    user().__set_HardMoney(25);
    world.edit([](testserver::WorldState& s) { s.user.__set_HardMoney(25); });
    if (cancel)
        world.script(
            97,
            testserver::Reply::record(kickvale::transport::buyStimulant::Response()).delayed(300));
    else
        world.script(97, testserver::Reply::withStatus(500));
    auto* buy = push(MenuBuyStimulant::create());
    frames.step(2);
    buy->onOK(nullptr);
    ASSERT_TRUE(buy->isBuying());
    // The delayed reply keeps the request waiting, so its response can be marked as cancelled
    // here. The assertion on the size guards the use of index 0.
    if (cancel) {
        ASSERT_EQ(buy->getHttpResponceIds().size(), 1u);
        QuorvelLib::HttpManager::sharedHttpManager()
            ->peekResponce(buy->getHttpResponceIds()[0])
            ->setstate(HttpResponceStateCanceled);
    }
    ASSERT_TRUE(pumpUntil([&] { return !buy->isBuying(); }));
    drain();
    EXPECT_EQ(user().Stimulant, 0);
    EXPECT_EQ(user().HardMoney, 25);
    EXPECT_EQ(top(), buy);
    buy->onOK(nullptr);
    // The scripted reply served the first call, and this one gets the world's normal answer. Two
    // calls are counted because the lost request had reached the server as well.
    ASSERT_TRUE(pumpUntil([&] { return user().Stimulant == 1; }));
    EXPECT_EQ(world.callsTo(97).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Ends, LostPurchaseTest, ::testing::Bool(),
                         [](const auto& row) { return row.param ? "Cancelled" : "Failed"; });

}  // namespace
