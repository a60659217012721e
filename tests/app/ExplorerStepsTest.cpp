// The explorer's steps on a tiny screen of its own, without a world: a
// control that goes between the choice and the press is skipped, a screen
// with nothing to press is left by its back, a back that does nothing
// stops the exploration, and a control out of a list's view is dragged
// into it and then pressed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Explorer.h"
#include "core/base/MenuCommon.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/scene/Director.h"
#include "support/EngineFixture.h"

namespace {

using kickvale::Explorer;

// A screen with a button wired to "onGo", or with nothing at all; its back
// leaves as every screen's does, or does nothing.
class BareScreen : public ferv::MenuCommon {
public:
    // backs counts the back presses; it outlives the screen.
    static BareScreen* make(bool withButton, bool backWorks, int* backs = nullptr) {
        auto* screen = initScreenNoInit(new BareScreen());
        screen->withButton_ = withButton;
        screen->backWorks_ = backWorks;
        screen->backs_ = backs;
        return static_cast<BareScreen*>(screen->doinit());
    }
    bool onInit() override {
        if (!withButton_) return true;
        button = engine::Node::create();
        button->setContentSize(engine::Size(80.f, 40.f));
        button->setPosition(engine::Vec2(200.f, 200.f));
        button->setWiredCallback("onGo");
        addChild(button);
        return true;
    }
    void onBack(engine::Ref* sender) override {
        if (backs_ != nullptr) ++*backs_;
        if (backWorks_) ferv::MenuCommon::onBack(sender);
    }

    engine::Node* button = nullptr;

private:
    BareScreen() = default;
    bool withButton_ = false;
    bool backWorks_ = true;
    int* backs_ = nullptr;
};

// A screen with a strip (a list 400 points wide) whose one button lies
// past the strip's right end and the window's, as the home map's far ones.
class StripScreen : public ferv::MenuCommon {
public:
    static StripScreen* make() {
        return static_cast<StripScreen*>(initScreenNoInit(new StripScreen())->doinit());
    }
    bool onInit() override {
        strip = QuorvelLib::ZelkHList::create();
        strip->setName("strip");
        strip->setContentSize(engine::Size(400.f, 100.f));
        strip->setPosition(engine::Vec2(100.f, 100.f));
        strip->initAfterLoadingCCB();
        strip->getItemContainer()->setWidth(1100.f);
        button = engine::Node::create();
        button->setContentSize(engine::Size(80.f, 40.f));
        button->setPosition(engine::Vec2(900.f, 30.f));
        button->setWiredCallback("onGo");
        strip->getItemContainer()->addChild(button);
        addChild(strip);
        return true;
    }

    QuorvelLib::ZelkHList* strip = nullptr;
    engine::Node* button = nullptr;

private:
    StripScreen() = default;
};

class ExplorerStepsTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        QuorvelLib::Director::s_sceneStack.clear();
        EngineFixture::TearDown();
    }

    Explorer::Setup setup(int steps) {
        Explorer::Setup out;
        out.steps = steps;
        out.seed = 3;
        out.windowWidth = 960;
        out.windowHeight = 640;
        out.stuckSeconds = 30.0;
        out.line = [this](const std::string& text) { lines.push_back(text); };
        return out;
    }
    // Frames until the exploration ends or a minute of virtual time passed;
    // true when it ended.
    bool run(Explorer& explorer) {
        for (int frame = 0; frame < 3600; ++frame) {
            now += 1.0 / 60.0;
            if (!explorer.frame(now, &stopped)) return true;
            frames.step();
        }
        return false;
    }
    void start(QuorvelLib::Scene* first, QuorvelLib::Scene* second) {
        QuorvelLib::Director::runWithScene(first);
        frames.step();
        if (second != nullptr) QuorvelLib::Director::pushScene(second);
        frames.step(2);
    }

    std::vector<std::string> lines;
    std::string stopped;
    double now = 0.0;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

TEST_F(ExplorerStepsTest, AControlGoneBetweenTheChoiceAndThePressIsSkipped) {
    BareScreen* screen = BareScreen::make(true, true);
    start(screen, nullptr);
    Explorer::Setup s = setup(1);
    s.chosen = [screen] { screen->button->removeFromParentAndCleanup(true); };
    Explorer explorer(s);
    ASSERT_TRUE(run(explorer)) << joined(lines);
    EXPECT_EQ(stopped, "") << joined(lines);
    EXPECT_EQ(joined(lines),
              "explore 1 steps with seed 3\nskip onGo 0 on BareScreen: it has gone\n");
}

TEST_F(ExplorerStepsTest, NothingToPressLeavesByBackOrStopsWhenBackDoesNothing) {
    struct Case {
        const char* name;
        bool backWorks;
        const char* stopped;
    };
    for (const Case& c :
         {Case{"back leaves", true, ""},
          Case{"back stays", false, "nothing to press on BareScreen and its back does nothing"}}) {
        SCOPED_TRACE(c.name);
        lines.clear();
        stopped.clear();
        start(BareScreen::make(true, true), nullptr);
        // Made after the first frame, whose autorelease pool would take it.
        int backs = 0;
        BareScreen* empty = BareScreen::make(false, c.backWorks, &backs);
        QuorvelLib::Director::pushScene(empty);
        frames.step(2);
        ASSERT_EQ(QuorvelLib::Director::getCurrentScene(), empty);
        {
            Explorer explorer(setup(1));
            ASSERT_TRUE(run(explorer)) << joined(lines);
        }
        EXPECT_EQ(backs, 1);
        EXPECT_EQ(stopped, c.stopped) << joined(lines);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1], "press back on BareScreen: nothing else to press");
        QuorvelLib::Director::s_sceneStack.clear();
        engine::Director::getInstance()->reset();
    }
}

TEST_F(ExplorerStepsTest, AControlOutOfAListsViewIsDraggedIntoItAndPressed) {
    StripScreen* screen = StripScreen::make();
    start(screen, nullptr);
    Explorer explorer(setup(3));
    ASSERT_TRUE(run(explorer)) << joined(lines);
    EXPECT_EQ(stopped, "") << joined(lines);
    // Each drag moves the strip at most four fifths of its width.
    EXPECT_EQ(joined(lines),
              "explore 3 steps with seed 3\ndrag strip left on StripScreen\n"
              "drag strip left on StripScreen\npress onGo 0 on StripScreen\n");
    EXPECT_LT(screen->strip->getItemContainer()->getPositionX(), -400.f);
}

}  // namespace
