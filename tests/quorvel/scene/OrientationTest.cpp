// Orientation templates: controls named X._P and X._L that X copies from.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"

using QuorvelLib::Director;
using scenetest::ProbeScene;

namespace {

// The values a control takes over from its template. The size is kept apart in the checks because
// it can stay behind when the rest is copied.
struct Pose {
    engine::Vec2 position;
    float rotation;
    float scaleX;
    float scaleY;
    engine::Size size;
};

void apply(engine::Node* node, const Pose& pose) {
    node->setPosition(pose.position);
    node->setRotation(pose.rotation);
    node->setScaleX(pose.scaleX);
    node->setScaleY(pose.scaleY);
    node->setContentSize(pose.size);
}

// One case: the device size, the template to register and what should be copied. There are two
// expectations because a template of width 0 passes on its pose but not its size.
struct Row {
    const char* name;
    float deviceWidth;
    float deviceHeight;
    const char* templateName;  // "" for none
    float templateWidth;
    bool expectCopied;
    bool expectSizeCopied;
};

class OrientationTest : public scenetest::SceneFixture,
                        public ::testing::WithParamInterface<Row> {};

TEST_P(OrientationTest, ControlsTakeTheirTemplateForTheDeviceOrientation) {
    const Row& row = GetParam();
    ProbeScene* screen = ProbeScene::named("screen");
    const Pose original{{10.f, 20.f}, 0.f, 1.f, 1.f, {50.f, 40.f}};
    // Every value differs from the original, so a field that was not copied shows up. The height
    // stays at 70 even when the width is 0, so the width alone decides whether the size is taken.
    const Pose model{{300.f, 150.f}, 90.f, 2.f, 0.5f, {row.templateWidth, 70.f}};
    engine::Node* x = engine::Node::create();
    apply(x, original);
    screen->addChild(x);
    // Control and template are tied together by their registered names alone: "X" and "X" plus the
    // suffix.
    screen->regeisterControl("X", x);
    if (row.templateName[0] != '\0') {
        engine::Node* t = engine::Node::create();
        apply(t, model);
        screen->addChild(t);
        screen->regeisterControl(row.templateName, t);
    }
    // The orientation is worked out from these statics when checkOrientation runs, so they are set
    // before it.
    Director::s_deviceWidth = row.deviceWidth;
    Director::s_deviceHeight = row.deviceHeight;

    screen->checkOrientation();  // no root yet: nothing happens
    EXPECT_EQ(x->getPosition(), original.position);

    screen->setRoot(x);
    screen->checkOrientation();
    const Pose& expected = row.expectCopied ? model : original;
    EXPECT_EQ(x->getPosition(), expected.position);
    EXPECT_FLOAT_EQ(x->getRotation(), expected.rotation);
    EXPECT_FLOAT_EQ(x->getScaleX(), expected.scaleX);
    EXPECT_FLOAT_EQ(x->getScaleY(), expected.scaleY);
    EXPECT_EQ(x->getContentSize(), row.expectSizeCopied ? model.size : original.size);
}

// Portrait means strictly narrower than high: 320 by 480 takes "X._P", while 480 by 320 and 400 by
// 400 take "X._L". A template for the other orientation is ignored.
const Row kRows[] = {
    {"PortraitTemplateCopied", 320.f, 480.f, "X._P", 120.f, true, true},
    {"WidthZeroKeepsSize", 320.f, 480.f, "X._P", 0.f, true, false},
    {"LandscapeIgnoresPortraitTemplate", 480.f, 320.f, "X._P", 120.f, false, false},
    {"LandscapeTemplateCopied", 480.f, 320.f, "X._L", 120.f, true, true},
    {"SquareIsLandscape", 400.f, 400.f, "X._L", 120.f, true, true},
    {"SquareIgnoresPortraitTemplate", 400.f, 400.f, "X._P", 120.f, false, false},
    {"NoTemplateUnchanged", 320.f, 480.f, "", 0.f, false, false},
};

// The row's name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Templates, OrientationTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& row) { return row.param.name; });

}  // namespace
