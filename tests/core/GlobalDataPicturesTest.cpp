// The sources of avatar, profile and emblem pictures, for web images found
// by name and for list rows.
#include <string>

#include <gtest/gtest.h>

#include "core/state/GlobalData.h"
#include "core/state/Server.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/Scene.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/Variant.h"
#include "support/EngineFixture.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"
#include "tools/testserver/DownloadServer.h"

namespace {

using ferv::GlobalData;
using QuorvelLib::FileManager;
using QuorvelLib::ZelkWebImage;

// The scheme and port are part of the value and there is no slash at its end, because the expected
// addresses are built by appending "/ferv/..." straight to it.
constexpr const char* kHost = "http://game3.example:8080";

// Each test gets its own GlobalData, but the server host and the scene stack are shared by the
// whole process, so they are set before a test and put back after it. The screens' controls take
// their sources from `data`, whose addresses follow the shared host at the time of the call.
class GlobalDataPicturesTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        QuorvelLib::Director::s_sceneStack.clear();
        ferv::Server::sharedServer()->setHostIp(kHost);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        QuorvelLib::Director::s_sceneStack.clear();
        // Back to the state before a game server is chosen, so that no later test in the process
        // inherits this host.
        ferv::Server::sharedServer()->setHostIp(ferv::Server::kNotInited);
    }
    // Asked anew on each call rather than kept in a constant, so the expected path moves along
    // when a test changes the writable folder. Callers append the file name without adding a
    // separator.
    std::string profileCache() const {
        return FileManager::getPathInCache("datas/res/images/profiles");
    }
    std::string emblemCache() const { return FileManager::getPathInCache("emblem"); }
    // A running screen holding web images under the given names.
    QuorvelLib::Scene* screenWith(std::initializer_list<const char*> names) {
        QuorvelLib::Scene* screen = QuorvelLib::Scene::create();
        for (const char* name : names) {
            ZelkWebImage* image = ZelkWebImage::create();
            screen->addChild(image);
            // Being a child is not enough: the lookups go by the registered name. It is taken
            // verbatim, so "ladderAvatar:avatar" is one name, colon included.
            screen->regeisterControl(name, image);
        }
        QuorvelLib::Director::runWithScene(screen);
        frames.step();
        return screen;
    }
    static ZelkWebImage* image(QuorvelLib::Scene* screen, const char* name) {
        // Callers use the result unchecked, so the name must be one of those passed to screenWith.
        return screen->getControlByName<ZelkWebImage>(name);
    }
    static std::string rowText(const QuorvelLib::ZelkItemData& row, const std::string& key) {
        QuorvelLib::VariantPtr value = row.getValue(key.c_str());
        return value ? value->getStringValue() : std::string("<none>");
    }

    GlobalData data;
};

TEST_F(GlobalDataPicturesTest, AnAvatarNameWithoutPngGetsIt) {
    struct Case {
        const char* name;
        const char* file;  // "" when refused
    };
    // No name is no picture: ".png" alone is never asked for.
    const Case cases[] = {
        {"a", "a.png"},         {"a.png", "a.png"},        {"a.png.jpg", "a.png.jpg"},
        {"b.jpg", "b.jpg.png"}, {"../../save/config", ""}, {"", ""},
    };
    // The suffix is added unless ".png" already occurs somewhere in the name: "a.png.jpg" stays as
    // it is, while "b.jpg" becomes "b.jpg.png". A refused name must give a wholly empty string,
    // not the bare folder or host.
    for (const Case& c : cases) {
        const std::string file = c.file;
        EXPECT_EQ(data.getProfileLocalUrl(c.name), file.empty() ? "" : profileCache() + file)
            << c.name;
        EXPECT_EQ(data.getProfileUrl(c.name),
                  file.empty() ? "" : std::string(kHost) + "/ferv/playerProfile/" + file)
            << c.name;
    }
}

// The cache folder of the sources follows a writable folder set anew.
TEST_F(GlobalDataPicturesTest, TheCachedPictureFollowsTheWritableFolder) {
    const std::string before = data.getProfileLocalUrl("p7");
    testsupport::TempDir other;
    // The same GlobalData has already answered once, so a folder remembered from that first call
    // would show up as an unchanged path.
    engine::FileUtils::getInstance()->setWritablePath(other.path());
    const std::string after = data.getProfileLocalUrl("p7");
    EXPECT_NE(after, before);
    EXPECT_EQ(after, profileCache() + "p7.png");
    // The check above uses the same cache lookup as its expectation; this one ties the path to the
    // new folder itself.
    EXPECT_EQ(after.compare(0, other.path().size(), other.path()), 0) << after;
}

TEST_F(GlobalDataPicturesTest, TheControlIsNamedByThePrefixOnlyWhenThereIsOne) {
    // A cached picture, so nothing is downloaded.
    testsupport::writeFile(
        profileCache() + "p7.png",
        testsupport::encodePng(2, 2, 4, testsupport::solidPixels(2, 2, 4, 9, 9, 9)));
    // ":avatar" is the name that joining an empty prefix with the colon would give. It is here to
    // show that an empty prefix selects plain "avatar" instead.
    QuorvelLib::Scene* screen = screenWith({"avatar", "ladderAvatar:avatar", ":avatar"});

    data.setAvatar("p7", screen, "");
    ZelkWebImage* plain = image(screen, "avatar");
    EXPECT_EQ(plain->getUrl(), std::string(kHost) + "/ferv/playerProfile/p7.png");
    EXPECT_EQ(plain->getBoundleFilePath(), "res/images/profiles/p7.png");
    EXPECT_EQ(plain->getLocalFilePath(), profileCache() + "p7.png");
    EXPECT_EQ(image(screen, "ladderAvatar:avatar")->getUrl(), "");
    EXPECT_EQ(image(screen, ":avatar")->getUrl(), "");

    // This name already has its suffix, so the file must be the same p7.png and not "p7.png.png".
    data.setAvatar("p7.png", screen, "ladderAvatar");
    EXPECT_EQ(image(screen, "ladderAvatar:avatar")->getLocalFilePath(), profileCache() + "p7.png");
    EXPECT_EQ(image(screen, ":avatar")->getUrl(), "");

    // A refused name clears the control instead of leaving the last picture.
    data.setAvatar("../p7", screen, nullptr);
    // `plain` held p7's three sources until now; finding them empty also shows that a null prefix
    // selects the same control as an empty one.
    EXPECT_EQ(plain->getUrl(), "");
    EXPECT_EQ(plain->getLocalFilePath(), "");
    EXPECT_EQ(plain->getBoundleFilePath(), "");

    // No such control, or no container: nothing happens.
    data.setAvatar("p7", screen, "cup");
    // The screen registered no "emblem" control. These calls have no expectations after them; the
    // test passes if they simply return.
    data.setEmblem("3", screen, "");
    data.setAvatar("p7", nullptr, "");
}

TEST_F(GlobalDataPicturesTest, RowKeysCarryThePrefixAndTheEmblemHasItsThreeSources) {
    QuorvelLib::ZelkItemData row;
    data.setAvatarData("p7", &row, "");
    EXPECT_EQ(rowText(row, "avatar.Url"), std::string(kHost) + "/ferv/playerProfile/p7.png");
    EXPECT_EQ(rowText(row, "avatar.BoundleFilePath"), "res/images/profiles/p7.png");
    EXPECT_EQ(rowText(row, "avatar.LocalFilePath"), profileCache() + "p7.png");

    data.setAvatarData("p8.png", &row, "ladderAvatar");
    EXPECT_EQ(rowText(row, "ladderAvatar:avatar.LocalFilePath"), profileCache() + "p8.png");
    // The prefixed write left the unprefixed keys alone, so one row can carry several pictures
    // side by side.
    EXPECT_EQ(rowText(row, "avatar.LocalFilePath"), profileCache() + "p7.png");

    data.setEmblemData("12", &row, "");
    EXPECT_EQ(rowText(row, "emblem.BoundleFilePath"), "res/images/emblems/12.png");
    EXPECT_EQ(rowText(row, "emblem.LocalFilePath"), emblemCache() + "12.png");
    EXPECT_EQ(rowText(row, "emblem.Url"), std::string(kHost) + "/ferv/emblem/12.png");

    data.setEmblemData("12", &row, "guild");
    EXPECT_EQ(rowText(row, "guild:emblem.Url"), std::string(kHost) + "/ferv/emblem/12.png");
    data.setEmblemData("1/../../x", &row, "bad");
    EXPECT_EQ(rowText(row, "bad:emblem.Url"), "");
    EXPECT_EQ(rowText(row, "bad:emblem.LocalFilePath"), "");

    // Before a game server is chosen there is no address, the files stay.
    ferv::Server::sharedServer()->setHostIp(ferv::Server::kNotInited);
    data.setEmblemData("12", &row, "early");
    EXPECT_EQ(rowText(row, "early:emblem.Url"), "");
    EXPECT_EQ(rowText(row, "early:emblem.BoundleFilePath"), "res/images/emblems/12.png");
}

TEST_F(GlobalDataPicturesTest, AnEmptyNameShowsTheDefaultPictureAndIsNeverFetched) {
    testserver::DownloadServer server;
    // Must come before the first picture is set, so that the downloads go to this server and are
    // recorded for the check at the end.
    ferv::Server::sharedServer()->setHostIp(server.baseUrl());
    const std::string defaultPath = resources.write(
        "default.png", testsupport::encodePng(4, 4, 4, testsupport::solidPixels(4, 4, 4, 1, 2, 3)));
    QuorvelLib::Scene* screen = screenWith({"avatar", "emblem"});
    // Held by the images from here on.
    engine::SpriteFrame* frame = engine::SpriteFrame::create(defaultPath, engine::Rect(0, 0, 4, 4));
    for (const char* name : {"avatar", "emblem"}) image(screen, name)->setDefaultSpriteFrame(frame);

    // A picture the user had, then a user without one.
    data.setAvatar("p7", screen, "");
    data.setEmblem("3", screen, "");
    // No frame runs between the named pictures and the empty names, so the first downloads may
    // still be under way. Their late replies must not replace the default picture.
    data.setAvatar("", screen, "");
    data.setEmblem("", screen, "");
    QuorvelLib::ZelkItemData row;
    data.setAvatarData("", &row, "");
    data.setEmblemData("", &row, "");
    // The images are examined only once no request is pending; earlier, a late reply could still
    // change what is shown.
    ASSERT_TRUE(frames.waitForWithThreads(
        [&] { return QuorvelLib::HttpManager::sharedHttpManager()->getResponceCount() == 0; }, 2000,
        3));
    for (const char* name : {"avatar", "emblem"}) {
        SCOPED_TRACE(name);
        ZelkWebImage* shown = image(screen, name);
        EXPECT_EQ(shown->getUrl(), "");
        EXPECT_EQ(shown->getLocalFilePath(), "");
        auto* sprite = dynamic_cast<engine::Sprite*>(shown->getCurrentImage());
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->getTexture(), nullptr);
        // The texture's key names the file it was loaded from, so this proves that the default
        // picture is shown without comparing pixels.
        EXPECT_EQ(sprite->getTexture()->getKey(),
                  engine::TextureCache::getInstance()->keyForPath(defaultPath));
    }
    EXPECT_EQ(rowText(row, "avatar.Url"), "");
    EXPECT_EQ(rowText(row, "emblem.Url"), "");
    // Only the two named pictures were asked for, never ".png" alone.
    for (const testserver::RecordedDownload& d : server.requests())
        EXPECT_TRUE(d.path == "/ferv/playerProfile/p7.png" || d.path == "/ferv/emblem/3.png")
            << d.path;
}

TEST_F(GlobalDataPicturesTest, AvatarNamesComeFromTheCatalogueOfTheGlobalValues) {
    ferv::Avatar avatar;
    avatar.__set_Id(4);
    avatar.__set_Name("star4.png");
    // The catalogue is keyed by the id, and the stored name comes back unchanged, suffix included.
    // An id without an entry, such as 5, gives an empty name, which the setters treat as no
    // picture.
    data.getGlobalVals().AvatarSystemDef.Avatars[4] = avatar;
    EXPECT_EQ(data.getAvatarNameById(4), "star4.png");
    EXPECT_EQ(data.getAvatarNameById(5), "");
}

}  // namespace
