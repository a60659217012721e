// The tutorial's script functions over the screen that holds the running
// step: its scrolling list, check box and docked card, the step's
// parameters, the screens below it, the home screen and the nickname screen.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SharedStateFixture.h"
#include "core/home/MenuChangeNickName.h"
#include "core/home/MenuMain.h"
#include "engine/Director.h"
#include "match/PeScriptEngineInitor.h"
#include "quorvel/controls/TutorialRegistry.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkDockable.h"
#include "quorvel/controls/ZelkDraggable.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/Scene.h"
#include "quorvel/script/ScriptEngine.h"

namespace {

using QuorvelLib::Director;
using QuorvelLib::Scene;
using QuorvelLib::TutorialRegistry;

// Runs Lua chunks that call the tutorial's script functions and checks the effect on real
// controls. Each test builds one or more screens from code, puts them on the scene stack, and
// usually makes a step held by one of them the running tutorial. A script names a control, and the
// name is looked up on the screen that holds the step, not on whichever scene is running. The
// stack, the running step and the stored scroll target are static, so set-up and tear-down clear
// them around each test.
constexpr const char* kRowFile = "res/uis/ctrls/tutorialRow.ccbi";

class TutorialScriptFunctionsTest : public matchtest::SharedStateFixture {
protected:
    // The base set-up comes first, since it prepares the engine and the resource folder that the
    // row layout is then written to. The rows are exactly 100 wide, and the scroll positions
    // expected below are worked out from that width.
    void SetUp() override {
        SharedStateFixture::SetUp();
        ferv::PeScriptEngineInitor::install();
        Director::s_sceneStack.clear();
        Director::s_forceTransition = false;
        resources.write(kRowFile, R"({"root": {"class": "Node",
          "properties": [{"name": "contentSize", "type": "size", "value": [100, 40]}]}})");
    }
    // The statics outlive the test, so they are emptied before the engine goes down. A target of 0
    // means none is stored; row ids start at 1 and can't collide with it.
    void TearDown() override {
        TutorialRegistry::s_crtScriptTutorial = nullptr;
        TutorialRegistry::s_curScrollTargetGuid = 0;
        Director::s_sceneStack.clear();
        SharedStateFixture::TearDown();
    }

    // A screen with a 200-wide list of five 100-wide rows, a check box and
    // a dock holding a card.
    Scene* tutorialScreen() {
        // Each call overwrites list, box, dock and card, so these fields refer to the newest
        // screen. A test with two screens must keep its own pointer to the older one's controls.
        Scene* screen = Scene::create();
        list = QuorvelLib::ZelkHList::create();
        list->setContentSize(engine::Size(200.f, 100.f));
        list->setShowRange(1000.f);
        screen->addChild(list);
        // Called by hand because the list is created in code here, not loaded from a layout.
        list->initAfterLoadingCCB();
        std::vector<QuorvelLib::ZelkItemDataPtr> rows;
        for (int id = 1; id <= 5; ++id) {
            auto row = std::make_shared<QuorvelLib::ZelkItemData>();
            row->setGUID(id);
            row->setCCBFile(kRowFile);
            rows.push_back(row);
        }
        list->addItems(rows, false, true);
        // Scripts reach the controls by these registered names alone: cards is the list, remember
        // the check box and slot the dock.
        screen->regeisterControl("cards", list);
        box = QuorvelLib::ZelkCheckBox::create();
        screen->addChild(box);
        screen->regeisterControl("remember", box);
        dock = QuorvelLib::ZelkDockable::create();
        card = QuorvelLib::ZelkDraggable::create();
        dock->addChild(card);
        // The card is both a child node and the dock's child; scripts name the dock, and the drag
        // functions act on the card in it.
        dock->setDockChild(card);
        screen->addChild(dock);
        screen->regeisterControl("slot", dock);
        return screen;
    }

    // The step of a running tutorial, held by the screen.
    QuorvelLib::ZelkTutorial* stepOn(Scene* screen) {
        QuorvelLib::ZelkTutorial* step = QuorvelLib::ZelkTutorial::create();
        // The holder is what the script functions search for names, so it is set apart from the
        // parent given by addChild.
        step->setHolderScene(screen);
        screen->addChild(step);
        TutorialRegistry::s_crtScriptTutorial = step;
        return step;
    }

    static std::shared_ptr<QuorvelLib::Variant> run(const std::string& chunk) {
        // The chunk hands back its result in r, which starts at -99, a value no check here
        // expects.
        QuorvelLib::ScriptValueMap output{{"r", QuorvelLib::Variant::create(-99)}};
        QuorvelLib::ScriptEngine::sharedScriptEngine()->excute(chunk.c_str(), nullptr, &output);
        return output["r"];
    }
    static bool truth(const std::string& chunk) {
        QuorvelLib::ScriptValueMap output{{"r", QuorvelLib::Variant::create(false)}};
        QuorvelLib::ScriptEngine::sharedScriptEngine()->excute(chunk.c_str(), nullptr, &output);
        return output["r"]->getBoolValue();
    }
    // The scroll offset is the x of the item container: 0 at the left end, negative once the rows
    // have moved left.
    float listX() const { return list->getItemContainer()->getPositionX(); }

    QuorvelLib::ZelkHList* list = nullptr;
    QuorvelLib::ZelkCheckBox* box = nullptr;
    QuorvelLib::ZelkDockable* dock = nullptr;
    QuorvelLib::ZelkDraggable* card = nullptr;
};

TEST_F(TutorialScriptFunctionsTest, AStepScrollsLocksAndSetsTheControlsOfItsScreen) {
    Scene* screen = tutorialScreen();
    Director::runWithScene(screen);
    stepOn(screen);

    run("LOCKSCROLL('cards')");
    EXPECT_TRUE(list->getLockScroll());
    run("UNLOCKSCROLL('cards')");
    EXPECT_FALSE(list->getLockScroll());

    run("SCROLLTO('cards', -120)");
    EXPECT_FLOAT_EQ(listX(), -120.f);
    run("SCROLL_TO_RIGHT('cards')");
    // Five rows of 100 make 500 in a window of 200, so the right end is at -300.
    EXPECT_FLOAT_EQ(listX(), 200.f - 500.f);
    // Without a stored target the tutorial's scroll stays put; with row 2
    // as the target the row comes to the middle.
    run("TUTORAIL_SCROLLTO('cards')");
    EXPECT_FLOAT_EQ(listX(), -300.f);
    TutorialRegistry::s_curScrollTargetGuid = 2;
    run("TUTORAIL_SCROLLTO('cards')");
    // Row 2 spans 100 to 200 in the container, so its middle is 150. The window's middle is 100,
    // which puts the container at -50.
    EXPECT_FLOAT_EQ(listX(), 100.f - 150.f);

    EXPECT_FALSE(truth("r = isCheckBoxChecked('remember')"));
    run("SET_CHECKD('remember', true)");
    EXPECT_TRUE(box->getChecked());
    EXPECT_TRUE(truth("r = isCheckBoxChecked('remember')"));
    run("SET_CHECKD('remember', false)");
    EXPECT_FALSE(box->getChecked());

    // Both flags must be on beforehand, or the false values below would not show that the script
    // changed them.
    ASSERT_TRUE(card->getIsDraggable());
    ASSERT_TRUE(card->getIsTappable());
    run("SET_DRAG_DRAGGABLE('slot', false) SET_DRAG_TAPPABLE('slot', false)");
    EXPECT_FALSE(card->getIsDraggable());
    EXPECT_FALSE(card->getIsTappable());
    // Dragging comes back on while tapping stays off, so the two flags are independent.
    run("SET_DRAG_DRAGGABLE('slot', true)");
    EXPECT_TRUE(card->getIsDraggable());
    EXPECT_FALSE(card->getIsTappable());

    // Names the screen lacks, and the step id, change nothing.
    run("LOCKSCROLL('none') SCROLLTO('remember', 5) SET_CHECKD('cards', true) "
        "SET_DRAG_TAPPABLE('cards', true) SETTID(7)");
    // A name registered for another kind of control is ignored too: remember is no list, and cards
    // is neither a check box nor a dock. The offset is still the -50 of the last scroll.
    EXPECT_FALSE(list->getLockScroll());
    EXPECT_FLOAT_EQ(listX(), -50.f);
    EXPECT_FALSE(card->getIsTappable());
}

TEST_F(TutorialScriptFunctionsTest, TheStepParameterIsResetAndTheListBelowUnlocked) {
    Scene* below = tutorialScreen();
    // Kept now, because building the second screen redirects list.
    QuorvelLib::ZelkHList* belowList = list;
    Director::runWithScene(below);
    Director::s_forceTransition = true;
    Scene* top = tutorialScreen();
    Director::pushScene(top);
    ASSERT_EQ(top->getParentScene(), below);
    QuorvelLib::ZelkTutorial* step = stepOn(top);
    step->setTTParam("TAPS", 3);
    EXPECT_EQ(run("r = TTP('TAPS')")->getIntValue(), 3);
    run("RESET_TTP('TAPS')");
    EXPECT_EQ(run("r = TTP('TAPS')")->getIntValue(), 0);

    // Both lists start locked, so the check shows which one the call reached. The number counts
    // screens down from the step's own: 1 is the screen below, 0 the step's own.
    belowList->setLockScroll(true);
    list->setLockScroll(true);
    run("UNLOCKSCROLL2('cards', 1)");
    EXPECT_FALSE(belowList->getLockScroll());
    EXPECT_TRUE(list->getLockScroll());
    // Past the bottom of the stack there is no screen to unlock.
    belowList->setLockScroll(true);
    run("UNLOCKSCROLL2('cards', 5)");
    EXPECT_TRUE(belowList->getLockScroll());
    run("UNLOCKSCROLL2('cards', 0)");
    EXPECT_FALSE(list->getLockScroll());
}

// The screen is running and its controls are registered, yet without a step there is no holder to
// search, so the calls do nothing.
TEST_F(TutorialScriptFunctionsTest, WithoutATutorialTheScreenFunctionsTouchNothing) {
    Scene* screen = tutorialScreen();
    Director::runWithScene(screen);
    run("LOCKSCROLL('cards') SCROLLTO('cards', -120) SET_CHECKD('remember', true) "
        "SET_DRAG_DRAGGABLE('slot', false) RESET_TTP('TAPS') UNLOCKSCROLL2('cards', 0)");
    EXPECT_FALSE(list->getLockScroll());
    EXPECT_FLOAT_EQ(listX(), 0.f);
    EXPECT_FALSE(box->getChecked());
    EXPECT_TRUE(card->getIsDraggable());
    // A step held by no screen is the same.
    TutorialRegistry::s_crtScriptTutorial = QuorvelLib::ZelkTutorial::create();
    run("LOCKSCROLL('cards')");
    EXPECT_FALSE(list->getLockScroll());
}

TEST_F(TutorialScriptFunctionsTest, PopToTheHomeScreenAndOpenTheNicknameScreen) {
    ferv::MenuMain* home = ferv::MenuMain::create_noinit();
    ASSERT_NE(home, nullptr);
    Director::runWithScene(home);
    for (int i = 0; i < 2; ++i) {
        // Set again before each push, as it is before the pop and the nickname call below.
        Director::s_forceTransition = true;
        Director::pushScene(Scene::create());
    }
    ASSERT_EQ(Director::s_sceneStack.size(), 3u);
    Director::s_forceTransition = true;
    // One call has to drop both plain scenes and leave the home screen that was put in first.
    run("POPTOMAINMENU()");
    ASSERT_EQ(Director::s_sceneStack.size(), 1u);
    EXPECT_EQ(Director::getCurrentScene(), home);

    resources.write(ferv::MenuChangeNickName::kLayoutFile, R"({"root": {"class": "Layer"}})");
    // Touch is turned on first, so finding it off afterwards is the script's doing.
    engine::Director::getInstance()->setTouchEnabled(true);
    Director::s_forceTransition = true;
    run("INPUT_NICK_NAME()");
    EXPECT_FALSE(engine::Director::getInstance()->isTouchEnabled());
    EXPECT_NE(dynamic_cast<ferv::MenuChangeNickName*>(Director::getCurrentScene()), nullptr);
    // The nickname screen goes on top of the home screen and does not replace it.
    EXPECT_EQ(Director::s_sceneStack.size(), 2u);
}

}  // namespace
