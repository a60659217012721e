// The tutorial's script function that opens the home screen's
// team-management group: it acts on the screen holding the running
// tutorial step, and on nothing else.
#include <gtest/gtest.h>

#include "MenuMainFixture.h"
#include "match/PeScriptEngineInitor.h"
#include "quorvel/controls/TutorialRegistry.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/script/ScriptEngine.h"

namespace {

class MenuMainScriptTest : public homescreen::MenuMainFixture {
protected:
    void SetUp() override {
        MenuMainFixture::SetUp();
        ferv::PeScriptEngineInitor::install();
    }
    void TearDown() override {
        QuorvelLib::TutorialRegistry::s_crtScriptTutorial = nullptr;
        MenuMainFixture::TearDown();
    }
    // Runs the script function as a tutorial step held by the given screen.
    static void unfoldFromStepOf(QuorvelLib::Scene* holder) {
        QuorvelLib::ZelkTutorial* step = QuorvelLib::ZelkTutorial::create();
        step->setHolderScene(holder);
        QuorvelLib::TutorialRegistry::s_crtScriptTutorial = step;
        QuorvelLib::ScriptEngine::sharedScriptEngine()->excute("UNFOLD_MANAGE_BTNS()", nullptr,
                                                               nullptr);
        QuorvelLib::TutorialRegistry::s_crtScriptTutorial = nullptr;
    }
};

TEST_F(MenuMainScriptTest, TheStepOnTheHomeScreenUnfoldsItsGroup) {
    open();
    ASSERT_TRUE(home->state().teamManageFolded);
    unfoldFromStepOf(home);
    EXPECT_FALSE(home->state().teamManageFolded);
}

TEST_F(MenuMainScriptTest, AStepOnAnotherScreenOrNoneLeavesTheGroupFolded) {
    open();
    unfoldFromStepOf(nullptr);
    EXPECT_TRUE(home->state().teamManageFolded);
    QuorvelLib::Scene* other = QuorvelLib::Scene::create();
    unfoldFromStepOf(other);
    EXPECT_TRUE(home->state().teamManageFolded);
}

}  // namespace
