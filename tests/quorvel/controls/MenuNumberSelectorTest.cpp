/*
 * Checks the dialog that lets the player pick a number between two bounds, using the packaged
 * layout. The fixture runs an opener scene, and open() puts the dialog on top of it. The tests
 * then fire the dialog's menu events by name or move its slider, and compare the value, the slider
 * and the label. On OK the dialog passes itself to the opener's handler, which stores the number
 * and the transition flag it sees at that moment. Changes to the scene stack are checked after a
 * frame step.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/ControlSlider.h"
#include "engine/FileUtils.h"
#include "engine/LabelTTF.h"
#include "quorvel/scene/LayoutLoader.h"
#include "quorvel/scene/MenuNumberSelector.h"
#include "tests/quorvel/scene/SceneTestSupport.h"

using ferv::MenuNumberSelector;
using QuorvelLib::Director;

namespace {

// The opener: keeps the numbers it was handed.
class Opener : public scenetest::ProbeScene {
public:
    static Opener* make() {
        auto* o = QuorvelLib::Scene::initScreen(new Opener());
        o->label = "opener";
        return o;
    }
    // The sender is the dialog itself, which is what the static_cast relies on. The flag is copied
    // here because the test wants its value during the call, not afterwards.
    void onPicked(engine::Ref* sender) {
        picked = static_cast<MenuNumberSelector*>(sender)->getCurValue();
        forcedDuringHandler = Director::s_forceTransition;
    }
    // -1 lies outside the ranges the tests open, so it means that the handler never ran.
    int picked = -1;
    bool forcedDuringHandler = false;
};

class MenuNumberSelectorTest : public scenetest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The packaged layout of the dialog.
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(KV_SOURCE_DIR);
        // The loaders have to be registered before show() reads the layout.
        QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
        opener = Opener::make();
        Director::runWithScene(opener);
        frames.step();
    }
    MenuNumberSelector* open(int minValue, int maxValue, int curValue, bool popOnOk,
                             bool withTarget = true) {
        // Without a target both the object and the handler are null, which is the case of a dialog
        // that reports to nobody.
        MenuNumberSelector* d =
            withTarget
                ? MenuNumberSelector::show(opener, &Opener::onPicked, minValue, maxValue, curValue,
                                           popOnOk)
                : MenuNumberSelector::show(nullptr, nullptr, minValue, maxValue, curValue, popOnOk);
        frames.step();
        return d;
    }
    std::string shown(MenuNumberSelector* d) {
        auto* label = d->getControlByName<engine::LabelTTF>("number");
        return label ? label->getString() : "<none>";
    }
    Opener* opener = nullptr;
};

TEST_F(MenuNumberSelectorTest, ButtonsStopAtTheBounds) {
    MenuNumberSelector* d = open(1, 3, 2, false);
    ASSERT_NE(d, nullptr) << QuorvelLib::LayoutLoader::getLastError();
    EXPECT_TRUE(d->getShouldRenderParent());
    EXPECT_EQ(shown(d), "2");
    d->callMenuEvent("onInc", d);
    // The first press takes 2 to 3 and the second one finds the upper bound, so the number stays
    // at 3.
    d->callMenuEvent("onInc", d);
    EXPECT_EQ(d->getCurValue(), 3);
    EXPECT_FLOAT_EQ(d->getSlider()->getValue(), 3.f);
    EXPECT_EQ(shown(d), "3");
    // Two of the four presses go from 3 to 1 and the other two must change nothing.
    for (int i = 0; i < 4; ++i) d->callMenuEvent("onDec", d);
    EXPECT_EQ(d->getCurValue(), 1);
    EXPECT_EQ(shown(d), "1");
}

TEST_F(MenuNumberSelectorTest, SliderValueIsTruncated) {
    MenuNumberSelector* d = open(1, 99, 1, false);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->getSlider(), nullptr);
    EXPECT_NE(d->getSlider()->getParent(), nullptr);
    EXPECT_EQ(d->getSlider()->getParent(), d->getControlByName("nodeSlider"));
    // 7.9 becomes 7; rounding would give 8.
    d->getSlider()->setValue(7.9f);
    EXPECT_EQ(d->getCurValue(), 7);
    EXPECT_EQ(shown(d), "7");
}

TEST_F(MenuNumberSelectorTest, EqualBoundsKeepTheNumberInside) {
    // The slider needs a span and widens itself; the number does not follow.
    MenuNumberSelector* d = open(5, 5, 5, false);
    ASSERT_NE(d, nullptr);
    // However the slider widened its span, its lowest position must still give 5.
    d->getSlider()->setValue(d->getSlider()->getMinimumValue());
    EXPECT_EQ(d->getCurValue(), 5);
}

TEST_F(MenuNumberSelectorTest, OkHandsTheNumberBackAndPopsWhenAsked) {
    MenuNumberSelector* d = open(1, 10, 4, false);
    d->callMenuEvent("onOk", d);
    EXPECT_EQ(opener->picked, 4);
    EXPECT_TRUE(opener->forcedDuringHandler);
    frames.step();
    // Without popOnOk the dialog stays until the handler closes it.
    EXPECT_EQ(Director::getSceneStack().size(), 2u);

    // The flag is static and was seen set inside the handler, so the test clears it before the
    // dialog is left by onBack.
    Director::s_forceTransition = false;
    d->callMenuEvent("onBack", d);
    frames.step();
    EXPECT_EQ(Director::getSceneStack().size(), 1u);

    MenuNumberSelector* popping = open(1, 10, 6, true);
    popping->callMenuEvent("onOk", popping);
    frames.step();
    EXPECT_EQ(opener->picked, 6);
    EXPECT_EQ(Director::getSceneStack().size(), 1u);
}

TEST_F(MenuNumberSelectorTest, OkWithoutATargetOnlyPops) {
    // Cleared up front because an earlier test may have left it set; the check after onOk would
    // then say nothing about this dialog.
    Director::s_forceTransition = false;
    MenuNumberSelector* d = open(1, 10, 3, true, false);
    ASSERT_NE(d, nullptr);
    d->callMenuEvent("onOk", d);
    EXPECT_FALSE(Director::s_forceTransition);
    frames.step();
    EXPECT_EQ(Director::getSceneStack().size(), 1u);
    EXPECT_EQ(opener->picked, -1);
}

}  // namespace
