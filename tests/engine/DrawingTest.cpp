/*
 * Builds small scenes, runs a frame and reads the recorder to check what was drawn, where, and
 * inside which clip or render texture pass. Entries stand in drawing order, so the tests compare
 * them by index or as a list of kinds. Name lookups serve where only one entry matters. The tests
 * for unbalanced render texture calls, the dump and the disabled recorder run no frame and call
 * the drawing objects directly.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/ClippingNode.h"
#include "engine/Layer.h"
#include "engine/Recorder.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

class DrawingTest : public coretest::CoreTest {
protected:
    static LayerColor* box(const char* name, float w = 10, float h = 10) {
        LayerColor* l = LayerColor::create(Color4B(255, 0, 0, 255), w, h);
        l->setName(name);
        return l;
    }
    // Only draws carry their node's name, as in "Draw:mask". Stencil and texture marks give the
    // bare kind, which lets one list of strings show both the nesting and the order.
    static std::vector<std::string> kinds(const Recorder& r) {
        std::vector<std::string> out;
        for (const auto& e : r.entries())
            out.push_back(std::string(recordKindName(e.kind)) +
                          (e.kind == RecordKind::Draw ? ":" + e.name : ""));
        return out;
    }
};

TEST_F(DrawingTest, ColourLayerRecordsItsWorldQuadColourAndOpacity) {
    Scene* s = Scene::create();
    LayerColor* l = LayerColor::create(Color4B(10, 20, 30, 40), 100, 50);
    l->setName("panel");
    l->setPosition(Vec2(5, 6));
    s->addChild(l);
    director()->runWithScene(s);
    frame();
    const RecordEntry* e = director()->getRecorder()->findDraw("panel");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, "LayerColor");
    EXPECT_EQ(e->bounds, Rect(5, 6, 100, 50));
    // Corner 2 lies opposite the origin: 5 + 100 and 6 + 50. The fourth byte of the Color4B, 40,
    // comes back as the opacity and not as part of the colour.
    EXPECT_EQ(e->quad[2], Vec2(105, 56));
    EXPECT_EQ(e->color, Color3B(10, 20, 30));
    EXPECT_EQ(e->opacity, 40);
    EXPECT_EQ(e->blendFunc, BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

struct ClipCase {
    const char* what;
    bool withStencil;
    bool inverted;
    float threshold;
    std::vector<std::string> expected;
};

TEST_F(DrawingTest, ClippingNodeRecordsItsStencilPass) {
    const std::vector<ClipCase> cases = {
        {"stencil pass around the content",
         true,
         false,
         1.f,
         {"Draw:before", "StencilBegin", "Draw:mask", "StencilMaskEnd", "Draw:inside", "StencilEnd",
          "Draw:after"}},
        {"inverted with a threshold",
         true,
         true,
         0.5f,
         {"Draw:before", "StencilBegin", "Draw:mask", "StencilMaskEnd", "Draw:inside", "StencilEnd",
          "Draw:after"}},
        {"no stencil draws unclipped",
         false,
         false,
         1.f,
         {"Draw:before", "Draw:inside", "Draw:after"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one test body, so the director is reset here and each expected list
        // describes the frame of its own row.
        director()->reset();
        Scene* s = Scene::create();
        s->addChild(box("before"));
        // A null stencil is a valid argument: the content is then drawn with no stencil entries
        // around it.
        ClippingNode* clip = ClippingNode::create(c.withStencil ? box("mask") : nullptr);
        clip->setInverted(c.inverted);
        clip->setAlphaThreshold(c.threshold);
        clip->addChild(box("inside"));
        s->addChild(clip);
        s->addChild(box("after"));
        director()->runWithScene(s);
        frame();
        const Recorder& r = *director()->getRecorder();
        EXPECT_EQ(kinds(r), c.expected);
        // Without a stencil, entry 1 is the draw of "inside" and there is no "mask" to find, so
        // the checks below would read the wrong entry and follow a null pointer.
        if (!c.withStencil) continue;
        // Entry 0 is the draw of "before", which makes entry 1 the start of the stencil pass. It
        // carries the clipper's inversion and threshold.
        const RecordEntry& begin = r.entries()[1];
        EXPECT_EQ(begin.inverted, c.inverted);
        EXPECT_FLOAT_EQ(begin.alphaThreshold, c.threshold);
        EXPECT_TRUE(r.findDraw("mask")->stencilMask);
        EXPECT_FALSE(r.findDraw("inside")->stencilMask);
        // Content counts as one stencil level deep, and the sibling drawn after the clipper is
        // back at 0, so the pass was closed.
        EXPECT_EQ(r.findDraw("inside")->stencilDepth, 1);
        EXPECT_EQ(r.findDraw("after")->stencilDepth, 0);
    }
}

TEST_F(DrawingTest, ClippingContentUsesTheClipperTransformOnce) {
    Scene* s = Scene::create();
    ClippingNode* clip = ClippingNode::create(box("mask"));
    clip->setPosition(Vec2(100, 0));
    LayerColor* inside = box("inside");
    inside->setPosition(Vec2(1, 0));
    clip->addChild(inside);
    s->addChild(clip);
    director()->runWithScene(s);
    frame();
    // The clipper's 100 plus the child's own 1 gives 101. Were the clipper's transform applied
    // twice, the result would be 201. The mask has no offset and sits at the clipper's own
    // position.
    EXPECT_EQ(director()->getRecorder()->findDraw("inside")->bounds.origin, Vec2(101, 0));
    EXPECT_EQ(director()->getRecorder()->findDraw("mask")->bounds.origin, Vec2(100, 0));
}

TEST_F(DrawingTest, StencilNodeEntersAndExitsWithTheClipper) {
    Node* stencil = Node::create();
    ClippingNode* clip = ClippingNode::create(stencil);
    Scene* s = Scene::create();
    s->addChild(clip);
    director()->runWithScene(s);
    frame();
    EXPECT_TRUE(stencil->isRunning());
    // Taking the clipper out of the scene can drop the last reference to it and to its stencil.
    // The extra reference keeps the pointer good for the check that follows, and is given back at
    // the end.
    stencil->retain();
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
    stencil->release();
}

TEST_F(DrawingTest, RenderTexturePassRecordsWhatWasDrawnIntoIt) {
    // A scene that fills a render texture ahead of its own drawing. The content is not a child of
    // the scene, so it is drawn by the renderTree call between begin and end and not a second time
    // with the children.
    struct Drawer : Scene {
        RenderTexture* rt = nullptr;
        Node* content = nullptr;
        void prepareVisit() override {
            rt->beginWithClear(0, 0, 0, 1);
            content->renderTree();
            rt->end();
        }
    };
    // Made with new and not through a create function, so init and autorelease are called by hand.
    auto* s = new Drawer();
    s->init();
    s->autorelease();
    s->rt = RenderTexture::create(64, 32);
    ASSERT_NE(s->rt, nullptr);
    s->rt->setName("buffer");
    s->rt->setPosition(Vec2(32, 16));
    s->content = box("picture");
    // No parent owns the content, so this reference keeps it alive until the frame has run. The
    // release at the end of the test pairs with it.
    s->content->retain();
    s->addChild(s->rt);
    director()->runWithScene(s);
    frame();
    const Recorder& r = *director()->getRecorder();
    // Entries 0 to 3 are read by index below, so a shorter list has to stop the test here.
    ASSERT_GE(r.size(), 4u);
    EXPECT_EQ(r.entries()[0].kind, RecordKind::RenderTextureBegin);
    EXPECT_TRUE(r.entries()[0].cleared);
    EXPECT_EQ(r.entries()[0].clearColor, Color4F(0, 0, 0, 1));
    EXPECT_EQ(r.entries()[1].name, "picture");
    EXPECT_EQ(r.entries()[1].renderTargetDepth, 1);
    EXPECT_EQ(r.entries()[2].kind, RecordKind::RenderTextureEnd);
    // Then the scene shows the texture through the render texture's sprite.
    const RecordEntry& shown = r.entries()[3];
    EXPECT_EQ(shown.kind, RecordKind::Draw);
    EXPECT_EQ(shown.renderTargetDepth, 0);
    EXPECT_EQ(shown.texture, s->rt->getTexture()->getKey());
    // The sprite is centred: a 64 by 32 picture around (32, 16) starts at 32 - 32 and 16 - 16,
    // which is the origin.
    EXPECT_EQ(shown.bounds, Rect(0, 0, 64, 32)) << "centred on the node's position";
    EXPECT_EQ(s->rt->getPassCount(), 1u);
    s->content->release();
}

TEST_F(DrawingTest, RenderTextureRefusesAnEmptySizeAndIgnoresUnbalancedCalls) {
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    RenderTexture* rt = RenderTexture::create(8, 8);
    // An end with no open pass does nothing, and a second begin while a pass is open is not
    // counted. These four calls therefore make one pass, and the target depth returns to 0.
    rt->end();
    rt->begin();
    rt->begin();
    rt->end();
    EXPECT_EQ(rt->getPassCount(), 1u);
    EXPECT_EQ(director()->getRecorder()->count(RecordKind::RenderTextureBegin), 1u);
    EXPECT_EQ(director()->getRecorder()->renderTargetDepth(), 0);
}

TEST_F(DrawingTest, DumpListsEntriesInOrder) {
    Recorder r;
    LayerColor* l = box("x", 2, 3);
    l->draw(r, AffineTransform::identity());
    ClippingNode* clip = ClippingNode::create();
    // The stencil calls are made by hand on a local recorder, in the order a clipper makes them.
    // The mask end is indented in the dump because it falls between the begin and the end, which
    // stand at the outer level.
    r.beginStencil(*clip, 0.5f, true);
    r.endStencilMask(*clip);
    r.endStencil(*clip);
    EXPECT_EQ(r.dump(),
              "Draw LayerColor name=x tag=-1 rect=(0,0,2,3) a=255\n"
              "StencilBegin ClippingNode name= tag=-1 threshold=0.5 inverted\n"
              "  StencilMaskEnd ClippingNode name= tag=-1\n"
              "StencilEnd ClippingNode name= tag=-1\n");
}

TEST_F(DrawingTest, DisabledRecorderKeepsNothing) {
    Recorder r;
    r.setEnabled(false);
    // The layer is drawn as usual, but the disabled recorder drops the entry, so its size stays 0.
    box("x")->draw(r, AffineTransform::identity());
    EXPECT_EQ(r.size(), 0u);
}

}  // namespace
