// The layout loaders of the web image, the bounded content view, the
// scrolling backdrop and the image preloader, read from real layout text.
#include <string>

#include <gtest/gtest.h>

#include "engine/LayoutReader.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "quorvel/controls/ZelkCircleSprite.h"
#include "quorvel/controls/ZelkPreloadImage.h"
#include "quorvel/controls/ZelkScrollView.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "support/EngineFixture.h"
#include "support/ImageFixtures.h"

namespace {

using namespace QuorvelLib;

// Each test hands one class name and its JSON properties to read, which builds a one-child layout
// through a library holding the four loaders under test, then checks the node that comes back. A
// null node means the read failed, and error then holds the reader's message.
class WebImageLoadersTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The preload queue and its counter are static and outlive a test, so they are cleared
        // here and again in TearDown. Otherwise paths queued by one test would show up in the
        // counts of the next.
        ZelkPreloadImage::resetPreloadcount();
        scene = runScene();
        resources.write(
            "res/img/face.png",
            testsupport::encodePng(40, 20, 4, testsupport::solidPixels(40, 20, 4, 5, 6, 7)));
        // The retain keeps the library for every read of the test and is paired with
        // releaseAndClear in TearDown, which runs before the engine itself goes down.
        library = engine::NodeLoaderLibrary::newDefaultLibrary();
        library->retain();
        library->registerNodeLoader("ZelkWebImage", ZelkWebImageLoader::loader());
        library->registerNodeLoader("ZelkScrollView", ZelkScrollViewLoader::loader());
        library->registerNodeLoader("ZelkCircleSprite", ZelkCircleSpriteLoader::loader());
        library->registerNodeLoader("ZelkPreloadImage", ZelkPreloadImageLoader::loader());
    }
    void TearDown() override {
        ZelkPreloadImage::resetPreloadcount();
        engine::releaseAndClear(library);
        EngineFixture::TearDown();
    }
    // One node of the class with the properties given as JSON.
    engine::Node* read(const std::string& cls, const std::string& properties) {
        engine::LayoutReader* reader = engine::LayoutReader::create(library);
        reader->setRootPath("res/");
        // The properties text is a comma-separated run of JSON objects without outer brackets,
        // since the array brackets are added here.
        const std::string text = R"({"root": {"class": "Node", "children": [{"class": ")" + cls +
                                 R"(", "properties": [)" + properties + "]}]}}";
        engine::Node* root = reader->readNodeGraphFromString(text, "test.ccbi");
        // The message is copied before the early return, so a failed read can still be explained
        // by the test.
        error = reader->getLastError();
        // Null stands both for a failed read and for a root without children, which also guards
        // the front() call below.
        if (root == nullptr || root->getChildren().empty()) return nullptr;
        scene->addChild(root);
        return root->getChildren().front();
    }

    engine::Scene* scene = nullptr;
    engine::NodeLoaderLibrary* library = nullptr;
    std::string error;
};

TEST_F(WebImageLoadersTest, WebImageTakesItsSizeAndDefaultFrameAndShowsIt) {
    auto* image = dynamic_cast<ZelkWebImage*>(read("ZelkWebImage", R"(
      {"name": "width", "type": "integer", "value": 80},
      {"name": "height", "type": "integer", "value": 80},
      {"name": "displayFrame", "type": "spriteFrame", "value": "img/face.png"},
      {"name": "flip", "type": "flip", "value": [true, false]},
      {"name": "blendFunc", "type": "blendFunc", "value": [1, 771]},
      {"name": "opacity", "type": "byte", "value": 100},
      {"name": "color", "type": "color3", "value": [1, 2, 3]})"));
    // Flip, opacity and color have no expectations of their own here. That the node exists shows
    // the loader accepts them, because a refused property makes the whole read fail.
    ASSERT_NE(image, nullptr) << error;
    EXPECT_EQ(image->getWidth(), 80);
    EXPECT_EQ(image->getHeight(), 80);
    ASSERT_NE(image->getDefaultSpriteFrame(), nullptr);
    auto* sprite = dynamic_cast<engine::Sprite*>(image->getCurrentImage());
    ASSERT_NE(sprite, nullptr);
    // The layout says img/face.png and the key is that of res/img/face.png, so the reader's root
    // path is put in front.
    EXPECT_EQ(sprite->getTexture()->getKey(),
              engine::TextureCache::getInstance()->keyForPath("res/img/face.png"));
    // The loaded step shows the default once more, scaled to 80 x 80.
    EXPECT_FLOAT_EQ(image->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(image->getScaleY(), 4.0f);
    EXPECT_EQ(image->getBlendFunc().src, 1u);
    EXPECT_EQ(image->getBlendFunc().dst, 771u);
    // The default is shown twice, yet one child remains: the second showing replaces the first
    // instead of stacking on it.
    EXPECT_EQ(image->getChildren().size(), 1u);
}

TEST_F(WebImageLoadersTest, UnknownWebImagePropertyFailsTheRead) {
    EXPECT_EQ(
        read("ZelkWebImage", R"({"name": "url", "type": "string", "value": "http://x/y.png"})"),
        nullptr);
    // Naming the refused property in the message tells this failure apart from a layout that
    // merely came back without children.
    EXPECT_NE(error.find("url"), std::string::npos) << error;
}

TEST_F(WebImageLoadersTest, ScrollViewTakesClipAndIgnoresColours) {
    auto* view = dynamic_cast<ZelkScrollView*>(read("ZelkScrollView", R"(
      {"name": "withClip", "type": "check", "value": true},
      {"name": "color", "type": "color3", "value": [1, 2, 3]},
      {"name": "opacity", "type": "byte", "value": 9},
      {"name": "blendFunc", "type": "blendFunc", "value": [1, 771]},
      {"name": "contentSize", "type": "size", "value": [100, 50]})"));
    ASSERT_NE(view, nullptr) << error;
    EXPECT_TRUE(view->getWithClip());
    // The layout asked for 9, but the view reads the value and stays fully opaque.
    EXPECT_EQ(view->getOpacity(), 255);
    EXPECT_EQ(view->getContentSize(), engine::Size(100, 50));
}

TEST_F(WebImageLoadersTest, CircleSpriteTakesItsStepsAndSitsOnItsCorner) {
    auto* backdrop = dynamic_cast<ZelkCircleSprite*>(read("ZelkCircleSprite", R"(
      {"name": "displayFrame", "type": "spriteFrame", "value": "img/face.png"},
      {"name": "stepx", "type": "float", "value": -2.5},
      {"name": "stepy", "type": "float", "value": 1})"));
    ASSERT_NE(backdrop, nullptr) << error;
    EXPECT_FLOAT_EQ(backdrop->getStepX(), -2.5f);
    EXPECT_FLOAT_EQ(backdrop->getStepY(), 1.0f);
    // The layout sets no anchor, so the corner comes from the control itself, and the size comes
    // from the 40 x 20 picture.
    EXPECT_EQ(backdrop->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(backdrop->getContentSize(), engine::Size(40, 20));
}

TEST_F(WebImageLoadersTest, PreloaderQueuesPictureFilesUnderTheRootFolder) {
    auto* node = dynamic_cast<ZelkPreloadImage*>(read("ZelkPreloadImage", R"(
      {"name": "displayFrame", "type": "spriteFrame", "value": "img/face.png"},
      {"name": "second", "type": "spriteFrame", "value": {"file": "img/other.png"}},
      {"name": "again", "type": "spriteFrame", "value": "img/face.png"},
      {"name": "none", "type": "spriteFrame", "value": ""})"));
    ASSERT_NE(node, nullptr) << error;
    EXPECT_EQ(node->getTexture(), nullptr);
    // Paths are kept in the order first met, with the repeated face.png and the empty value left
    // out. The file other.png was never written, so queueing a path does not need the file to
    // exist.
    EXPECT_EQ(ZelkPreloadImage::s_preloadImages,
              (std::vector<std::string>{"res/img/face.png", "res/img/other.png"}));
    EXPECT_EQ(ZelkPreloadImage::getPreloadImageCount(), 2);
}

}  // namespace
