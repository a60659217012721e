// A reused card looks again for a photo its player may not have, and a
// coach's avatar is set again at each show: after the first time, neither
// allocates, and a picture stored meanwhile still shows.
#include <string>

#include <gtest/gtest.h>

#include "core/state/GlobalData.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/Scene.h"
#include "quorvel/util/FileManager.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"
#include "support/ImageFixtures.h"

namespace {

using QuorvelLib::FileManager;
using QuorvelLib::ZelkWebImage;
using testsupport::AllocationCounter;

// At 49 characters the path is past the short-string buffer of the common standard libraries, so a
// std::string copy made during a counted call takes the heap and shows in the count. The
// 25-character name inside it is long enough for the same.
constexpr const char* kBundle = "res/images/profiles/a-player-with-a-long-name.png";

class WebPictureAllocationTest : public testsupport::EngineFixture {
protected:
    // The scene stack is static and outlives a test, so it is emptied on both sides: no scene of
    // another test is current here, and none of these stays for the next.
    void SetUp() override {
        EngineFixture::SetUp();
        QuorvelLib::Director::s_sceneStack.clear();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        QuorvelLib::Director::s_sceneStack.clear();
    }
    // The empty string stands for three cases alike: no current image, one that is not a Sprite,
    // or a sprite without a texture.
    static std::string shownKey(ZelkWebImage* image) {
        auto* sprite = dynamic_cast<engine::Sprite*>(image->getCurrentImage());
        return sprite != nullptr && sprite->getTexture() != nullptr ? sprite->getTexture()->getKey()
                                                                    : std::string();
    }
    // Written under the same relative path the images ask for, so a later lookup of kBundle can
    // find it.
    void storeBundlePicture() {
        resources.write(
            kBundle, testsupport::encodePng(2, 2, 4, testsupport::solidPixels(2, 2, 4, 9, 8, 7)));
    }
};

TEST_F(WebPictureAllocationTest, LookingAgainForAMissingPhotoAllocatesNothingAndALaterOneShows) {
    ASSERT_TRUE(AllocationCounter::installed());
    engine::Scene* scene = runScene();
    ZelkWebImage* image = ZelkWebImage::create();
    ASSERT_NE(image, nullptr);
    scene->addChild(image);
    image->setBoundleFilePath(kBundle);
    image->setLocalFilePath(FileManager::getPathInCache("datas/res/images/profiles") +
                            "a-player-with-a-long-name.png");
    // The first pass may allocate and is not counted; the passes with use 1 and 2 are summed. Each
    // count stops right after the call, which keeps the test's own work out of it.
    unsigned long allocations = 0;
    for (int use = 0; use < 3; ++use) {
        if (use > 0) AllocationCounter::start();
        image->updateContent();
        if (use > 0) allocations += AllocationCounter::stop();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(shownKey(image), "");

    storeBundlePicture();
    // Neither path is set again: the same image must find the file by itself, so a remembered miss
    // may not outlast the picture's arrival.
    image->updateContent();
    EXPECT_EQ(shownKey(image), engine::TextureCache::getInstance()->keyForPath(kBundle));
}

TEST_F(WebPictureAllocationTest, SettingAnAvatarAgainAllocatesNothingAndALaterPictureShows) {
    ASSERT_TRUE(AllocationCounter::installed());
    ferv::GlobalData data;
    QuorvelLib::Scene* screen = QuorvelLib::Scene::create();
    ZelkWebImage* image = ZelkWebImage::create();
    screen->addChild(image);
    // setAvatar finds its image by the registered name: an empty last argument leads to "avatar",
    // while "coach" leads to "coach:avatar" in the test below.
    screen->regeisterControl("avatar", image);
    QuorvelLib::Director::runWithScene(screen);
    frames.step();

    unsigned long allocations = 0;
    for (int use = 0; use < 3; ++use) {
        if (use > 0) AllocationCounter::start();
        data.setAvatar("a-player-with-a-long-name", screen, "");
        if (use > 0) allocations += AllocationCounter::stop();
    }
    EXPECT_EQ(allocations, 0u);
    // The bare name has become a path in the profiles folder with ".png" added.
    EXPECT_EQ(image->getBoundleFilePath(), kBundle);
    EXPECT_EQ(shownKey(image), "");

    storeBundlePicture();
    // The name is the one already set, so taking an unchanged name as nothing to do would leave
    // the image empty here.
    data.setAvatar("a-player-with-a-long-name", screen, "");
    EXPECT_EQ(shownKey(image), engine::TextureCache::getInstance()->keyForPath(kBundle));
}

// The battle prepares its coach's image before the rounds: the first avatar
// set then takes the kept room, and shows what it shows unprepared.
TEST_F(WebPictureAllocationTest, AnAvatarSetFirstInPreparedRoomAllocatesNothingAndShowsTheSame) {
    ASSERT_TRUE(AllocationCounter::installed());
    ferv::GlobalData data;
    QuorvelLib::Scene* screen = QuorvelLib::Scene::create();
    ZelkWebImage* prepared = ZelkWebImage::create();
    ZelkWebImage* plain = ZelkWebImage::create();
    screen->addChild(prepared);
    screen->addChild(plain);
    screen->regeisterControl("coach:avatar", prepared);
    screen->regeisterControl("avatar", plain);
    QuorvelLib::Director::runWithScene(screen);
    frames.step();
    // A path of 36 characters, shorter than kBundle, so its own length does not make room for the
    // next one. It also shows whether preparing changes what is set.
    prepared->setBoundleFilePath("res/images/profiles/shown-before.png");

    // The other image's first look for the picture is the lookup's own.
    data.setAvatar("a-player-with-a-long-name", screen, "");

    // Preparing may allocate, so it comes before the count starts, and it must leave both paths
    // reading as before.
    data.preparePictureRoom(screen, "coach");
    EXPECT_EQ(prepared->getBoundleFilePath(), "res/images/profiles/shown-before.png");
    EXPECT_EQ(prepared->getLocalFilePath(), "");
    // Here the very first set on this image is counted, with no uncounted pass before it.
    AllocationCounter::start();
    data.setAvatar("a-player-with-a-long-name", screen, "coach");
    EXPECT_EQ(AllocationCounter::stop(), 0u);
    EXPECT_EQ(prepared->getBoundleFilePath(), kBundle);
    // The unprepared image, given the same name, supplies the expected local path and URL.
    EXPECT_EQ(prepared->getLocalFilePath(), plain->getLocalFilePath());
    EXPECT_EQ(prepared->getUrl(), plain->getUrl());
    // A refused name still clears what the last one set.
    data.setAvatar("../a-player", screen, "coach");
    // Both paths end empty, holding neither the former player's picture nor one built from the
    // refused name.
    EXPECT_EQ(prepared->getBoundleFilePath(), "");
    EXPECT_EQ(prepared->getLocalFilePath(), "");
}

}  // namespace
