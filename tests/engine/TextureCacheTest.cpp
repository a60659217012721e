/*
 * Checks how the texture cache loads pictures, at once or in the background, and which key and
 * lifetime their textures get. The fixture lays picture files in a temporary folder and points
 * FileUtils at it; Director, FileUtils and TextureCache are shared instances, so their state has
 * to be cleared between tests. The background tests follow one path: addImageAsync queues a
 * request, waitForAsyncIdle waits for the decoding, and the next Director::mainLoop stores the
 * texture and runs the callback. Later tests cover masked pictures in bin files and how names are
 * looked up again after files change.
 */
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"

using namespace engine;
using testsupport::encodeJpeg;
using testsupport::encodePng;
using testsupport::solidPixels;

namespace {

// An upper bound for background decoding; the ASSERT_TRUE around the waits in the tests turns
// running out of it into a failure.
constexpr auto kWait = std::chrono::seconds(10);

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        fu = FileUtils::getInstance();
        fu->reset();
        fu->setDefaultResourceRootPath(root.path());
        cache = TextureCache::getInstance();
        root.write("pics/a.png", encodePng(4, 2, 4, solidPixels(4, 2, 4, 1, 2, 3, 200)));
        root.write("pics/b.jpg", encodeJpeg(8, 8, solidPixels(8, 8, 3, 90, 90, 90)));
        // Eight bytes of PNG signature and seven of junk: the file is found and starts like a PNG,
        // so the failure has to come from decoding.
        root.write("pics/broken.png", std::string("\x89PNG\r\n\x1a\nrubbish", 15));
        fu->setSearchPaths({"pics"});
    }
    void TearDown() override {
        // Comes first, so that no decoding is still under way when the shared state is reset and
        // the temporary folder goes.
        cache->waitForAsyncIdle(kWait);
        Director::getInstance()->reset();
        fu->reset();
    }

    testsupport::TempDir root;
    FileUtils* fu = nullptr;
    TextureCache* cache = nullptr;
};

// Uses no fixture, so its reset can't be what put the cache in place; the next test checks the
// same after a reset.
TEST(TextureCacheInstallTest, TheDirectorHasTheCacheFromTheStart) {
    ASSERT_NE(Director::getInstance()->getTextureCache(), nullptr);
    EXPECT_EQ(Director::getInstance()->getTextureCache(), TextureCache::getInstance());
}

TEST_F(TextureCacheTest, IsTheDirectorsCache) {
    EXPECT_EQ(Director::getInstance()->getTextureCache(), cache);
}

TEST_F(TextureCacheTest, SyncAddCachesUnderTheFullPath) {
    Texture2D* t = cache->addImage("a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 4);
    EXPECT_EQ(t->getPixelsHigh(), 2);
    EXPECT_EQ(t->getPixelFormat(), Texture2D::PixelFormat::RGBA8888);
    EXPECT_TRUE(t->hasPremultipliedAlpha());
    EXPECT_EQ(t->getKey(), root.path() + "pics/a.png");
    // The short name and the full path lead to one entry, so the same pointer comes back and two
    // pictures leave a count of 2.
    EXPECT_EQ(cache->addImage("a.png"), t);
    EXPECT_EQ(cache->addImage(root.path() + "pics/a.png"), t);
    EXPECT_EQ(cache->textureForKey("a.png"), t);
    EXPECT_EQ(cache->textureForKey(root.path() + "pics/a.png"), t);

    Texture2D* j = cache->addImage("b.jpg");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->getPixelFormat(), Texture2D::PixelFormat::RGB888);
    EXPECT_EQ(j->getDefaultBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(cache->getTextureCount(), 2u);
}

TEST_F(TextureCacheTest, SyncAddAnswersNullOnFailure) {
    for (const char* name : {"missing.png", "broken.png", ""}) {
        EXPECT_EQ(cache->addImage(name), nullptr) << name;
        // A failure leaves no entry behind, not even an empty one under the name.
        EXPECT_EQ(cache->textureForKey(name), nullptr) << name;
    }
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, ContentSizeFollowsTheContentScale) {
    Director::getInstance()->setContentScaleFactor(2.f);
    Texture2D* t = cache->addImage("b.jpg");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getContentSize(), Size(4, 4));
    EXPECT_EQ(t->getContentSizeInPixels(), Size(8, 8));
}

TEST_F(TextureCacheTest, RemoveByKeyTextureAndUnused) {
    Texture2D* a = cache->addImage("a.png");
    Texture2D* b = cache->addImage("b.jpg");
    ASSERT_TRUE(a && b);
    b->retain();  // someone still shows b
    // The cache alone holds a, so it goes here and its pointer must not be used from now on; b has
    // the test's own reference and stays.
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->textureForKey("a.png"), nullptr);
    EXPECT_EQ(cache->textureForKey("b.jpg"), b);
    cache->removeTexture(b);
    EXPECT_EQ(cache->textureForKey("b.jpg"), nullptr);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    b->release();
    ASSERT_NE(cache->addImage("a.png"), nullptr);
    cache->removeTextureForKey("a.png");
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, UIImageCachedUnderItsKey) {
    Image img;
    auto px = solidPixels(2, 2, 4, 9, 9, 9, 9);
    ASSERT_TRUE(img.initWithRawData(px.data(), px.size(), 2, 2, 4));
    Texture2D* t = cache->addUIImage(img, "generated_txt_guid_1");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(cache->textureForKey("generated_txt_guid_1"), t);
    EXPECT_EQ(cache->addUIImage(img, "generated_txt_guid_1"), t);
    // The bytes are kept as they came: premultiplying by an alpha of 9 would turn each colour
    // value of 9 into 0.
    EXPECT_EQ(t->getData(), px);
}

TEST_F(TextureCacheTest, AsyncLoadCompletesOnTheMainThreadAtTheNextFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<Texture2D*> delivered;
    std::vector<std::thread::id> threads;
    cache->addImageAsync("a.png", [&](Texture2D* t) {
        delivered.push_back(t);
        threads.push_back(std::this_thread::get_id());
    });
    ASSERT_TRUE(cache->waitForAsyncIdle(kWait));
    // Decoded, but nothing is handed over before the frame runs.
    EXPECT_TRUE(delivered.empty());
    // Decoding doesn't fill the cache either: texture and callback both come with the frame.
    EXPECT_EQ(cache->textureForKey("a.png"), nullptr);

    Director::getInstance()->mainLoop(1.f / 60.f);
    ASSERT_EQ(delivered.size(), 1u);
    ASSERT_NE(delivered[0], nullptr);
    EXPECT_EQ(threads[0], mainThread);
    EXPECT_EQ(cache->textureForKey("a.png"), delivered[0]);

    Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(TextureCacheTest, AsyncFailureDeliversNull) {
    std::vector<Texture2D*> delivered;
    cache->addImageAsync("missing.png", [&](Texture2D* t) { delivered.push_back(t); });
    cache->addImageAsync("broken.png", [&](Texture2D* t) { delivered.push_back(t); });
    ASSERT_TRUE(cache->waitForAsyncIdle(kWait));
    Director::getInstance()->mainLoop(1.f / 60.f);
    // Failures still call back, once each, so a caller that counts its completions isn't left
    // waiting.
    EXPECT_EQ(delivered, (std::vector<Texture2D*>{nullptr, nullptr}));
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, AsyncOfACachedPictureStillWaitsForTheFrame) {
    Texture2D* t = cache->addImage("a.png");
    std::vector<Texture2D*> delivered;
    cache->addImageAsync("a.png", [&](Texture2D* x) { delivered.push_back(x); });
    cache->addImageAsync("a.png", [&](Texture2D* x) { delivered.push_back(x); });
    ASSERT_TRUE(cache->waitForAsyncIdle(kWait));
    // Even a texture at hand isn't delivered from inside addImageAsync, so a caller can finish its
    // own setup before the callback runs.
    EXPECT_TRUE(delivered.empty());
    Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_EQ(delivered, (std::vector<Texture2D*>{t, t}));
}

TEST_F(TextureCacheTest, AsyncCompletionsKeepTheRequestOrder) {
    auto mask = encodePng(2, 2, 1, std::vector<unsigned char>{9, 9, 9, 9});
    auto colour = encodeJpeg(2, 2, solidPixels(2, 2, 3, 1, 2, 3));
    root.write("pics/m.jpgbin", testsupport::maskedPictureContainer(mask, colour));
    std::vector<std::string> order;
    // name is captured by value because it changes with each turn of the loop, while order must be
    // a reference to collect. The requests need different amounts of work, so delivering each as
    // soon as it was ready could mix up their order.
    for (const char* name : {"b.jpg", "missing.png", "m.jpg", "a.png"})
        cache->addImageAsync(name, [&order, name](Texture2D* t) {
            order.push_back(std::string(name) + (t ? "" : "!"));
        });
    ASSERT_TRUE(cache->waitForAsyncIdle(kWait));
    Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_EQ(order, (std::vector<std::string>{"b.jpg", "missing.png!", "m.jpg", "a.png"}));
    ASSERT_NE(cache->textureForKey("m.jpg"), nullptr);
    // Byte 3 is the alpha of the first pixel, taken from the mask and not from the JPEG.
    EXPECT_EQ(cache->textureForKey("m.jpg")->getData()[3], 9);
}

TEST_F(TextureCacheTest, AsyncTargetIsHeldUntilTheCompletion) {
    Node* target = Node::create();
    target->retain();
    Director::getInstance()->mainLoop(1.f / 60.f);  // drain the create reference
    // The reference from create is dropped at the frame, so the retain above is what remains and
    // the counts below start from 1.
    ASSERT_EQ(target->getReferenceCount(), 1u);
    bool called = false;
    cache->addImageAsync(
        "a.png", [&](Texture2D*) { called = true; }, target);
    // The request holds the target while it waits, so the callback can use it even if everyone
    // else has let go.
    EXPECT_EQ(target->getReferenceCount(), 2u);
    ASSERT_TRUE(cache->waitForAsyncIdle(kWait));
    Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_TRUE(called);
    EXPECT_EQ(target->getReferenceCount(), 1u);
    target->release();
}

TEST_F(TextureCacheTest, ResetDropsPendingCompletions) {
    Node* target = Node::create();
    target->retain();
    bool called = false;
    cache->addImageAsync(
        "a.png", [&](Texture2D*) { called = true; }, target);
    ASSERT_TRUE(cache->waitForAsyncIdle(kWait));
    // The decoded picture is waiting for a frame at this point. The reset has to throw it away and
    // also give up the request's hold, or the target's count would stay above 1.
    Director::getInstance()->reset();
    Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_FALSE(called);
    EXPECT_EQ(cache->textureForKey("a.png"), nullptr);
    EXPECT_EQ(target->getReferenceCount(), 1u);
    target->release();
}

// The mask container: the plain picture name need not exist.
TEST_F(TextureCacheTest, MaskedPictureContainerIsCachedUnderThePlainPath) {
    auto mask = encodePng(2, 2, 1, std::vector<unsigned char>{0, 85, 170, 255});
    auto colour = encodeJpeg(2, 2, solidPixels(2, 2, 3, 200, 10, 10));
    root.write("pics/face.jpgbin", testsupport::maskedPictureContainer(mask, colour));
    Texture2D* t = cache->addImage("face.jpg");
    ASSERT_NE(t, nullptr);
    // The key leaves out the bin ending of the file that was read.
    EXPECT_EQ(t->getKey(), root.path() + "pics/face.jpg");
    EXPECT_EQ(t->getPixelFormat(), Texture2D::PixelFormat::RGBA8888);
    EXPECT_TRUE(t->hasPremultipliedAlpha());
    // With four bytes a pixel the alphas lie at 3, 7, 11 and 15 and repeat the mask in its order.
    const auto& d = t->getData();
    ASSERT_EQ(d.size(), 16u);
    EXPECT_EQ(d[3], 0);
    EXPECT_EQ(d[7], 85);
    EXPECT_EQ(d[11], 170);
    EXPECT_EQ(d[15], 255);
    EXPECT_EQ(cache->textureForKey("face.jpg"), t);
}

// A picture shipped only in its "bin" form keeps its key while it stays;
// once gone, or once a plain picture is announced in front, the key follows.
TEST_F(TextureCacheTest, ABinOnlyPicturesKeyFollowsItsFiles) {
    auto mask = encodePng(2, 2, 1, std::vector<unsigned char>{0, 85, 170, 255});
    auto colour = encodeJpeg(2, 2, solidPixels(2, 2, 3, 200, 10, 10));
    root.write("pics/face.jpgbin", testsupport::maskedPictureContainer(mask, colour));
    root.write("update/.keep", "");
    fu->setSearchPaths({"update", "pics"});
    EXPECT_EQ(cache->keyForPath("face.jpg"), root.path() + "pics/face.jpg");
    EXPECT_EQ(cache->keyForPath("face.jpg"), root.path() + "pics/face.jpg");
    root.write("update/face.jpg", encodeJpeg(2, 2, solidPixels(2, 2, 3, 1, 2, 3)));
    fu->filesChanged();
    EXPECT_EQ(cache->keyForPath("face.jpg"), root.path() + "update/face.jpg");
    std::filesystem::remove(root.path() + "update/face.jpg");
    std::filesystem::remove(root.path() + "pics/face.jpgbin");
    fu->filesChanged();
    // Found nowhere, so the name comes back as it was given.
    EXPECT_EQ(cache->keyForPath("face.jpg"), "face.jpg");
    root.write("pics/face.jpgbin", testsupport::maskedPictureContainer(mask, colour));
    // No filesChanged was called: a name that wasn't found is looked for again. The removal below
    // goes unannounced as well, so a key that rests on a bin file has to be checked against the
    // disk when it is asked for.
    EXPECT_EQ(cache->keyForPath("face.jpg"), root.path() + "pics/face.jpg");
    std::filesystem::remove(root.path() + "pics/face.jpgbin");
    EXPECT_EQ(cache->keyForPath("face.jpg"), "face.jpg");
}

// A loaded picture needs no file: its name answers its texture until a
// change is announced or the texture leaves the cache; then the name is
// resolved again and a gone file is seen.
TEST_F(TextureCacheTest, ALoadedNameAnswersItsTextureUntilItsFilesOrTheTextureChange) {
    struct Case {
        const char* change;
        // The texture is passed in for the one change that needs it. Setting the same search paths
        // again still counts as a change.
        std::function<void(Texture2D*)> apply;
    } cases[] = {
        {"a change announced", [&](Texture2D*) { fu->filesChanged(); }},
        {"the search paths set", [&](Texture2D*) { fu->setSearchPaths({"pics"}); }},
        {"the texture removed", [&](Texture2D* t) { cache->removeTexture(t); }},
        {"its key removed", [&](Texture2D*) { cache->removeTextureForKey("a.png"); }},
        {"every texture removed", [&](Texture2D*) { cache->removeAllTextures(); }},
        {"unused textures removed", [&](Texture2D*) { cache->removeUnusedTextures(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const std::string file =
            root.write("pics/a.png", encodePng(2, 2, 4, solidPixels(2, 2, 4, 1, 2, 3, 200)));
        // The case before deleted this file; announcing its return lets each case start from the
        // same state.
        fu->filesChanged();
        Texture2D* loaded = cache->addImage("a.png");
        ASSERT_NE(loaded, nullptr);
        std::filesystem::remove(file);
        EXPECT_EQ(cache->addImage("a.png"), loaded);
        EXPECT_EQ(cache->textureForKey("a.png"), loaded);
        // loaded may be destroyed by this call, so it isn't used again.
        c.apply(loaded);
        EXPECT_EQ(cache->addImage("a.png"), nullptr);
        EXPECT_FALSE(fu->isFileExist("a.png"));
        // Clears what the case may have left, so the next one can't be answered from it.
        cache->removeAllTextures();
    }
    // A name that found nothing is looked for again at its next use.
    EXPECT_EQ(cache->addImage("late.png"), nullptr);
    root.write("pics/late.png", encodePng(2, 2, 4, solidPixels(2, 2, 4, 5, 6, 7, 255)));
    EXPECT_NE(cache->addImage("late.png"), nullptr);
}

TEST_F(TextureCacheTest, BrokenMaskContainersMakeNoTexture) {
    auto mask = encodePng(2, 2, 1, std::vector<unsigned char>{0, 85, 170, 255});
    // A 3 x 3 mask doesn't cover a 2 x 2 picture pixel for pixel, so that container must be
    // refused though each of its two pictures decodes.
    auto bigMask = encodePng(3, 3, 1, std::vector<unsigned char>(9, 7));
    auto colour = encodeJpeg(2, 2, solidPixels(2, 2, 3, 200, 10, 10));
    auto good = testsupport::maskedPictureContainer(mask, colour);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"short.jpg", {1, 0, 0}},
        {"cut.jpg", std::vector<unsigned char>(good.begin(), good.end() - 10)},
        {"lengths.jpg",
         [&] {
             auto b = good;
             b[3] = 0x7F;
             return b;
         }()},
        {"badmask.jpg", testsupport::maskedPictureContainer({1, 2, 3, 4}, colour)},
        {"badcolour.jpg", testsupport::maskedPictureContainer(mask, {0xFF, 0xD8, 0xFF, 0})},
        {"mismatch.jpg", testsupport::maskedPictureContainer(bigMask, colour)},
    };
    for (const Case& c : cases) {
        // Written under the bin name but asked for by the plain one, which has no file of its own,
        // so the container is what gets read.
        root.write(std::string("pics/") + c.name + "bin", c.bytes);
        EXPECT_EQ(cache->addImage(c.name), nullptr) << c.name;
    }
    // No mask at all: the colour picture alone.
    root.write("pics/nomask.jpgbin", testsupport::maskedPictureContainer({}, colour));
    Texture2D* t = cache->addImage("nomask.jpg");
    ASSERT_NE(t, nullptr);
    // No mask means no alpha channel, so the texture stays at three bytes a pixel.
    EXPECT_EQ(t->getPixelFormat(), Texture2D::PixelFormat::RGB888);
}

}  // namespace
