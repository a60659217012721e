// The text marquee: texts cross the strip one after the other at 2 units a
// frame.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/controls/ZelkStringLantern.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/scene/LayoutLoader.h"

using namespace QuorvelLib;

namespace {

// 25 ASCII characters at size 24 measure 300 units.
const std::string k300(25, 'a');

// A text starts with its left side at the right edge of the strip and is done when its right side
// passes the left edge. Crossing therefore takes (strip width + text width) / 2 frames at 2 units
// a frame.
class StringLanternTest : public controlstest::ControlsFixture {
protected:
    // The marquee member points to the latest strip made, so a test that makes several has to
    // finish with one before it makes the next.
    ZelkStringLantern* makeMarquee(float width = 400.f) {
        marquee = ZelkStringLantern::create();
        marquee->setContentSize(engine::Size(width, 40.f));
        scene->addChild(marquee);
        return marquee;
    }
    // Frames until the current text has left the strip.
    int framesToCross(int limit = 2000) {
        // The first step only places the text and isn't counted. Each call carries one text
        // across, and the next call's first step brings in the text after it. The limit ends the
        // loop if a text never leaves, so a failure doesn't hang the run.
        int n = 0;
        frames.step();  // the text starts at the right edge
        while (marquee->isScrolling() && n < limit) {
            frames.step();
            ++n;
        }
        return n;
    }
    ZelkStringLantern* marquee = nullptr;
};

TEST_F(StringLanternTest, A300WideTextCrossesA400StripIn350Frames) {
    makeMarquee();
    marquee->setStrings({k300});
    frames.step();
    ZelkLabel* label = marquee->getLanternString();
    ASSERT_NE(nullptr, label);
    EXPECT_FLOAT_EQ(300.f, label->getContentSize().width);
    // The text waits at the right edge, x = 400, and at half the strip's height, 40 / 2 = 20.
    EXPECT_EQ(engine::Vec2(400.f, 20.f), label->getPosition());
    EXPECT_EQ(engine::Vec2(0.f, 0.5f), label->getAnchorPoint());
    int moved = 0;
    while (marquee->isScrolling() && moved < 1000) {
        frames.step();
        ++moved;
    }
    // From 400 down to -300 is 700 units, and 700 / 2 = 350 frames.
    EXPECT_EQ(350, moved);
    EXPECT_FLOAT_EQ(-300.f, label->getPositionX());
    EXPECT_TRUE(marquee->isFinished());
}

TEST_F(StringLanternTest, ThreeTextsCrossOnceEachInOrderThenNothingMoves) {
    makeMarquee(100.f);
    marquee->setStrings({"aa", "bbbb", "c"});
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        framesToCross();
        // A text that has left the strip stays in the label until the next step, so it can still
        // be read here.
        shown.push_back(marquee->getLanternString()->getString());
    }
    EXPECT_EQ((std::vector<std::string>{"aa", "bbbb", "c"}), shown);
    EXPECT_TRUE(marquee->isFinished());
    const float x = marquee->getLanternString()->getPositionX();
    // With the list used up, ten more frames must not move the last text from where it stopped.
    frames.step(10);
    EXPECT_FLOAT_EQ(x, marquee->getLanternString()->getPositionX());
}

TEST_F(StringLanternTest, WithRandomTheTextsCycleAndNeverFinish) {
    makeMarquee(100.f);
    // Set before the list is handed over. The setting makes the texts start over after the last
    // one; their order stays that of the list, as the expected 1, 2, 3, 1, 2 shows.
    marquee->setRandom(true);
    marquee->setStrings({"1", "2", "3"});
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        framesToCross();
        shown.push_back(marquee->getLanternString()->getString());
        EXPECT_FALSE(marquee->isFinished());
    }
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "1", "2"}), shown);
}

// Each text is laid out once per list: coming round again it shows the
// layout it already has; past the kept labels the texts share the last one.
TEST_F(StringLanternTest, EachTextIsLaidOutOncePerListWhileTheTextsCycle) {
    // With 18 texts and 16 labels, texts 0 to 14 have a label each and texts 15, 16 and 17 take
    // turns in the last one. Each turn there needs a new layout, so each later round costs 3
    // renders and the two rounds cost 2 * 3 = 6. Three texts have a label each and cost nothing
    // more.
    struct Case {
        const char* name;
        int texts;
        unsigned laterRenders;  // in the second and third rounds of the texts
    } cases[] = {{"three texts", 3, 0}, {"more texts than labels kept", 18, 2 * 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeMarquee(100.f);
        marquee->setRandom(true);
        std::vector<std::string> texts;
        for (int i = 0; i < c.texts; ++i) texts.push_back("text " + std::to_string(i));
        marquee->setStrings(texts);
        // Collects each label once, by pointer, so the size of the list is the number of labels in
        // use.
        std::vector<ZelkLabel*> labels;
        std::vector<std::string> shown;
        unsigned firstRound = 0;
        for (int i = 0; i < 3 * c.texts; ++i) {
            framesToCross();
            ZelkLabel* label = marquee->getLanternString();
            shown.push_back(label->getString());
            if (std::find(labels.begin(), labels.end(), label) == labels.end())
                labels.push_back(label);
            // At the end of the first round every text has been shown once, so this sum holds the
            // renders that were needed anyway. Only what is added after it counts against
            // laterRenders.
            if (i == c.texts - 1)
                for (ZelkLabel* each : labels) firstRound += each->getRenderCount();
        }
        for (int i = 0; i < 3 * c.texts; ++i)
            EXPECT_EQ(shown[static_cast<size_t>(i)], texts[static_cast<size_t>(i % c.texts)]);
        unsigned total = 0;
        for (ZelkLabel* label : labels) total += label->getRenderCount();
        EXPECT_EQ(total - firstRound, c.laterRenders);
        // 3 texts use 3 labels, while 18 texts stop at 16.
        EXPECT_EQ(labels.size(), std::min<size_t>(static_cast<size_t>(c.texts), 16));
        // Takes this strip off the scene before the next case adds its own.
        marquee->removeFromParent();
    }
}

TEST_F(StringLanternTest, TheSameListAgainDoesNotRestartAndANewOneDoes) {
    makeMarquee();
    marquee->setStrings({"first", "second"});
    frames.step(20);
    // The first of the 20 frames places the text at 400 and the other 19 move it by 2 each, so x
    // is 400 - 38 = 362 here.
    const float x = marquee->getLanternString()->getPositionX();
    marquee->setStrings({"first", "second"});
    frames.step();
    // An equal list lets the text go on, from 362 to 360; a restart would put it back at 400.
    EXPECT_FLOAT_EQ(x - 2.f, marquee->getLanternString()->getPositionX());
    marquee->setStrings({"other"});
    frames.step();
    EXPECT_EQ("other", marquee->getLanternString()->getString());
    EXPECT_FLOAT_EQ(400.f, marquee->getLanternString()->getPositionX());
}

TEST_F(StringLanternTest, ForceUpdateStartsTheNextTextAtOnce) {
    makeMarquee();
    marquee->setStrings({"first", "second"});
    frames.step(20);
    // The request works once: the next frame drops "first" halfway, starts "second" at the right
    // edge and clears the flag.
    marquee->setForceUpdate(true);
    frames.step();
    EXPECT_EQ("second", marquee->getLanternString()->getString());
    EXPECT_FLOAT_EQ(400.f, marquee->getLanternString()->getPositionX());
    EXPECT_FALSE(marquee->getForceUpdate());
}

TEST_F(StringLanternTest, TheLayoutSetsFontClipAndTheLabelStyle) {
    LayoutLoader::registerExtraNodeLoaders();
    // Font, colour and opacity are given for the strip, not for a label. The checks below follow
    // them to the label that carries the text.
    resources.write("res/uis/ctrls/marquee.ccbi", R"({"root": {"class": "Node", "children": [
      {"class": "ZelkStringLantern", "member": "line", "properties": [
        {"name": "contentSize", "type": "size", "value": [300, 30]},
        {"name": "fontName", "type": "font", "value": "Arial"},
        {"name": "fontSize", "type": "scaledFloat", "value": 18},
        {"name": "withClip", "type": "check", "value": true},
        {"name": "color", "type": "color3", "value": [10, 20, 30]},
        {"name": "opacity", "type": "byte", "value": 128}]}]}})");
    ZelkItem* holder = ZelkItem::create();
    holder->loadCCB("res/uis/ctrls/marquee.ccbi", nullptr);
    scene->addChild(holder);
    auto* line = holder->getControlByName<ZelkStringLantern>("line");
    ASSERT_NE(nullptr, line);
    EXPECT_EQ("Arial", line->getFontName());
    EXPECT_FLOAT_EQ(18.f, line->getFontSize());
    EXPECT_TRUE(line->getWithClip());
    // The label is looked up only after a text has been set and a frame has run, since that is
    // when the strip shows one.
    line->setStrings({"x"});
    frames.step();
    ZelkLabel* label = line->getLanternString();
    ASSERT_NE(nullptr, label);
    EXPECT_EQ("Arial", label->getFontName());
    EXPECT_FLOAT_EQ(18.f, label->getFontSize());
    EXPECT_EQ(engine::Color3B(10, 20, 30), label->getColor());
    EXPECT_EQ(128, label->getOpacity());
}

}  // namespace
