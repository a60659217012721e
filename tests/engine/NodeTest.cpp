/*
 * Checks the scene graph's node: child and draw order, lifecycle hooks, timers and actions,
 * coordinate conversions, and the cascade of colour and opacity. Order and geometry are largely
 * table driven, with expected values worked out by hand and a label that names the failing row.
 * Tests that depend on a running node start a scene with runWithScene and step a frame before they
 * go on. Nodes are reference counted, so a test retains a node that must outlive its time without
 * a parent.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/ActionInterval.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Recorder.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

using namespace engine;
using coretest::LoggingNode;
using testsupport::CallbackRecorder;

namespace {

class NodeTest : public coretest::CoreTest {};

// Joins the names in child order, so with one-letter names the order of the whole list can be
// compared as one short string.
std::string childNames(const Node* n) {
    std::string out;
    for (const Node* c : n->getChildren()) out += c->getName();
    return out;
}

struct OrderCase {
    const char* what;
    std::vector<std::pair<std::string, int>> adds;  // name, z
    std::string expected;
};

// The children are sorted by z, and equal z keeps the order of adding. In the mixed row, b and d
// share -1, e has 0, and a and c share 1, which gives bdeac.
TEST_F(NodeTest, ChildrenOrderByZThenInsertion) {
    const std::vector<OrderCase> cases = {
        {"same z keeps insertion", {{"a", 0}, {"b", 0}, {"c", 0}}, "abc"},
        {"lower z first", {{"a", 2}, {"b", 1}, {"c", 0}}, "cba"},
        {"ties stay stable among mixed z",
         {{"a", 1}, {"b", -1}, {"c", 1}, {"d", -1}, {"e", 0}},
         "bdeac"},
        {"negative before zero", {{"a", 0}, {"b", -5}}, "ba"},
    };
    for (const auto& c : cases) {
        Node* parent = Node::create();
        for (const auto& [name, z] : c.adds) {
            Node* child = Node::create();
            child->setName(name);
            parent->addChild(child, z);
        }
        EXPECT_EQ(childNames(parent), c.expected) << c.what;
    }
}

TEST_F(NodeTest, ReorderMovesAfterChildrenOfTheNewZ) {
    Node* parent = Node::create();
    for (const char* n : {"a", "b", "c"}) {
        Node* child = Node::create();
        child->setName(n);
        parent->addChild(child, 0);
    }
    // The z does not change here, yet the call still moves the child behind its equals, so a goes
    // from first to last.
    parent->reorderChild(parent->getChildByName("a"), 0);
    EXPECT_EQ(childNames(parent), "bca");
    // Setting the z on the child itself must also update the parent's order: c moves from the
    // middle of bca to the front.
    parent->getChildByName("c")->setLocalZOrder(-1);
    EXPECT_EQ(childNames(parent), "cba");
    EXPECT_EQ(parent->getChildByName("c")->getLocalZOrder(), -1);
}

TEST_F(NodeTest, VisitDrawsNegativeZBeforeParentAndTheRestAfter) {
    // A node that records its own draw by name.
    struct Drawn : Node {
        // Drawing just leaves a named entry in the recorder, so the order of the entries is the
        // order of drawing.
        void draw(Recorder& r, const AffineTransform& t) override {
            r.recordDraw(*this, t, "Drawn", Rect(0, 0, 1, 1));
        }
    };
    auto make = [](const char* name) {
        Node* n = new Drawn();
        n->setName(name);
        n->autorelease();
        return n;
    };
    Node* parent = make("parent");
    parent->addChild(make("front"), 1);
    parent->addChild(make("back"), -1);
    parent->addChild(make("middle"), 0);
    Recorder rec;
    parent->visit(rec, AffineTransform::identity());
    EXPECT_EQ(rec.drawNames(), (std::vector<std::string>{"back", "parent", "middle", "front"}));

    parent->getChildByName("middle")->setVisible(false);
    // The recorder keeps adding entries, so the first pass has to be cleared out before the second
    // is compared.
    rec.clear();
    parent->visit(rec, AffineTransform::identity());
    EXPECT_EQ(rec.drawNames(), (std::vector<std::string>{"back", "parent", "front"}));
}

TEST_F(NodeTest, TagsNamesAndRemoval) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    // The type of the third argument chooses the overload: an int sets the tag, a string sets the
    // name.
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, std::string("bee"));
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("bee"), b);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(a->getParent(), parent);

    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    parent->removeChildByName("bee");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, AddingANodeThatHasAParentIsRefused) {
    Node* p1 = Node::create();
    Node* p2 = Node::create();
    Node* child = Node::create();
    p1->addChild(child);
    // The second add is ignored and does not move the child. To change parents, a node must first
    // be removed from the old one.
    p2->addChild(child);
    EXPECT_EQ(child->getParent(), p1);
    EXPECT_EQ(p2->getChildrenCount(), 0u);
}

// Each hook runs over the whole subtree, parent first, before the next hook starts. That is why
// g.enter comes before c.enterDone.
TEST_F(NodeTest, LifecycleHooksFollowTheRunningParent) {
    CallbackRecorder log;
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    // The scene becomes the running one when a frame is stepped, and hooks fire on adding only
    // under a running parent.
    frame();
    ASSERT_TRUE(scene->isRunning());

    LoggingNode* child = LoggingNode::create("c", &log);
    // The child is not in a running scene yet, so adding g to it logs nothing; both enter together
    // when the scene takes c.
    child->addChild(LoggingNode::create("g", &log));
    scene->addChild(child);
    EXPECT_EQ(log.joined(), "c.enter g.enter c.enterDone g.enterDone");
    EXPECT_TRUE(child->isRunning());

    log.clear();
    // Removal drops the scene's reference and the node is added again later, so the test holds one
    // of its own in between.
    child->retain();
    scene->removeChild(child, false);
    EXPECT_EQ(log.joined(), "c.exitStart g.exitStart c.exit g.exit") << "no cleanup when not asked";
    EXPECT_FALSE(child->isRunning());

    log.clear();
    scene->addChild(child);
    // The scene owns the node again, so the test's extra reference can go. It must not go before
    // the addChild above.
    child->release();
    // The scene's reference ends here, so what follows looks at the log and leaves the node alone.
    child->removeFromParentAndCleanup(true);
    EXPECT_EQ(log.joined(),
              "c.enter g.enter c.enterDone g.enterDone c.exitStart g.exitStart c.exit g.exit "
              "c.cleanup g.cleanup");
}

TEST_F(NodeTest, CleanupStopsActionsAndTimers) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    frame();
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1.f, Vec2(10, 0)));
    n->schedule([](float) {}, "tick", 0.f);
    ASSERT_EQ(n->getNumberOfRunningActions(), 1u);
    ASSERT_TRUE(n->isScheduled("tick"));
    // The node is still read after it has left its parent, without a retain. That relies on its
    // pending autorelease, so no frame should be stepped before the checks.
    scene->removeChild(n, true);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(n->isScheduled("tick"));
}

// The pause belongs to the single node and does not spread to its children, so the child's move
// goes on while the parent's stands still.
TEST_F(NodeTest, PauseAndResumeStopTimersAndActionsOfThatNodeOnly) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    frame();
    Node* n = Node::create();
    Node* child = Node::create();
    n->addChild(child);
    scene->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "tick");
    n->runAction(MoveBy::create(1.f, Vec2(10, 0)));
    child->runAction(MoveBy::create(1.f, Vec2(10, 0)));

    n->pauseSchedulerAndActions();
    frames(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(n->getPositionX(), 0.f);
    EXPECT_GT(child->getPositionX(), 0.f) << "children keep running";

    n->resumeSchedulerAndActions();
    frame();
    // Exactly one tick: the three paused frames are not made up for after resuming.
    EXPECT_EQ(ticks, 1);
    EXPECT_GT(n->getPositionX(), 0.f);
}

TEST_F(NodeTest, TimersAndActionsWaitUntilTheNodeEnters) {
    Node* n = Node::create();
    // The node has no parent while the two frames run, so without this reference it could be freed
    // before the scene takes it.
    n->retain();
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "tick");
    n->runAction(MoveBy::create(1.f, Vec2(10, 0)));
    frames(2);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(n->getPositionX(), 0.f);

    Scene* scene = Scene::create();
    scene->addChild(n);
    director()->runWithScene(scene);
    frame();
    EXPECT_EQ(ticks, 1);
    // The move covers 10 units in 1 second, so a distance of 1 means one step of 0.1 seconds. Had
    // the two frames before entering counted, it would be 3.
    EXPECT_FLOAT_EQ(n->getPositionX(), 1.f);
    n->release();
}

// ---- Geometry -----------------------------------------------------------------

struct TransformCase {
    const char* what;
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX, scaleY, rotation;
    // When true, position places the lower left corner of the unscaled content instead of the
    // anchor. Scale and rotation still pivot on the anchor.
    bool ignoreAnchor;
    Vec2 local;     // a point in node space
    Vec2 inParent;  // where it lands in the parent
};

// A point maps as position + rotate(scale * (local - anchor)), with the anchor in points. In the
// row for scale about the anchor, (10, 10) less (5, 5) is (5, 5), which scales to (10, 15). In the
// last row the ignored anchor adds (5, 5) to the position, so the corner lands at 5 - 2 * 5 = -5.
TEST_F(NodeTest, NodeToParentTransformTable) {
    const std::vector<TransformCase> cases = {
        {"plain translation", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, false, {1, 2}, {11, 22}},
        {"anchor centre shifts content",
         {10, 20},
         {0.5f, 0.5f},
         {100, 50},
         1,
         1,
         0,
         false,
         {0, 0},
         {-40, -5}},
        {"ignore anchor places the corner",
         {10, 20},
         {0.5f, 0.5f},
         {100, 50},
         1,
         1,
         0,
         true,
         {0, 0},
         {10, 20}},
        {"scale about the anchor",
         {0, 0},
         {0.5f, 0.5f},
         {10, 10},
         2,
         3,
         0,
         false,
         {10, 10},
         {10, 15}},
        {"rotation is clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {1, 0}, {0, -1}},
        {"rotation about the anchor",
         {5, 5},
         {0.5f, 0.5f},
         {10, 10},
         1,
         1,
         180,
         false,
         {0, 0},
         {10, 10}},
        {"scaled and ignoring anchor",
         {0, 0},
         {0.5f, 0.5f},
         {10, 10},
         2,
         2,
         0,
         true,
         {0, 0},
         {-5, -5}},
    };
    for (const auto& c : cases) {
        Node* n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        n->ignoreAnchorPointForPosition(c.ignoreAnchor);
        Vec2 p = n->nodeToParentTransform().apply(c.local);
        // The rows with rotation go through sine and cosine in floating point, so the results are
        // compared with a tolerance.
        EXPECT_NEAR(p.x, c.inParent.x, 1e-4) << c.what;
        EXPECT_NEAR(p.y, c.inParent.y, 1e-4) << c.what;
        // Mapping the result back must return the starting point, which checks the inverse
        // transform with the same rows.
        Vec2 back = n->parentToNodeTransform().apply(p);
        EXPECT_NEAR(back.x, c.local.x, 1e-4) << c.what;
        EXPECT_NEAR(back.y, c.local.y, 1e-4) << c.what;
    }
}

TEST_F(NodeTest, AnchorInPointsFollowsSizeAndAnchor) {
    Node* n = Node::create();
    // The anchor is set while the size is still the default, so the value in points must be worked
    // out again when the size changes: 0.25 * 40 = 10 and 0.5 * 20 = 10.
    n->setAnchorPoint(Vec2(0.25f, 0.5f));
    n->setContentSize(Size(40, 20));
    EXPECT_EQ(n->getAnchorPointInPoints(), Vec2(10, 10));
}

TEST_F(NodeTest, SkewShearsAlongTheAxes) {
    Node* n = Node::create();
    n->setSkewX(45.f);
    // The shift in x is y times the tangent of the angle: 10 * tan(45) = 10. The y value stays as
    // it was.
    Vec2 p = n->nodeToParentTransform().apply(Vec2(0, 10));
    EXPECT_NEAR(p.x, 10.f, 1e-4);
    EXPECT_NEAR(p.y, 10.f, 1e-4);
}

TEST_F(NodeTest, BoundingBoxIsTheTransformedContentInParentSpace) {
    Node* n = Node::create();
    n->setContentSize(Size(20, 10));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(Vec2(100, 100));
    n->setScale(2.f);
    // Scaled by 2 the content is 40 by 20, and centred on (100, 100) it starts at (80, 90).
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 80, 1e-4);
    EXPECT_NEAR(box.origin.y, 90, 1e-4);
    EXPECT_NEAR(box.size.width, 40, 1e-4);
    EXPECT_NEAR(box.size.height, 20, 1e-4);
    // A quarter turn swaps the sides of the enclosing box, so 40 by 20 becomes 20 by 40.
    n->setRotation(90.f);
    box = n->getBoundingBox();
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
}

TEST_F(NodeTest, WorldAndViewConversionsFlipY) {
    // The flip between world and view y depends on the design height, so it is fixed first: view y
    // = 320 - world y.
    director()->setDesignResolutionSize(480, 320);
    Node* parent = Node::create();
    parent->setPosition(Vec2(100, 50));
    Node* child = Node::create();
    child->setPosition(Vec2(10, 10));
    parent->addChild(child);

    struct Case {
        Vec2 local, world, view;
    };
    // The child's origin lies at (100, 50) + (10, 10) = (110, 60) in the world, and 320 - 60 gives
    // 260 in the view. The third row goes to the top left corner, which is the view's origin.
    const std::vector<Case> cases = {
        {{0, 0}, {110, 60}, {110, 260}},
        {{5, -10}, {115, 50}, {115, 270}},
        {{-110, 260}, {0, 320}, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(child->convertToWorldSpace(c.local), c.world);
        EXPECT_EQ(child->convertToNodeSpace(c.world), c.local);
        EXPECT_EQ(child->convertNodeToViewSpace(c.local), c.view);
        EXPECT_EQ(child->convertViewToNodeSpace(c.view), c.local);
    }
    EXPECT_EQ(director()->convertToGL(Vec2(0, 0)), Vec2(0, 320)) << "view origin is the top left";
    EXPECT_EQ(director()->convertToUI(Vec2(0, 0)), Vec2(0, 320));

    // A touch is created in view coordinates and getLocation returns them flipped to world space.
    // This one hits the child's origin exactly, hence (0, 0) below.
    Touch* t = Touch::create(1, Vec2(110, 260));
    EXPECT_EQ(t->getLocation(), Vec2(110, 60));
    EXPECT_EQ(child->convertTouchToNodeSpace(t), Vec2(0, 0));
}

TEST_F(NodeTest, AnchorRelativeConversions) {
    Node* n = Node::create();
    n->setContentSize(Size(20, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(Vec2(50, 50));
    EXPECT_EQ(n->convertToNodeSpaceAR(Vec2(50, 50)), Vec2(0, 0));
    EXPECT_EQ(n->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(50, 50));
    // The plain conversion measures from the corner, which lies at 50 - 10 = 40, so the same point
    // gives (10, 10) here and (0, 0) in the form relative to the anchor.
    EXPECT_EQ(n->convertToNodeSpace(Vec2(50, 50)), Vec2(10, 10));
}

// ---- Colour and opacity ---------------------------------------------------------

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenTheParentCascades) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 128));
    child->setOpacity(128);

    EXPECT_EQ(child->getDisplayedOpacity(), 128) << "no cascade by default";
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);

    // Switching the cascade on must update children that are already there, since no colour or
    // opacity is set again afterwards.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, which is stored as
    // 64. The child's own white leaves the parent's colour unchanged.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255) << "the child itself does not cascade";

    child->setCascadeOpacityEnabled(true);
    // The grandchild is fully opaque, so it takes on the 64 the child displays, which already
    // includes the parent's share, and not the child's own 128.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128) << "own value unchanged";
}

// Plain nodes and scenes draw nothing themselves, so they do not count, although they still store
// and pass on colour and opacity.
TEST_F(NodeTest, OnlyDrawingNodesCountAsColourNodes) {
    EXPECT_FALSE(Node::create()->isColorOpacityNode());
    EXPECT_FALSE(Scene::create()->isColorOpacityNode());
    EXPECT_TRUE(LayerColor::create()->isColorOpacityNode());
    EXPECT_TRUE(Sprite::create()->isColorOpacityNode());
}

TEST_F(NodeTest, UserObjectIsRetained) {
    Node* n = Node::create();
    Node* obj = Node::create();
    n->setUserObject(obj);
    // One reference belongs to the pending autorelease and one to the node. Setting null must give
    // back the node's share, which brings the count to 1 again.
    EXPECT_EQ(obj->getReferenceCount(), 2u);
    n->setUserObject(nullptr);
    EXPECT_EQ(obj->getReferenceCount(), 1u);
}

}  // namespace
