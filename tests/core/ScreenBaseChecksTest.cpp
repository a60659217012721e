// The screen base's checks with their dialogs and messages, the currency
// and bag headers, the red points and the height of the rise-up box.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/LabelBMFont.h"
#include "quorvel/controls/Actor.h"
#include "screens/shop/MenuShopDiamond.h"
#include "tests/core/ScreenBaseFixture.h"

namespace {

namespace ks = kickvale::structs;
using ferv::MenuCommon;

class ScreenBaseChecksTest : public screenbase::ScreenBaseFixture {
protected:
    // A control of the screen's layout, made here.
    engine::Node* addControl(const std::string& name) {
        engine::Node* node = engine::Node::create();
        // The node needs both steps: as a child of the content it is part of the scene, and
        // registered under its name it can be found by the screen's lookups.
        screen->content->addChild(node);
        screen->regeisterControl(name, node);
        return node;
    }
};

// One row of the check table. A short and asked case gives either a dialog or a rise-up message,
// so at most one of the two expected texts is filled in. Both are empty when the user has enough
// or was not to be asked.
struct CheckCase {
    const char* name;
    // Sets the amount the user holds.
    void (*hold)(ks::Userbase&, int);
    // The answer depends on held and need alone; ask only decides whether the user is told about a
    // shortage.
    bool (*check)(MenuCommon*, int need, bool ask);
    int held;
    int need;
    bool ask;
    bool expected;
    // The dialog when short and asked; none for a message check.
    std::string message;
    // Button codes in the order the dialog holds them: 0 closes it, and the other one leads to the
    // shop.
    std::vector<int> buttons;
    // The rise-up message instead.
    std::string riseUp;
};

// The limit is inclusive: 500 coins held for a need of 500 pass, 499 fail.
std::vector<CheckCase> checkCases() {
    // These lambdas capture nothing, which is what lets them convert to the plain function
    // pointers of the case. A capture would stop the table from compiling.
    auto coins = [](ks::Userbase& u, int v) { u.__set_SoftMoney(v); };
    auto diamonds = [](ks::Userbase& u, int v) { u.__set_HardMoney(v); };
    auto betting = [](ks::Userbase& u, int v) { u.__set_GamblingMoney(v); };
    auto energy = [](ks::Userbase& u, int v) { u.__set_Energy(v); };
    auto drugs = [](ks::Userbase& u, int v) { u.__set_SkillDrug(v); };
    auto coin = [](MenuCommon* s, int n, bool a) { return s->checkIsCoinEnough(nullptr, n, a); };
    auto diamond = [](MenuCommon* s, int n, bool a) {
        return s->checkIsDiamondEnough(nullptr, n, a);
    };
    // This check takes no leading argument, unlike its neighbours; the wrapper gives it the same
    // shape so one loop can run them all.
    auto gambling = [](MenuCommon* s, int n, bool a) {
        return s->checkIsGamblingMoneyEnough(n, a);
    };
    auto power = [](MenuCommon* s, int n, bool a) { return s->checkIsEnergyEnough(nullptr, n, a); };
    auto drug = [](MenuCommon* s, int n, bool a) {
        return s->checkIsSkillDrugEnough(nullptr, n, a);
    };
    return {
        {"CoinsEnoughAtTheNeed", coins, coin, 500, 500, true, true, "", {}, ""},
        {"CoinsShortOffersTheCoinShop", coins, coin, 499, 500, true, false, "T161", {0, 120}, ""},
        {"CoinsShortUnasked", coins, coin, 0, 1, false, false, "", {}, ""},
        {"DiamondsShortOffersTheDiamondShop",
         diamonds,
         diamond,
         9,
         10,
         true,
         false,
         "T163",
         {0, 30},
         ""},
        {"DiamondsEnough", diamonds, diamond, 11, 10, true, true, "", {}, ""},
        {"BettingMoneyShortOffersItsShop",
         betting,
         gambling,
         0,
         1,
         true,
         false,
         "T1530",
         {0, 130},
         ""},
        {"EnergyShortOffersTheEnergyShop", energy, power, 4, 5, true, false, "T164", {0, 110}, ""},
        {"EnergyShortUnasked", energy, power, 4, 5, false, false, "", {}, ""},
        {"SkillDrugShortRisesAMessage", drugs, drug, 2, 3, true, false, "", {}, "T162"},
        {"SkillDrugShortUnasked", drugs, drug, 2, 3, false, false, "", {}, ""},
        {"SkillDrugEnough", drugs, drug, 3, 3, true, true, "", {}, ""},
    };
}

TEST_F(ScreenBaseChecksTest, ChecksAnswerAndTellTheUserWhenShort) {
    for (const CheckCase& c : checkCases()) {
        SCOPED_TRACE(c.name);
        // A fresh user base clears the amount left by the previous case, so just the one currency
        // under test is set.
        user() = ks::Userbase();
        c.hold(user(), c.held);
        EXPECT_EQ(c.check(screen, c.need, c.ask), c.expected);
        frames.step();
        ferv::ConfirmDialog* shown = dialog();
        // Works in both directions: a missing dialog fails, and so does a dialog where the case
        // names no message.
        ASSERT_EQ(shown != nullptr, !c.message.empty());
        if (shown != nullptr) {
            EXPECT_EQ(labelOf(shown, "title"), "T110");
            EXPECT_EQ(labelOf(shown, "msg"), c.message);
            EXPECT_EQ(shown->getButtonCodes(), c.buttons);
            // The shop button acts by itself.
            EXPECT_EQ(shown->getDelegate(), nullptr);
            // Code 0 must close the dialog and uncover the screen. Both are hard assertions
            // because a dialog left open would be taken for the next case's own.
            ASSERT_TRUE(tapDialogButton(0));
            ASSERT_EQ(top(), screen);
        }
        // Compared in the dialog cases too, where it must be empty, so a shortage is not told
        // twice.
        EXPECT_EQ(riseUpText(), c.riseUp);
        // The next case starts without a message.
        if (QuorvelLib::Actor* box = screen->getMessageBox())
            box->getControlByName<engine::LabelTTF>("langMsg")->setString("");
    }
}

TEST_F(ScreenBaseChecksTest, DiamondShopButtonOfTheShortDialogOpensTheShop) {
    user().__set_HardMoney(0);
    EXPECT_FALSE(screen->checkIsDiamondEnough(nullptr, 1, true));
    frames.step();
    // 30 is the code that the diamond case of the table expects beside the closing button.
    ASSERT_TRUE(tapDialogButton(30));
    EXPECT_TRUE(topIs<ferv::MenuShopDiamond>());
}

// Used places are size times quantity summed over the bag, and the check asks only whether one is
// still free. With 24 of 25 used, asking for 5 more passes although 24 + 5 = 29 is over the size.
TEST_F(ScreenBaseChecksTest, BagCheckCountsPlacesNotTheAskedCount) {
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    user().__set_BagSize(25);
    ks::Goods goods;
    goods.__set_Id(7);
    goods.__set_Size(1);
    goods.__set_Quantity(24);
    data->getBag()[7] = goods;
    ASSERT_EQ(data->getBagUsedSize(), 24);
    EXPECT_TRUE(screen->checkBagCapacity(nullptr, 5, true));
    EXPECT_EQ(riseUpText(), "");

    // Now 25 of 25 places are used, so even an asked count of 0 is refused.
    data->getBag()[7].__set_Quantity(25);
    // The silent call goes first, so the empty message proves that it told the user nothing; the
    // next call does.
    EXPECT_FALSE(screen->checkBagCapacity(nullptr, 0, false));
    EXPECT_EQ(riseUpText(), "");
    EXPECT_FALSE(screen->checkBagCapacity(nullptr, 0, true));
    EXPECT_EQ(riseUpText(), "T165");
    EXPECT_EQ(dialog(), nullptr);
}

// ---- Header widgets ----------------------------------------------------------------------

TEST_F(ScreenBaseChecksTest, HeaderWidgetsNeedTheirControl) {
    // No holder control is registered in this test, so each show call must return without making
    // its widget, even though there is an amount to display.
    user().__set_HardMoney(42);
    screen->showHardMoney(true, false);
    screen->showSoftMoney(false);
    screen->showGamblingMoney();
    screen->showBagCapacity();
    EXPECT_EQ(screen->getHardMoneyWidget(), nullptr);
    EXPECT_EQ(screen->getSoftMoneyWidget(), nullptr);
    EXPECT_EQ(screen->getGamblingMoneyWidget(), nullptr);
    EXPECT_EQ(screen->getBagWidget(), nullptr);
}

// One header widget: the control that holds it, how to show and fetch it, and what it displays.
// The function pointers hide the different arguments of the show calls.
struct WidgetCase {
    const char* name;
    const char* control;
    void (*show)(MenuCommon*);
    QuorvelLib::Actor* (*widget)(MenuCommon*);
    const char* label;
    // Shown by the creation timeline; "" for a widget without one.
    const char* visibleNode;
    // Read only when visibleNode is not empty, so the bag row leaves both blank.
    const char* hiddenNode;
    // The label before and after the values changed.
    const char* first;
    const char* second;
};

// Each round shows a widget, changes the values behind it and shows it again. The second call must
// rewrite the label of the same widget.
TEST_F(ScreenBaseChecksTest, HeaderWidgetsAreMadeOnceAndRewriteTheirValue) {
    const WidgetCase cases[] = {
        {"DiamondsWithAdd", "nodeHardMoney", [](MenuCommon* s) { s->showHardMoney(true, false); },
         [](MenuCommon* s) { return s->getHardMoneyWidget(); }, "moneyC", "btnAdd", "moneyL", "120",
         "121"},
        {"CoinsNoFrame", "nodeSoftMoney", [](MenuCommon* s) { s->showSoftMoney(true); },
         [](MenuCommon* s) { return s->getSoftMoneyWidget(); }, "moneyL", "iconCoin", "frame",
         "5300", "5301"},
        {"BettingMoney", "nodeGamblingMoney", [](MenuCommon* s) { s->showGamblingMoney(); },
         [](MenuCommon* s) { return s->getGamblingMoneyWidget(); }, "moneyC", "iconGamblingMoney",
         "btnAdd", "77", "78"},
        {"Bag", "nodeCapacity", [](MenuCommon* s) { s->showBagCapacity(); },
         [](MenuCommon* s) { return s->getBagWidget(); }, "capacity", "", "", "8 / 40", "10 / 40"},
    };
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    ks::Goods goods;
    // Size 2 times quantity 4 uses 8 places, the "8 / 40" of the first reading; quantity 5 later
    // makes it "10 / 40".
    goods.__set_Id(3);
    goods.__set_Size(2);
    goods.__set_Quantity(4);
    data->getBag()[3] = goods;
    user().__set_BagSize(40);
    for (const WidgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* holder = addControl(c.control);
        // Set again in every round, because the round before left the raised amounts behind.
        user().__set_HardMoney(120);
        user().__set_SoftMoney(5300);
        user().__set_GamblingMoney(77);
        c.show(screen);
        QuorvelLib::Actor* made = c.widget(screen);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getParent(), holder);
        // The creation timeline has to run before it has shown one node and hidden the other.
        frames.step(2);
        if (*c.visibleNode != '\0') {
            EXPECT_TRUE(made->getControlByName(c.visibleNode)->isVisible());
            EXPECT_FALSE(made->getControlByName(c.hiddenNode)->isVisible());
        }
        // Kept as a copy, since the second show call overwrites the label.
        const std::string first = labelOf(made, c.label);
        user().__set_HardMoney(121);
        user().__set_SoftMoney(5301);
        user().__set_GamblingMoney(78);
        data->getBag()[3].__set_Quantity(5);
        c.show(screen);
        EXPECT_EQ(c.widget(screen), made);
        // Together with the equal pointer this shows that no second widget was hung under the
        // holder.
        EXPECT_EQ(holder->getChildrenCount(), 1u);
        const std::string second = labelOf(made, c.label);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        // The bag is filled once before the loop, so its quantity is put back here and not at the
        // top of the round.
        data->getBag()[3].__set_Quantity(4);
    }
}

TEST_F(ScreenBaseChecksTest, AddButtonOfTheDiamondHeaderOpensTheDiamondShop) {
    addControl("nodeHardMoney")->setPosition(engine::Vec2(240, 160));
    screen->showHardMoney(true, false);
    // Lets the creation timeline show the add button before it is tapped.
    frames.step(2);
    engine::Node* add = screen->getHardMoneyWidget()->getControlByName("btnAdd");
    ASSERT_NE(add, nullptr);
    taps.tapNode(add);
    // The tap is a real touch, so the press and the change of screen need some frames before the
    // top scene is checked.
    frames.step(6);
    EXPECT_TRUE(topIs<ferv::MenuShopDiamond>());
    // The plain diamond button reports nothing.
    frames.step(2);
    EXPECT_TRUE(world.callsTo(1202).empty());
}

// ---- Red points -----------------------------------------------------------------------------

TEST_F(ScreenBaseChecksTest, RedPointsShowTheCountUpToNine) {
    // A red point with a label named after it.
    engine::Node* named = addControl("mail");
    auto* namedLabel = engine::LabelTTF::create("", "", 12);
    named->addChild(namedLabel);
    // The label is found by the control's own name with ":announceCount" added, so "mail" leads to
    // "mail:announceCount".
    screen->regeisterControl("mail:announceCount", namedLabel);
    // One whose label is the first child of its first child.
    engine::Node* nested = addControl("task");
    engine::Node* inner = engine::Node::create();
    nested->addChild(inner);
    auto* nestedLabel = engine::LabelBMFont::create();
    inner->addChild(nestedLabel);

    // The order of the cases matters. A count of zero or less hides the point and leaves its label
    // alone, so 0 and -4 still read the "9+" written for 250. The closing 1 shows that the point
    // comes back with a new text.
    struct Case {
        int count;
        bool visible;
        std::string text;
    } cases[] = {{3, true, "3"},   {9, true, "9"},    {10, true, "9+"}, {250, true, "9+"},
                 {0, false, "9+"}, {-4, false, "9+"}, {1, true, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Both points get the same count, so the two ways of finding a label must agree in every
        // case.
        screen->setCountRedPoint("mail", c.count);
        screen->setCountRedPoint("task", c.count);
        EXPECT_EQ(named->isVisible(), c.visible);
        EXPECT_EQ(nested->isVisible(), c.visible);
        EXPECT_EQ(namedLabel->getString(), c.text);
        EXPECT_EQ(nestedLabel->getString(), c.text);
    }
}

TEST_F(ScreenBaseChecksTest, RedPointWithoutALabelOrControlChangesNothing) {
    engine::Node* bare = addControl("bare");
    // Starts hidden, so a count of 5 that turned it on without a label to write to would be
    // noticed.
    bare->setVisible(false);
    // Its first child holds no label.
    engine::Node* inner = engine::Node::create();
    bare->addChild(inner);
    inner->addChild(engine::Node::create());
    screen->setCountRedPoint("bare", 5);
    EXPECT_FALSE(bare->isVisible());
    // An unregistered name is passed over both when the point would be shown and when it would be
    // hidden; the test needs only to get through these calls.
    screen->setCountRedPoint("missing", 5);
    screen->setCountRedPoint("missing", 0);
}

// ---- Rise-up box -------------------------------------------------------------------------------

TEST_F(ScreenBaseChecksTest, RiseUpBoxIsTheLabelAndThirtyHighOrSixtyWithAnIcon) {
    // The label exists only once the box has been made, so a first message is needed before its
    // size can be set.
    screen->showAutoReleseMsgBox("first", ferv::RiseUpMsgText);
    QuorvelLib::Actor* box = screen->getMessageBox();
    ASSERT_NE(box, nullptr);
    // A text label laid out 40 high.
    box->getControlByName<engine::LabelTTF>("langMsg")->setDimensions(engine::Size(360, 40));
    // The second message must keep the label's set size and measure the box from it: 40 + 30 = 70.
    screen->showAutoReleseMsgBox("forty", ferv::RiseUpMsgText);
    EXPECT_FLOAT_EQ(box->getControlByName("langMsg")->getContentSize().height, 40.f);
    EXPECT_FLOAT_EQ(box->getControlByName("box")->getContentSize().height, 70.f);
    // An icon message ignores the text label, still 40 high, and takes the fixed 60.
    screen->showAutoReleseMsgBox("+5", ferv::RiseUpMsgDiamond);
    EXPECT_FLOAT_EQ(box->getControlByName("box")->getContentSize().height, 60.f);
}

}  // namespace
