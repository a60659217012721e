/*
 * Checks sprites from the picture file to the entry that the recorder keeps for a drawn frame.
 * Small generated pictures are written to a temporary directory that serves as the resource root,
 * and sprites reach them through the texture, frame and shader caches. These caches are shared by
 * the whole process, so each test starts and ends with a reset. Where drawing matters, a sprite is
 * put in a scene, one frame is run and the recorded entries are compared.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLProgram.h"
#include "engine/Recorder.h"
#include "engine/Scene.h"
#include "engine/ShaderCache.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"

using namespace engine;
using testsupport::encodePng;
using testsupport::solidPixels;

namespace {

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        FileUtils::getInstance()->reset();
        // Set after the reset, so that plain names such as flat.png are looked up in this test's
        // own directory.
        FileUtils::getInstance()->setDefaultResourceRootPath(root.path());
        // The sheet has four channels and the flat picture three. The choice of the default blend
        // function depends on this difference.
        root.write("sheet.png", encodePng(64, 32, 4, solidPixels(64, 32, 4, 5, 5, 5, 255)));
        root.write("flat.png", encodePng(10, 20, 3, solidPixels(10, 20, 3, 5, 5, 5)));
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the caches are emptied while the
        // directory still exists.
        Director::getInstance()->reset();
        FileUtils::getInstance()->reset();
    }
    // Draws node as the running scene's only child and answers the entries.
    std::vector<RecordEntry> drawOnce(Node* node) {
        Scene* scene = Scene::create();
        scene->addChild(node);
        Director::getInstance()->runWithScene(scene);
        // One frame both enters the scene and draws it. It also drains the autorelease pool, so
        // afterwards only objects held by the scene, a cache or a retain are still alive.
        Director::getInstance()->mainLoop(1.f / 60.f);
        return Director::getInstance()->getRecorder()->entries();
    }
    testsupport::TempDir root;
};

TEST_F(SpriteTest, FromFileTakesTheTextureSizeAndDefaults) {
    Sprite* s = Sprite::create("flat.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(10, 20));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 10, 20));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Creating the sprite left its texture in the cache under the name as given, not under the
    // full path.
    EXPECT_EQ(s->getTexture(), TextureCache::getInstance()->textureForKey("flat.png"));
    EXPECT_EQ(s->getShaderProgram(),
              ShaderCache::getInstance()->programForKey(ShaderCache::kPositionTextureColor));
    // A picture without an alpha channel gets the plain alpha blend; the one with alpha below gets
    // the premultiplied blend.
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    Sprite* a = Sprite::create("sheet.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
}

TEST_F(SpriteTest, DrawsItsRectangleIntoTheRecorder) {
    Sprite* s = Sprite::create("flat.png");
    s->setName("pic");
    s->setPosition(100, 50);
    s->setOpacity(128);
    s->setColor(Color3B(255, 0, 0));
    auto entries = drawOnce(s);
    ASSERT_EQ(entries.size(), 1u);
    const RecordEntry& e = entries[0];
    EXPECT_EQ(e.type, "Sprite");
    EXPECT_EQ(e.name, "pic");
    // The recorder names the texture by its full path, unlike the cache key.
    EXPECT_EQ(e.texture, root.path() + "flat.png");
    // The anchor is in the middle, so the lower left corner is (100 - 10/2, 50 - 20/2) = (95, 40).
    EXPECT_EQ(e.bounds, Rect(95, 40, 10, 20));
    EXPECT_EQ(e.opacity, 128);
    EXPECT_EQ(e.color, Color3B(255, 0, 0));
    EXPECT_EQ(e.shader, "");
}

TEST_F(SpriteTest, ShaderNameAppearsWhenNotTheStandardProgram) {
    GLProgram* gray = GLProgram::create();
    gray->initWithVertexShaderByteArray("v", "f");
    ShaderCache::getInstance()->addProgram(gray, "GRAY");
    Sprite* s = Sprite::create("flat.png");
    s->setShaderProgram(ShaderCache::getInstance()->programForKey("GRAY"));
    auto entries = drawOnce(s);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].shader, "GRAY");
    // The shared cache would otherwise keep this program for later tests, as neither SetUp nor
    // TearDown resets it directly.
    ShaderCache::getInstance()->reset();
}

TEST_F(SpriteTest, TextureRectAndFlip) {
    Texture2D* t = TextureCache::getInstance()->addImage("sheet.png");
    Sprite* s = Sprite::createWithTexture(t, Rect(16, 0, 16, 8));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(16, 8));
    // A new rectangle also changes the content size; it is not scaled to the old one.
    s->setTextureRect(Rect(0, 0, 32, 16));
    EXPECT_EQ(s->getContentSize(), Size(32, 16));
    EXPECT_FALSE(s->isFlipX());
    s->setFlipX(true);
    s->setFlipY(true);
    EXPECT_TRUE(s->isFlipX());
    EXPECT_TRUE(s->isFlipY());
    s->setBlendFunc(BlendFunc::ADDITIVE);
    auto entries = drawOnce(s);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].blendFunc, BlendFunc::ADDITIVE);
}

TEST_F(SpriteTest, TrimmedFramesDrawAtTheirOffset) {
    Texture2D* t = TextureCache::getInstance()->addImage("sheet.png");
    // A 20x10 picture trimmed to 10x6, its centre 2 right and 1 up.
    SpriteFrame* f =
        SpriteFrame::createWithTexture(t, Rect(0, 0, 10, 6), false, Vec2(2, 1), Size(20, 10));
    Sprite* s = Sprite::createWithSpriteFrame(f);
    ASSERT_NE(s, nullptr);
    // The sprite keeps the size of the untrimmed picture, so anchor and layout do not depend on
    // the trimming.
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    // The trimmed part is centred in the picture and then moved by the frame's offset: (20 - 10)/2
    // + 2 = 7 and (10 - 6)/2 + 1 = 3.
    EXPECT_EQ(s->getOffsetPosition(), Vec2(7, 3));
    EXPECT_TRUE(s->isFrameDisplayed(f));
    s->setFlipX(true);
    // Flipping mirrors the x offset about the centre: (20 - 10)/2 - 2 = 3. The y value is
    // unchanged.
    EXPECT_EQ(s->getOffsetPosition(), Vec2(3, 3));
    // With the anchor at the corner and the position at the origin, the recorded bounds begin at
    // the offset itself. They cover the trimmed 10 x 6 and not the full 20 x 10.
    s->setAnchorPoint(Vec2(0, 0));
    auto entries = drawOnce(s);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].bounds, Rect(3, 3, 10, 6));
}

TEST_F(SpriteTest, FramesByNameFromASheet) {
    root.write("ui.json", std::string(R"({"texture":"sheet.png","frames":{
        "ok.png":{"x":0,"y":0,"w":32,"h":16},
        "turned.png":{"x":32,"y":0,"w":8,"h":30,"rotated":true,"offsetX":1,"offsetY":-1,"sourceW":10,"sourceH":32}}})"));
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("ui.json"));
    SpriteFrame* ok = frames->getSpriteFrameByName("ok.png");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getRect(), Rect(0, 0, 32, 16));
    EXPECT_FALSE(ok->isRotated());
    // The entry gives no source size, rotation or offset, so the original size falls back to the
    // frame's own 32 x 16 and the frame counts as upright.
    EXPECT_EQ(ok->getOriginalSize(), Size(32, 16));
    SpriteFrame* turned = frames->getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getOffset(), Vec2(1, -1));
    EXPECT_EQ(turned->getOriginalSize(), Size(10, 32));
    Sprite* s = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isTextureRectRotated());
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);

    // Frames are removed through the sheet that brought them in, without listing their names.
    frames->removeSpriteFramesFromFile("ui.json");
    EXPECT_EQ(frames->getSpriteFrameByName("ok.png"), nullptr);
}

TEST_F(SpriteTest, MalformedSheetsAddNothing) {
    // Loading is all or nothing. In the last case the frame a is valid, but the bad b beside it
    // keeps both out. The frame outside the texture would end at 60 + 10 = 70 on a sheet 64 wide,
    // and a number written as text is not converted.
    struct Case {
        const char* what;
        const char* json;
    } cases[] = {
        {"not json", "{"},
        {"no frames", R"({"texture":"sheet.png"})"},
        {"missing texture", R"({"texture":"none.png","frames":{"a":{"x":0,"y":0,"w":1,"h":1}}})"},
        {"outside texture",
         R"({"texture":"sheet.png","frames":{"a":{"x":60,"y":0,"w":10,"h":1}}})"},
        {"negative", R"({"texture":"sheet.png","frames":{"a":{"x":0,"y":0,"w":-1,"h":1}}})"},
        {"text number", R"({"texture":"sheet.png","frames":{"a":{"x":"0","y":0,"w":1,"h":1}}})"},
        {"one bad of two",
         R"({"texture":"sheet.png","frames":{"a":{"x":0,"y":0,"w":1,"h":1},"b":5}})"},
    };
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const Case& c : cases) {
        // The same name is written again for each case, so every load has to read the file afresh.
        root.write("bad.json", std::string(c.json));
        EXPECT_FALSE(frames->addSpriteFramesWithFile("bad.json")) << c.what;
        EXPECT_EQ(frames->size(), 0u) << c.what;
    }
    EXPECT_FALSE(frames->addSpriteFramesWithFile("absent.json"));
}

TEST_F(SpriteTest, ResetEmptiesTheFrameCache) {
    Texture2D* t = TextureCache::getInstance()->addImage("sheet.png");
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(t, Rect(0, 0, 4, 4)), "x");
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("x"), nullptr);
    // Resetting the director also empties the frame and texture caches. The texture pointer from
    // above must not be used after this.
    Director::getInstance()->reset();
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("x"), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
}

TEST_F(SpriteTest, BatchTakesOnlySpritesOfItsTexture) {
    SpriteBatchNode* batch = SpriteBatchNode::create("sheet.png");
    ASSERT_NE(batch, nullptr);
    Texture2D* t = batch->getTexture();
    Sprite* a = Sprite::createWithTexture(t, Rect(0, 0, 8, 8));
    Sprite* b = Sprite::createWithTexture(t, Rect(8, 0, 8, 8));
    Sprite* other = Sprite::create("flat.png");
    a->setName("a");
    b->setName("b");
    // Added before a but with the higher z order, so the drawing order below comes from z and not
    // from the order of adding.
    batch->addChild(b, 1);
    batch->addChild(a, 0);
    batch->addChild(other);
    batch->addChild(Node::create());
    // The sprite with another texture and the plain node were both refused. A refused child gets
    // no parent, so it is not half attached.
    EXPECT_EQ(batch->getChildrenCount(), 2u);
    EXPECT_EQ(a->getBatchNode(), batch);
    EXPECT_EQ(other->getBatchNode(), nullptr);
    EXPECT_EQ(other->getParent(), nullptr);

    batch->retain();
    // The sprite is looked at after its removal from the batch, when the batch no longer holds it.
    // Without this reference the removal could delete it.
    a->retain();
    auto entries = drawOnce(batch);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_EQ(entries[1].name, "b");
    // Both children are recorded as separate entries although they share the batch's texture.
    EXPECT_EQ(entries[0].texture, entries[1].texture);

    batch->removeChild(a, true);
    // Removal clears the sprite's link to the batch, so it does not point at a batch that may be
    // gone later.
    EXPECT_EQ(a->getBatchNode(), nullptr);
    a->release();
    batch->release();
    EXPECT_EQ(SpriteBatchNode::create("missing.png"), nullptr);
}

TEST_F(SpriteTest, ShaderProgramsFromFilesAndByName) {
    root.write("res/shaders/gray.vsh", std::string("attribute vec4 a_position;"));
    root.write("res/shaders/gray.fsh", std::string("void main() {}"));
    GLProgram* p = new GLProgram();
    ASSERT_TRUE(p->initWithVertexShaderFilename("res/shaders/gray.vsh", "res/shaders/gray.fsh"));
    EXPECT_EQ(p->getVertexSource(), "attribute vec4 a_position;");
    EXPECT_EQ(p->getFragmentSource(), "void main() {}");
    p->addAttribute(GLProgram::kAttributeNamePosition, GLProgram::kVertexAttribPosition);
    p->addAttribute(GLProgram::kAttributeNameTexCoord, GLProgram::kVertexAttribTexCoords);
    // A real GL link would refuse a vertex source without a main function. Success here means that
    // the sources were loaded, not that they compile.
    EXPECT_TRUE(p->link());
    p->updateUniforms();
    // The location is the one bound by addAttribute above. The name a_color was never bound and so
    // gives -1.
    EXPECT_EQ(p->getAttribLocation("a_texCoord"), 2);
    EXPECT_EQ(p->getAttribLocation("a_color"), -1);
    ShaderCache* shaders = ShaderCache::getInstance();
    shaders->addProgram(p, "GRAY");
    // The cache holds its own reference, so the program outlives the one given up here.
    p->release();
    EXPECT_EQ(shaders->programForKey("GRAY"), p);
    // Adding a program to the cache also gives it the key as its name, which the recorder can then
    // show.
    EXPECT_EQ(p->getName(), "GRAY");

    GLProgram* missing = new GLProgram();
    // One absent file is enough to fail, even though the fragment file exists, and a program
    // without sources does not link.
    EXPECT_FALSE(
        missing->initWithVertexShaderFilename("res/shaders/none.vsh", "res/shaders/gray.fsh"));
    EXPECT_FALSE(missing->link());
    missing->release();

    // Fetched before the reset so that the pointers can be compared: the same object has to
    // survive, not an equal one made anew.
    GLProgram* standard = shaders->programForKey(ShaderCache::kPositionTextureColor);
    ASSERT_NE(standard, nullptr);
    EXPECT_TRUE(standard->isLinked());
    shaders->reset();
    EXPECT_EQ(shaders->programForKey("GRAY"), nullptr);
    // Nodes point at the standard programs, so a reset keeps them.
    EXPECT_EQ(shaders->programForKey(ShaderCache::kPositionTextureColor), standard);
}

}  // namespace
