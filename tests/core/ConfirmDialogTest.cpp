// The confirm dialog: one at a time, where its buttons sit and what they
// say, and what each button code does when it is pressed with a real touch.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/ConfirmDialog.h"
#include "core/base/MenuCommon.h"
#include "core/base/MessageBox.h"
#include "core/state/RecordFiles.h"
#include "engine/LabelTTF.h"
#include "quorvel/controls/ZelkSimpleButton.h"
#include "screens/account/MenuIntro.h"
#include "screens/modes/MenuBuyGamblingMoney.h"
#include "screens/shop/MenuAddEnergy.h"
#include "screens/shop/MenuBuyCoin.h"
#include "screens/shop/MenuShopDiamond.h"
#include "screens/shop/MenuVIP.h"
#include "screens/social/MenuUnion.h"
#include "support/GameWorldFixture.h"
#include "support/LogCapture.h"
#include "support/NodeLookup.h"

using ferv::ConfirmDialog;
using QuorvelLib::Director;
using Method = platform::RecordingHostBackend::Method;

namespace {

// A screen that notes the dialog answers it is given, then lets the screen
// base answer them too.
class Opener : public ferv::MenuCommon {
public:
    // The constructor is protected, so tests get an opener only from here. Until a scene stack or
    // a dialog holds it, nothing but the autorelease pool keeps it alive.
    static Opener* make() { return initScreen(new Opener()); }
    // The note is taken before the base answers, because that answer may replace the whole scene
    // stack, as code 60 does.
    void SolveConfirmDialogResult(int guid, int code, int param) override {
        answers.push_back({guid, code, param});
        ferv::MenuCommon::SolveConfirmDialogResult(guid, code, param);
    }
    // One entry per answer, as guid, code and param, in the order of the presses.
    std::vector<std::vector<int>> answers;

protected:
    Opener() = default;
};

class ConfirmDialogTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        // The opener is the bottom scene of every test here, so a stack of two means the opener
        // and one more.
        opener = start(Opener::make());
    }
    // Null when something else is on top, which is how the tests ask whether the dialog is still
    // open.
    ConfirmDialog* dialog() { return dynamic_cast<ConfirmDialog*>(top()); }
    // Needs a dialog on top, since the result of dialog() is used unchecked. Buttons come in child
    // order and other kinds of children are skipped.
    std::vector<QuorvelLib::ZelkSimpleButton*> buttons() {
        std::vector<QuorvelLib::ZelkSimpleButton*> out;
        for (engine::Node* child : dialog()->getControlByName("btnGroup")->getChildren())
            if (auto* b = dynamic_cast<QuorvelLib::ZelkSimpleButton*>(child)) out.push_back(b);
        return out;
    }

    Opener* opener = nullptr;
};

TEST_F(ConfirmDialogTest, SecondRequestWhileOneIsOnTopIsDropped) {
    testsupport::LogCapture log;
    ConfirmDialog::confirm("first", "one", 0, nullptr, 0, 0);
    // Asked for before any frame has run, so the first dialog must already count as showing at
    // this point.
    ConfirmDialog::confirm("second", "two", 0, nullptr, 0, 0);
    frames.step();
    // The opener and the first dialog; the second request neither replaced it nor waited behind
    // it.
    EXPECT_EQ(Director::getSceneStack().size(), 2u);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(ConfirmDialog::isShowing());
    EXPECT_EQ(dialog()->getControlByName<engine::LabelTTF>("title")->getString(), "first");
    EXPECT_EQ(log.count("dropped"), 1u);
    EXPECT_TRUE(dialog()->getShouldRenderParent());

    // A message box on top does not block one.
    Director::popScene();
    frames.step();
    EXPECT_FALSE(ConfirmDialog::isShowing());
    ferv::MessageBox::showOk("box", "text", nullptr, nullptr, nullptr);
    frames.step();
    ConfirmDialog::confirm("over the box", "", 0, nullptr, 0, 0);
    frames.step();
    // Opener, message box, dialog: the box at index 1 stays open below the new dialog.
    ASSERT_EQ(Director::getSceneStack().size(), 3u);
    EXPECT_NE(dynamic_cast<ferv::MessageBox*>(Director::getSceneStack()[1]), nullptr);
    EXPECT_NE(dialog(), nullptr);
}

TEST_F(ConfirmDialogTest, ButtonsSpreadEvenlyOverTheGroupWithTheirCaptions) {
    struct Case {
        std::vector<int> codes;
        // The group is 400 wide and split into equal parts with a button in the middle of each.
        // Four buttons get parts of 100, so they sit at 50, 150, 250 and 350; two sit at 100 and
        // 300, and a single one at 200.
        std::vector<float> xs;
        // One caption per code in the same order; a code without a text of its own, such as 999,
        // gets an empty one.
        std::vector<std::string> captions;
    } cases[] = {
        {{10}, {200}, {"T490"}},
        {{0, 999}, {100, 300}, {"T1196", ""}},
        {{20, 30, 60, 130}, {50, 150, 250, 350}, {"T1498", "T1499", "T1501", "T683"}},
    };
    for (const Case& c : cases) {
        const std::vector<int>& k = c.codes;
        // The number of codes picks the overload, so a row with three codes would open no dialog
        // and fail at the check below.
        if (k.size() == 1) ConfirmDialog::confirm("t", "m", k[0], nullptr, 0, 0);
        if (k.size() == 2) ConfirmDialog::confirm("t", "m", k[0], k[1], nullptr, 0, 0);
        if (k.size() == 4) ConfirmDialog::confirm("t", "m", k[0], k[1], k[2], k[3], nullptr, 0, 0);
        frames.step();
        ASSERT_NE(dialog(), nullptr);
        engine::Node* group = dialog()->getControlByName("btnGroup");
        // The expected positions hold only for this width, so a changed layout stops the test here
        // and not with misleading offsets.
        ASSERT_FLOAT_EQ(group->getContentSize().width, 400.f);
        std::vector<QuorvelLib::ZelkSimpleButton*> made = buttons();
        ASSERT_EQ(made.size(), k.size());
        for (size_t i = 0; i < made.size(); ++i) {
            QuorvelLib::ZelkSimpleButton* b = made[i];
            EXPECT_FLOAT_EQ(b->getPositionX(), c.xs[i]) << k[i];
            EXPECT_FLOAT_EQ(b->getPositionY(), group->getContentSize().height / 2.f);
            // The tag carries the button's code.
            EXPECT_EQ(b->getTag(), k[i]);
            EXPECT_EQ(b->getString(), c.captions[i]);
            EXPECT_EQ(b->getStrokeColor(), engine::Color3B(100, 0, 6));
            EXPECT_EQ(b->getLabelColor(), engine::Color3B(0, 255, 12));
            EXPECT_EQ(b->getFontName(), ConfirmDialog::kButtonFont);
            EXPECT_EQ(b->getWiredCallback(), "onButton");
            ASSERT_NE(b->getNormalImage(), nullptr);
            EXPECT_GT(b->getNormalImage()->getContentSize().width, 0.f);
        }
        // The dialog must be gone before the next row, or that row's request would be dropped.
        Director::popScene();
        frames.step();
    }
}

// What each code does, pressed on a dialog over the opener.
struct CodeCase {
    const char* name;
    int code;
    // The screen expected on top afterwards, or the dialog when it stays.
    std::function<bool(QuorvelLib::Scene*)> topIs;
    // 1 when the dialog just closed. 2 stands for two outcomes, a new screen over the opener or
    // the dialog still open, and topIs tells them apart.
    size_t stackSize;
};

// Makes a check for scenes of type T or derived from it; a null scene gives false.
template <class T>
std::function<bool(QuorvelLib::Scene*)> is() {
    return [](QuorvelLib::Scene* s) { return dynamic_cast<T*>(s) != nullptr; };
}

class ConfirmDialogCodeTest : public ConfirmDialogTest,
                              public ::testing::WithParamInterface<CodeCase> {};

TEST_P(ConfirmDialogCodeTest, PressingTheButtonActs) {
    const CodeCase& c = GetParam();
    // No delegate is passed, so only what the dialog does by itself can change the stack.
    ConfirmDialog::confirm("t", "m", c.code, nullptr, 0, 0);
    frames.step();
    ASSERT_TRUE(tapDialogButton(c.code));
    frames.step();
    EXPECT_TRUE(c.topIs(top())) << testsupport::className(top());
    EXPECT_EQ(Director::getSceneStack().size(), c.stackSize);
    // Whatever the button opened, the opener must still be the bottom scene.
    EXPECT_EQ(Director::getSceneStack().front(), opener);
    // Nothing without a built-in action reaches anybody.
    EXPECT_TRUE(opener->answers.empty());
}

// Codes 0 and 40 only close the dialog, and the five after them put a screen in its place. Codes
// 10 and 777 have nobody to answer them, so the dialog stays open.
INSTANTIATE_TEST_SUITE_P(
    Codes, ConfirmDialogCodeTest,
    ::testing::Values(CodeCase{"Close", 0, is<Opener>(), 1}, CodeCase{"Ok", 40, is<Opener>(), 1},
                      CodeCase{"DiamondShop", 30, is<ferv::MenuShopDiamond>(), 2},
                      CodeCase{"Vip", 100, is<ferv::MenuVIP>(), 2},
                      CodeCase{"Energy", 110, is<ferv::MenuAddEnergy>(), 2},
                      CodeCase{"Coins", 120, is<ferv::MenuBuyCoin>(), 2},
                      CodeCase{"BettingMoney", 130, is<ferv::MenuBuyGamblingMoney>(), 2},
                      CodeCase{"DelegateCodeWithoutDelegate", 10, is<ConfirmDialog>(), 2},
                      CodeCase{"UnknownCodeWithoutDelegate", 777, is<ConfirmDialog>(), 2}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ConfirmDialogTest, QuitKeepsTheSavesThenAsksTheHostToEnd) {
    ConfirmDialog::confirm("t", "m", 70, 80, nullptr, 0, 0);
    frames.step();
    ASSERT_TRUE(tapDialogButton(70));
    EXPECT_EQ(host->count(Method::ExitApp), 1u);
    // The config file is the proof that the saves were written as part of the quit press.
    EXPECT_TRUE(std::filesystem::exists(ferv::RecordFiles::saveFolder() + "config"));
    // On the phone the process ends; here the dialog is still there.
    EXPECT_NE(dialog(), nullptr);
}

TEST_F(ConfirmDialogTest, DelegateHearsItsCodesWithGuidAndParamAndKeepsTheDialog) {
    ConfirmDialog::confirm("t", "m", 10, 90, opener, 7, 9);
    frames.step();
    ASSERT_TRUE(tapDialogButton(90));
    // A second press works only because the first left the dialog open. Both answers carry guid 7
    // and param 9 as given to confirm, with the pressed code between them.
    ASSERT_TRUE(tapDialogButton(10));
    EXPECT_EQ(opener->answers, (std::vector<std::vector<int>>{{7, 90, 9}, {7, 10, 9}}));
    EXPECT_NE(dialog(), nullptr);
}

TEST_F(ConfirmDialogTest, DelegateThatLeftEveryStackIsKeptAliveForThePress) {
    // Never pushed, so no scene stack owns it.
    Opener* gone = Opener::make();
    ConfirmDialog::confirm("t", "m", 20, gone, 3, 4);
    // The autorelease pool has drained: only the dialog holds the delegate.
    frames.step(2);
    ASSERT_TRUE(tapDialogButton(20));
    // Reading through this pointer is valid only while the dialog keeps its hold on the delegate.
    EXPECT_EQ(gone->answers, (std::vector<std::vector<int>>{{3, 20, 4}}));
}

TEST_F(ConfirmDialogTest, BackToIntroFromAnyDepthLeavesTheIntroAlone) {
    push(Opener::make());
    push(Opener::make());
    // A touch block left over from the old screens; going back to the intro has to lift it, as the
    // last check shows.
    overlay->setNoTouchTime(120.f);
    ConfirmDialog::confirm("t", "m", 70, 60, opener, 1, 0);
    frames.step();
    // The opener, two more screens and the dialog, all of which must give way to the intro.
    ASSERT_EQ(Director::getSceneStack().size(), 4u);
    ASSERT_TRUE(tapDialogButton(60));
    frames.step();
    ASSERT_EQ(Director::getSceneStack().size(), 1u);
    auto* intro = dynamic_cast<ferv::MenuIntro*>(top());
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->getFirstLunch());
    // The engine's running scene has to change along with the library's own stack, as the two are
    // kept separately.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), intro);
    EXPECT_FLOAT_EQ(overlay->getNoTouchTime(), 0.f);
}

TEST_F(ConfirmDialogTest, GuildOfferLeadsToTheGuildScreen) {
    // Set to true so that the test can see which of the two presses clears it.
    ferv::GlobalData::sharedGlobalData()->setIsInGuild(true);
    // Another dialog id with the same code is not the offer.
    ConfirmDialog::confirm("t", "m", 0, 50, opener, 1, 0);
    frames.step();
    ASSERT_TRUE(tapDialogButton(50));
    EXPECT_NE(dialog(), nullptr);
    EXPECT_TRUE(ferv::GlobalData::sharedGlobalData()->getIsInGuild());
    // Code 50 left this dialog open, and a second confirm would be dropped while it shows.
    Director::popScene();
    frames.step();

    // Same code and delegate as before; only the guid differs, and it alone turns the press into
    // the guild offer.
    ConfirmDialog::confirm("t", "m", 0, 50, opener, ferv::MenuCommon::kGuildOfferGuid, 0);
    frames.step();
    ASSERT_TRUE(tapDialogButton(50));
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuUnion>());
    EXPECT_FALSE(ferv::GlobalData::sharedGlobalData()->getIsInGuild());
    // The opener and the guild screen: the dialog is gone from between them.
    EXPECT_EQ(Director::getSceneStack().size(), 2u);
}

}  // namespace
