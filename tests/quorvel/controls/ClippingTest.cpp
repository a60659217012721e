/*
 * Checks how a control clips its children, by rendering frames and reading back the recorded
 * stencil and draw entries, and how it answers questions about overlap, visibility and named
 * members. The clipping tests name each content sprite after its control, so a draw can be looked
 * up and its stencil depth compared. The number of stencil bits is cached by the clipper, so a
 * test that changes it must make the clipper forget the old value before it creates controls.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Recorder.h"
#include "engine/Sprite.h"
#include "quorvel/controls/ZelkControl.h"
#include "quorvel/scene/Director.h"

using namespace engine;
using QuorvelLib::Clipper;
using QuorvelLib::ZelkControl;

namespace {

class ClippingTest : public controlstest::ControlsFixture {
protected:
    // A clipping control of the given size at (x, y) holding a sprite named
    // "content-<name>".
    ZelkControl* addClipped(Node* parent, const std::string& name, Size size,
                            Vec2 position = Vec2()) {
        ZelkControl* c = ZelkControl::create();
        c->setName(name);
        c->setContentSize(size);
        c->setPosition(position);
        c->setWithClip(true);
        Sprite* s = Sprite::create("w40.png");
        s->setName("content-" + name);
        c->addChild(s);
        parent->addChild(c);
        return c;
    }
    // Renders one frame and hands out the director's own recorder, not a copy, so read the entries
    // before stepping again.
    const Recorder& frame() {
        frames.step();
        return *Director::getInstance()->getRecorder();
    }
    // Flattens a frame to one name per entry: the node type for a draw, the kind name for a
    // stencil step.
    static std::vector<std::string> kinds(const Recorder& r) {
        std::vector<std::string> out;
        for (const RecordEntry& e : r.entries())
            out.push_back(e.kind == RecordKind::Draw ? e.type : recordKindName(e.kind));
        return out;
    }
};

TEST_F(ClippingTest, ClippedControlDrawsThroughTheStencilPasses) {
    ZelkControl* c = addClipped(scene, "box", Size(100, 50), Vec2(10, 20));
    const Recorder& r = frame();
    // The mask has to be drawn between the reset and the mask end, before the content, because the
    // content is tested against what the mask left in the stencil.
    EXPECT_EQ(kinds(r), (std::vector<std::string>{"StencilBegin", "StencilReset", "DrawNode",
                                                  "StencilMaskEnd", "Sprite", "StencilEnd"}));
    const RecordEntry* mask = nullptr;
    for (const RecordEntry& e : r.entries())
        if (e.type == "DrawNode") mask = &e;
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->stencilMask);
    // The mask covers the control's own area: its position (10, 20) and its size 100 x 50.
    EXPECT_EQ(mask->bounds, Rect(10, 20, 100, 50));
    EXPECT_EQ(r.findDraw("content-box")->stencilDepth, 1);

    // A size change rebuilds the stencil at once.
    c->setContentSize(Size(200, 80));
    const Recorder& again = frame();
    for (const RecordEntry& e : again.entries())
        if (e.type == "DrawNode") {
            EXPECT_EQ(e.bounds, Rect(10, 20, 200, 80));
        }

    // The same size again keeps that stencil; one set from elsewhere gives
    // way to the next size, even an equal one.
    Node* sized = c->getStencil();
    c->setContentSize(Size(200, 80));
    EXPECT_EQ(c->getStencil(), sized);
    DrawNode* other = DrawNode::create();
    c->setStencil(other);
    // This size equals the current one, so only the foreign stencil gives a reason to rebuild.
    c->setContentSize(Size(200, 80));
    EXPECT_NE(c->getStencil(), other);
    EXPECT_NE(c->getStencil(), nullptr);
}

TEST_F(ClippingTest, HiddenStencilDrawsNothingUnlessInverted) {
    ZelkControl* c = addClipped(scene, "box", Size(100, 50));
    // A hidden stencil lets nothing through, so the content is skipped. Inverted, the same empty
    // mask lets everything through, and the content is drawn with no stencil passes at all.
    c->getStencil()->setVisible(false);
    EXPECT_EQ(frame().findDraw("content-box"), nullptr);
    c->setInverted(true);
    const Recorder& r = frame();
    ASSERT_NE(r.findDraw("content-box"), nullptr);
    EXPECT_EQ(r.count(RecordKind::StencilBegin), 0u);
    // Without withClip it draws plainly either way.
    c->setInverted(false);
    c->setWithClip(false);
    EXPECT_NE(frame().findDraw("content-box"), nullptr);
}

TEST_F(ClippingTest, NestingDeeperThanTheStencilBitsDrawsInnerControlsUnclipped) {
    // Two bits allow two nested clips. The cached count is dropped and the query counter zeroed
    // before the first control is made, so the count below covers just these three controls.
    engine::StencilBuffer::setStencilBits(2);
    Clipper::forgetStencilBits();
    engine::StencilBuffer::resetQueryCount();
    ZelkControl* outer = addClipped(scene, "outer", Size(300, 300));
    ZelkControl* middle = addClipped(outer, "middle", Size(200, 200));
    addClipped(middle, "inner", Size(100, 100));
    // The frame buffer is asked once per process, not once per control.
    EXPECT_EQ(engine::StencilBuffer::queryCount(), 1);
    const Recorder& r = frame();
    EXPECT_EQ(r.count(RecordKind::StencilBegin), 2u);
    EXPECT_EQ(r.findDraw("content-middle")->stencilDepth, 2);
    // The third level finds no free bit and adds no pass of its own, but its content is still
    // drawn inside the two outer clips, hence depth 2 and not 3.
    EXPECT_EQ(r.findDraw("content-inner")->stencilDepth, 2);
    // Back at -1 after the frame: each layer entered was also left, so the next frame starts from
    // the outermost level again.
    EXPECT_EQ(Clipper::getCurrentLayer(), -1);
}

TEST_F(ClippingTest, NoStencilBitsMeansNoClipping) {
    engine::StencilBuffer::setStencilBits(0);
    Clipper::forgetStencilBits();
    addClipped(scene, "box", Size(100, 50));
    const Recorder& r = frame();
    EXPECT_EQ(r.count(RecordKind::StencilBegin), 0u);
    EXPECT_NE(r.findDraw("content-box"), nullptr);
}

TEST_F(ClippingTest, OverlapTestsCountTouchingEdges) {
    QuorvelLib::Director::s_deviceWidth = 480;
    QuorvelLib::Director::s_deviceHeight = 320;
    struct Case {
        const char* what;
        Vec2 position;
        bool inScreen;
    };
    // The control is 100 x 50. At x = 480 its left edge lies on the right screen edge and counts
    // as inside; at y = -50 its top is at 0 and counts, at y = -51 the top is at -1 and does not.
    const Case cases[] = {
        {"inside", Vec2(100, 100), true},
        {"touching the right edge", Vec2(480, 100), true},
        {"past the right edge", Vec2(481, 100), false},
        {"touching the bottom edge from below", Vec2(100, -50), true},
        {"below the screen", Vec2(100, -51), false},
    };
    for (const Case& c : cases) {
        ZelkControl* ctl = ZelkControl::create();
        ctl->setContentSize(Size(100, 50));
        ctl->setPosition(c.position);
        scene->addChild(ctl);
        EXPECT_EQ(ctl->isInScreen(), c.inScreen) << c.what;
    }
    // The fixture does not reset the device size, so it is put back here for the tests that
    // follow.
    QuorvelLib::Director::s_deviceWidth = 0;
    QuorvelLib::Director::s_deviceHeight = 0;
}

TEST_F(ClippingTest, InClipperTestsAgainstTheAreaOfTheGivenNode) {
    // The area is itself moved to (50, 50), so a check that mixed up scene and area coordinates
    // would give wrong answers below.
    Node* area = Node::create();
    area->setContentSize(Size(200, 100));
    area->setPosition(Vec2(50, 50));
    scene->addChild(area);
    struct Case {
        Vec2 position;  // in the area's space
        bool inside;
    };
    // With an area of 200 x 100 and cells of 40 x 20, x = 200 touches the right edge and 201
    // misses. At (-40, -20) the cell's upper right corner meets the area's origin; at x = -41 its
    // right edge ends at -1.
    for (const Case& c :
         {Case{Vec2(10, 10), true}, Case{Vec2(200, 0), true}, Case{Vec2(201, 0), false},
          Case{Vec2(-40, -20), true}, Case{Vec2(-41, 0), false}}) {
        ZelkControl* cell = ZelkControl::create();
        cell->setContentSize(Size(40, 20));
        cell->setPosition(c.position);
        area->addChild(cell);
        EXPECT_EQ(cell->isInClipper(area), c.inside) << c.position.x << "," << c.position.y;
    }
}

TEST_F(ClippingTest, RootHideAndTheOwnRegistry) {
    Node* holder = Node::create();
    scene->addChild(holder);
    ZelkControl* c = ZelkControl::create();
    holder->addChild(c);
    // The result is true while the holder is shown and false once it is hidden, although the
    // control's own visible flag never changes.
    EXPECT_TRUE(c->isRootHide());
    holder->setVisible(false);
    EXPECT_FALSE(c->isRootHide());

    // Named members of a layout the control loads land in its own registry.
    Sprite* s = Sprite::create("w40.png");
    EXPECT_TRUE(c->onAssignMember(c, "badge", s));
    EXPECT_EQ(c->getControlByName<Sprite>("badge"), s);
    // Asking for the wrong type gives null and not a miscast pointer.
    EXPECT_EQ(c->getControlByName<ZelkControl>("badge"), nullptr);
    EXPECT_FALSE(static_cast<bool>(c->onResolveMenuSelector(c, "unknown")));
    c->regeisterControl("self", c);
    // Registering also names the node.
    EXPECT_EQ(c->getName(), "self");
}

}  // namespace
