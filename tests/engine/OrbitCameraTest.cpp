// The card flip's camera turn: the node turns about its vertical axis, and the
// drawing recorder sees the turn in the node's world quad.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Layer.h"
#include "engine/OrbitCamera.h"
#include "engine/Recorder.h"

using namespace engine;

namespace {

class OrbitCameraTest : public coretest::CoreTest {
protected:
    // A 100 x 40 card centred on x 200 (its anchor in the middle).
    LayerColor* card() {
        Scene* scene = Scene::create();
        LayerColor* l = LayerColor::create(Color4B(255, 255, 255, 255), 100, 40);
        l->setName("card");
        l->ignoreAnchorPointForPosition(false);
        l->setAnchorPoint(Vec2(0.5f, 0.5f));
        l->setPosition(Vec2(200, 100));
        scene->addChild(l);
        director()->runWithScene(scene);
        frame(0.f);
        return l;
    }
    static const RecordEntry* drawn() { return director()->getRecorder()->findDraw("card"); }
};

TEST_F(OrbitCameraTest, TheTurnNarrowsTheDrawnCardByTheCosineAboutItsCentre) {
    struct Case {
        const char* name;
        float radius, angleZ, deltaZ;
        // After half the turn and at its end: the drawn width, and whether the
        // left edge is drawn on the right (the back is shown).
        float halfWidth;
        bool halfMirrored;
        float endWidth;
        bool endMirrored;
    };
    const float diag = 100.f * std::cos(static_cast<float>(M_PI) / 4.f);
    const Case cases[] = {
        {"front to edge-on", 1.f, 0.f, 90.f, diag, false, 0.f, false},
        {"edge-on to front from the other side", 1.f, -90.f, 90.f, diag, false, 100.f, false},
        {"edge-on on to the back", 1.f, 90.f, 90.f, diag, true, 100.f, true},
        {"edge-on on, the camera behind", -1.f, 90.f, 90.f, diag, false, 100.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerColor* l = card();
        l->runAction(OrbitCamera::create(1.f, c.radius, 0.f, c.angleZ, c.deltaZ, 0.f, 0.f));
        frame(0.5f);
        ASSERT_NE(drawn(), nullptr);
        EXPECT_NEAR(drawn()->bounds.size.width, c.halfWidth, 0.01f);
        EXPECT_NEAR(drawn()->bounds.getMidX(), 200.f, 0.01f);
        EXPECT_NEAR(drawn()->bounds.size.height, 40.f, 0.01f);
        EXPECT_EQ(drawn()->quad[0].x > drawn()->quad[1].x, c.halfMirrored);
        frame(0.5f);
        frame(0.f);
        EXPECT_NEAR(drawn()->bounds.size.width, c.endWidth, 0.01f);
        if (c.endWidth > 0.f) {
            EXPECT_EQ(drawn()->quad[0].x > drawn()->quad[1].x, c.endMirrored);
        }
        EXPECT_TRUE(l->getNumberOfRunningActions() == 0);
    }
}

TEST_F(OrbitCameraTest, AFlipOfTwoQuarterTurnsShowsTheFrontAgainAndCallsInTheMiddle) {
    LayerColor* l = card();
    float angleAtCall = -1.f;
    l->runAction(Sequence::create(
        {OrbitCamera::create(0.3f, 1.f, 0.f, 0.f, 90.f, 0.f, 0.f),
         CallFunc::create([&] { angleAtCall = l->getOrbitAngle(); }),
         OrbitCamera::create(0.3f, 1.f, 0.f, -90.f, 90.f, 0.f, 0.f)}));
    frame(0.3f);
    frame(0.f);
    // Edge-on at the call: nothing of the card is seen.
    EXPECT_FLOAT_EQ(angleAtCall, 90.f);
    EXPECT_NEAR(drawn()->bounds.size.width, 0.f, 0.01f);
    frame(0.3f);
    frame(0.f);
    EXPECT_NEAR(drawn()->bounds.size.width, 100.f, 0.01f);
    EXPECT_FLOAT_EQ(std::fmod(l->getOrbitAngle(), 360.f), 0.f);
}

TEST_F(OrbitCameraTest, CloneAndReverseKeepTheTurn) {
    OrbitCamera* turn = OrbitCamera::create(0.3f, -1.f, 0.f, 90.f, 90.f, 90.f, 0.f);
    OrbitCamera* copy = turn->clone();
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.3f);
    EXPECT_FLOAT_EQ(copy->getRadius(), -1.f);
    EXPECT_FLOAT_EQ(copy->getAngleZ(), 90.f);
    EXPECT_FLOAT_EQ(copy->getDeltaAngleZ(), 90.f);
    OrbitCamera* back = turn->reverse();
    EXPECT_FLOAT_EQ(back->getAngleZ(), 180.f);
    EXPECT_FLOAT_EQ(back->getDeltaAngleZ(), -90.f);
}

}  // namespace
