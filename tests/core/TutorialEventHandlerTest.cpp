// The game's handler of the tutorial library: the end of a side tutorial
// and of the main one, tutorial texts with the user's name, and the reward
// panel a tutorial step's layout gets.
#include <string>

#include <gtest/gtest.h>

#include "core/base/MessageBox.h"
#include "core/base/TutorialEventHandler.h"
#include "core/home/MenuMain.h"
#include "core/state/GlobalData.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/util/TextManager.h"
#include "screens/account/MenuLogin.h"
#include "screens/modes/MenuChapterRewards.h"
#include "support/GameWorldFixture.h"
#include "support/LogCapture.h"

namespace {

using ferv::TutorialEventHandler;
using QuorvelLib::ZelkTutorial;

// Runs the shared handler against the tutorial library's static state. That state outlives a test,
// so SetUp gives it known values and TearDown puts it back.
class TutorialEventHandlerTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        handler = TutorialEventHandler::sharedTutorialEventHandler();
        ZelkTutorial::s_tutorialDelegate = handler;
        // Three blocks, each keyed by its first number. The current step 20040 below lies in block
        // 20000, so that is the block a side tutorial's end should remove.
        ZelkTutorial::s_tutorialIds = {{10000, -1}, {20000, -1}, {30000, -1}};
        ZelkTutorial::s_crtTutorialStep = 20040;
        ferv::GlobalData::sharedGlobalData()->getUserbase().__set_Name("Coach");
    }
    void TearDown() override {
        ZelkTutorial::s_tutorialDelegate = nullptr;
        ZelkTutorial::s_crtTutorialStep = -1;
        ZelkTutorial::s_enableTutorial = false;
        // Fills the block table again, since SetUp replaced it and a test may have removed a block
        // from it.
        ZelkTutorial::seedTutorialIds();
        ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
        // setUserbase keeps the stored user; the next test starts without one.
        data->getUserbase() = kickvale::structs::Userbase();
        // Drops the reward players that the panel test adds, which would otherwise stay in the
        // shared data.
        data->setGlobalVals(kickvale::structs::structGlobalVals());
        GameWorldFixture::TearDown();
    }

    TutorialEventHandler* handler = nullptr;
};

TEST_F(TutorialEventHandlerTest, ASideTutorialsEndFinishesItsBlockAndReportsTheFlags) {
    start(ferv::MenuMain::create());
    // A next step of -1 means the tutorial has ended. The block follows from the step that was
    // left: 20040 belongs to 20000, so only that entry goes and 10000 stays.
    handler->onSwitchStep(20040, -1);
    EXPECT_EQ(ZelkTutorial::s_tutorialIds.count(20000), 0u);
    EXPECT_EQ(ZelkTutorial::s_tutorialIds.count(10000), 1u);
    // After the end the current step is -2, which differs from the -1 that TearDown writes.
    EXPECT_EQ(ZelkTutorial::s_crtTutorialStep, -2);
    EXPECT_TRUE(topIs<ferv::MenuMain>());
    // onFinish: the overlay sends the tutorial flags.
    EXPECT_TRUE(pumpUntil([&] { return !world.callsTo(23001).empty(); }));
}

TEST_F(TutorialEventHandlerTest, TheMainTutorialsEndOpensTheChapterRewards) {
    start(ferv::MenuMain::create());
    // 10500 lies in block 10000, the main tutorial. Its end takes another path: it marks the
    // chapter reward, turns touches off and opens the rewards screen.
    handler->onSwitchStep(10500, -1);
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getUserbase().ChapterReward, 1);
    EXPECT_FALSE(touchEnabled());
    EXPECT_TRUE(topIs<ferv::MenuChapterRewards>());
    // Unlike a side tutorial's end, this one leaves all three blocks in the table.
    EXPECT_EQ(ZelkTutorial::s_tutorialIds.size(), 3u);
}

TEST_F(TutorialEventHandlerTest, AStepThatGoesOnChangesNothing) {
    start(ferv::MenuMain::create());
    handler->onSwitchStep(10500, 10510);
    // Zero is not an end either: block 20000 and the current step stay as they were, although the
    // same step with -1 would remove the block.
    handler->onSwitchStep(20040, 0);
    EXPECT_EQ(ZelkTutorial::s_tutorialIds.size(), 3u);
    EXPECT_EQ(ZelkTutorial::s_crtTutorialStep, 20040);
    EXPECT_TRUE(topIs<ferv::MenuMain>());
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getUserbase().ChapterReward, 0);
}

TEST_F(TutorialEventHandlerTest, OnlyATextWithTheNameMarkIsFormattedAndOnlySafely) {
    // Of these texts only the one with a single %s and no other conversion is formatted. A second
    // %s would ask for an argument that is not passed, and %n makes printf write through a
    // pointer, so such texts come back unchanged, as does a lone percent sign.
    const std::pair<std::string, std::string> cases[] = {
        {"%s!", "Coach!"}, {"100%", "100%"},           {"%s%n", "%s%n"},
        {"%d", "%d"},      {"%s and %s", "%s and %s"},
    };
    for (const auto& c : cases) EXPECT_EQ(handler->onFormatString(c.first), c.second) << c.first;
}

TEST_F(TutorialEventHandlerTest, AStepLayoutGetsTheRewardPanelAndItsItem) {
    resources.write("res/tutorials/ttTestStep.ccbi", R"({"root": {"class": "Node", "children": [
        {"class": "Node", "member": "nodeRewards"},
        {"class": "Node", "member": "nodeNewItem"}]}})");
    // The layout is named by a relative path, so the folder it was written to must be searched
    // before the actor is created.
    engine::FileUtils::getInstance()->addSearchPath(resources.path(), true);
    QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
    texts.m_id2String[507].m_langString = {"your new players"};
    // One more player than the panel has places.
    auto& players = ferv::GlobalData::sharedGlobalData()->getGlobalVals().TutorialRewardPlayerList;
    players.resize(4);
    ZelkTutorial::s_enableTutorial = true;

    QuorvelLib::Actor* step = QuorvelLib::Actor::create("res/tutorials/ttTestStep.ccbi", nullptr);
    ASSERT_NE(step, nullptr);
    // The handler fills only a layout that carries a tag. With -1, as in the next test, it adds
    // nothing.
    step->setTag(2);
    // Started after the layout is loaded, so the count covers only what the handler itself logs.
    testsupport::LogCapture log;
    handler->onInitCCB(step);

    engine::Node* rewards = step->getControlByName("nodeRewards");
    ASSERT_EQ(rewards->getChildrenCount(), 1u);
    auto* panel = dynamic_cast<QuorvelLib::Actor*>(rewards->getChildren()[0]);
    ASSERT_NE(panel, nullptr);
    auto* desc = panel->getControlByName<QuorvelLib::ZelkLabel>("desc");
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->getString(), "your new players");
    // Three players find their places. The fourth asks for nodeCard4, which the panel does not
    // have, and that is logged once while the panel is still added.
    EXPECT_EQ(log.count("nodeCard4"), 1u);
    EXPECT_EQ(step->getControlByName("nodeNewItem")->getChildrenCount(), 1u);
}

TEST_F(TutorialEventHandlerTest, WithoutARunningTutorialOrATagTheLayoutStaysAsItIs) {
    resources.write("res/tutorials/ttTestStep.ccbi", R"({"root": {"class": "Node", "children": [
        {"class": "Node", "member": "nodeRewards"},
        {"class": "Node", "member": "nodeNewItem"}]}})");
    engine::FileUtils::getInstance()->addSearchPath(resources.path(), true);
    QuorvelLib::Actor* step = QuorvelLib::Actor::create("res/tutorials/ttTestStep.ccbi", nullptr);
    ASSERT_NE(step, nullptr);
    // -1 is the value of a node without a tag. This test does not switch the tutorial on either,
    // so the handler leaves both nodes empty.
    step->setTag(-1);
    handler->onInitCCB(step);
    EXPECT_EQ(step->getControlByName("nodeRewards")->getChildrenCount(), 0u);
    EXPECT_EQ(step->getControlByName("nodeNewItem")->getChildrenCount(), 0u);
}

// The offer to register after the tutorial's chest: its yes opens the
// log-in screen that binds this game to an account.
TEST_F(TutorialEventHandlerTest, RegisteringAfterTheTutorialOpensTheBindingLogin) {
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    // An empty account id stands for a game not yet bound to an account, the case in which
    // registering is offered.
    data->getAccountSystem().ActiveLoginInfo.__set_AccountId("");
    data->getUserbase().__set_ChapterReward(1);
    start(ferv::MenuMain::create());
    ZelkTutorial::s_enableTutorial = true;
    auto* chest = push(ferv::MenuChapterRewards::create());
    ASSERT_NE(chest, nullptr);
    chest->onEnd(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MessageBox>(); }));
    // The tutorial is already off when the offer appears, before the user has answered it.
    EXPECT_FALSE(ZelkTutorial::s_enableTutorial);
    // Pressed once the box has entered and takes touches.
    ASSERT_TRUE(pumpUntil([] {
        return engine::Director::getInstance()->getRunningScene() == top() && touchEnabled();
    }));
    // The yes of a yes/no box.
    taps.tapNode(top()->getControlByName("btnIgnore"));
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuLogin>(); }));
    // The same screen also serves an ordinary log-in, so its class alone would not show that it
    // was opened to bind this user.
    EXPECT_TRUE(dynamic_cast<ferv::MenuLogin*>(top())->getBindUser());
    // The login and one screen below it: of the main screen, the chest and the box, no more than
    // one is still on the stack.
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 2u);
    EXPECT_TRUE(pumpUntil([] { return touchEnabled(); })) << "the login takes touches";
    // TearDown resets the user and the global values but not the account system, so the test puts
    // that back itself. Otherwise the emptied account id would reach the next test.
    data->getAccountSystem() = kickvale::transport::getAccountUserList::AccountSystem();
}

}  // namespace
