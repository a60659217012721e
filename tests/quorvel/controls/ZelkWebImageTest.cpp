// The web image's sources, pictures, fade, scaling and shader, against real
// files, the engine's loader thread and the loopback download server.
#include <gtest/gtest.h>

#include "WebImageFixture.h"
#include "engine/Director.h"
#include "engine/GLProgram.h"
#include "engine/ShaderCache.h"
#include "engine/TouchDispatcher.h"

namespace webimagetest {
namespace {

using QuorvelLib::ZelkWebImage;

using WebImageSources = WebImageFixture;

TEST_F(WebImageSources, BundlePictureShowsAtOnceWithoutFade) {
    RecordingWebImage* image = addImage();
    image->setBoundleFilePath("big.png");
    image->setUrl(server.urlFor("/never.png"));
    image->updateContent();

    EXPECT_EQ(shown(image), key("big.png"));
    EXPECT_EQ(image->getLocalFilePath(), "big.png");
    EXPECT_EQ(picture(image)->getOpacity(), 255);
    EXPECT_EQ(picture(image)->getNumberOfRunningActions(), 0u);
    // The first picture gives the image its size.
    EXPECT_EQ(image->getContentSize().width, 160);
    EXPECT_EQ(image->getContentSize().height, 120);
    frames.step(3);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebImageSources, MaskedContainerCountsAsBundlePicture) {
    resources.write(
        "masked.pngbin",
        testsupport::maskedPictureContainer(
            testsupport::encodePng(30, 20, 1, testsupport::solidPixels(30, 20, 1, 255, 0, 0)),
            testsupport::encodeJpeg(30, 20, testsupport::solidPixels(30, 20, 3, 1, 2, 3))));
    RecordingWebImage* image = addImage();
    image->setBoundleFilePath("masked.png");
    image->updateContent();

    ASSERT_NE(picture(image), nullptr);
    EXPECT_EQ(shown(image), key("masked.png"));
    EXPECT_EQ(image->getCurrentImage()->getContentSize().width, 30);
    EXPECT_EQ(image->getCurrentImage()->getContentSize().height, 20);
}

TEST_F(WebImageSources, WithoutSourceTheDefaultFrameShows) {
    RecordingWebImage* image = addImage();
    image->setBoundleFilePath("missing.png");
    image->updateContent();
    EXPECT_EQ(shown(image), key(defaultPath));

    auto* bare = ZelkWebImage::create();
    scene->addChild(bare);
    bare->updateContent();
    EXPECT_EQ(bare->getCurrentImage(), nullptr);
    EXPECT_TRUE(bare->getChildren().empty());
}

TEST_F(WebImageSources, LocalFileShowsDefaultThenPictureWithoutFade) {
    const std::string local = cacheDir + "local.png";
    testsupport::writeFile(local, png(160, 120));
    RecordingWebImage* image = addImage();
    image->setLocalFilePath(local);
    image->setUrl(server.urlFor("/never.png"));
    image->updateContent();
    EXPECT_EQ(shown(image), key(defaultPath));

    ASSERT_TRUE(waitUntil([&] { return shown(image) == key(local); }));
    EXPECT_EQ(picture(image)->getOpacity(), 255);
    EXPECT_EQ(picture(image)->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebImageSources, EightyByEightyOverPictureOfOneSixtyByOneTwenty) {
    RecordingWebImage* image = addImage();
    image->setWidth(80);
    image->setHeight(80);
    image->setBoundleFilePath("big.png");
    image->updateContent();
    EXPECT_FLOAT_EQ(image->getScaleX(), 0.5f);
    EXPECT_NEAR(image->getScaleY(), 0.667f, 0.001f);

    // One size alone leaves the scales as they are.
    auto* one = ZelkWebImage::create();
    scene->addChild(one);
    one->setWidth(80);
    one->setBoundleFilePath("big.png");
    one->updateContent();
    EXPECT_FLOAT_EQ(one->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(one->getScaleY(), 1.0f);
}

TEST_F(WebImageSources, GreyShaderSurvivesReload) {
    engine::GLProgram* grey = engine::GLProgram::create();
    ASSERT_TRUE(grey->initWithVertexShaderByteArray("void main(){}", "void main(){}"));
    engine::ShaderCache::getInstance()->addProgram(grey, "GRAY");
    grey = engine::ShaderCache::getInstance()->programForKey("GRAY");

    resources.write("other.png", png(20, 20));
    RecordingWebImage* image = addImage();
    image->setBoundleFilePath("big.png");
    image->updateContent();
    engine::Node* first = image->getCurrentImage();
    first->setShaderProgram(grey);

    image->setBoundleFilePath("other.png");
    image->updateContent();
    ASSERT_NE(image->getCurrentImage(), first);
    EXPECT_EQ(shown(image), key("other.png"));
    EXPECT_EQ(image->getCurrentImage()->getShaderProgram(), grey);
    // The old picture is gone from the image.
    EXPECT_EQ(image->getChildren().size(), 1u);
}

TEST_F(WebImageSources, ColourAndOpacityGoToThePicture) {
    RecordingWebImage* image = addImage();
    // No picture yet: nothing to set, the getters answer the neutral values.
    image->setColor(engine::Color3B(1, 2, 3));
    image->setOpacity(7);
    image->setOpacityModifyRGB(true);
    EXPECT_EQ(image->getOpacity(), 255);
    EXPECT_EQ(image->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_FALSE(image->isOpacityModifyRGB());

    image->setBoundleFilePath("big.png");
    image->updateContent();
    image->setColor(engine::Color3B(10, 20, 30));
    image->setOpacity(128);
    EXPECT_EQ(picture(image)->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(picture(image)->getOpacity(), 128);
    EXPECT_EQ(image->getOpacity(), 128);
    image->setOpacityModifyRGB(true);
    EXPECT_TRUE(picture(image)->isOpacityModifyRGB());
    EXPECT_TRUE(image->isOpacityModifyRGB());
}

TEST_F(WebImageSources, NeverTakesTouchesNorClips) {
    RecordingWebImage* image = addImage();
    image->setBoundleFilePath("big.png");
    image->updateContent();
    frames.step();
    EXPECT_FALSE(
        engine::Director::getInstance()->getTouchDispatcher()->isDelegateRegistered(image));
    EXPECT_EQ(image->getStencil(), nullptr);
}

}  // namespace
}  // namespace webimagetest
