/*
 * Checks how a JSON file of screen sizes becomes the metrics a game starts with, where data files
 * are looked up and how shaders get their attribute slots. A test writes the JSON, calls
 * initResourcePaths with a window size, then reads the outcome from the static floats of
 * QuorvelLib::Director and from the engine's own Director, which is spelled out in full because
 * the short name means the other one. Those statics outlive a test, so the fixture zeroes them
 * before and after it.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLProgram.h"
#include "engine/ShaderCache.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/ScreenSetup.h"
#include "quorvel/util/FileManager.h"
#include "support/EngineFixture.h"

namespace {

using QuorvelLib::Director;
using QuorvelLib::ScreenSetup;

class ScreenSetupTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        testsupport::EngineFixture::SetUp();
        clearMetrics();
    }
    void TearDown() override {
        clearMetrics();
        testsupport::EngineFixture::TearDown();
    }
    // Goes through pointers so that the loop writes the statics themselves. Zero also serves as
    // the mark for not set: the failure cases read a device width of 0 as proof that nothing was
    // stored.
    static void clearMetrics() {
        for (float* f :
             {&Director::s_designWidth, &Director::s_designHeight, &Director::s_ccbFullWidth,
              &Director::s_ccbFullHeight, &Director::s_deviceWidth, &Director::s_deviceHeight,
              &Director::s_ccbStanderdWidth, &Director::s_ccbStanderdHeight, &Director::s_winWidth,
              &Director::s_winHeight, &Director::s_winFrameWidth, &Director::s_winFrameHeight})
            *f = 0.f;
    }
    void paths(const std::string& json) { resources.write(ScreenSetup::kResourcePathsFile, json); }
};

TEST_F(ScreenSetupTest, TheWorkedExampleGivesALandscapeDesignAndDeviceSize) {
    // No member is named 720x1280, so default applies. Its portrait 640 x 960 comes out with the
    // sides swapped, as 960 x 640.
    paths(
        R"({"default": {"width": 640, "height": 960, "framewidth": 640, "frameheight": 960, "scale": 1}})");
    std::string error;
    ASSERT_TRUE(ScreenSetup::initResourcePaths(720, 1280, true, &error)) << error;
    EXPECT_EQ(Director::s_designWidth, 960.f);
    EXPECT_EQ(Director::s_designHeight, 640.f);
    EXPECT_EQ(Director::s_deviceWidth, 960.f);
    EXPECT_EQ(Director::s_deviceHeight, 640.f);
    EXPECT_EQ(Director::s_ccbFullWidth, 960.f);
    EXPECT_EQ(Director::s_ccbStanderdHeight, 640.f);
    // The window (1280 x 720 once its sides trade places) at the frame height.
    EXPECT_FLOAT_EQ(Director::s_winWidth, 640.f * 1280.f / 720.f);
    EXPECT_EQ(Director::s_winHeight, 640.f);
    // The frame width is a whole number: 640 * 1280 = 819200, and 819200 / 720 cuts to 1137, while
    // s_winWidth above keeps 1137.78. Multiplying first matters, as 1280 / 720 alone would cut to
    // 1.
    EXPECT_EQ(Director::s_winFrameWidth, static_cast<float>((640 * 1280) / 720));
    EXPECT_EQ(Director::s_winFrameHeight, 640.f);
    EXPECT_EQ(engine::Director::getInstance()->getWinSize(), engine::Size(960, 640));
    EXPECT_EQ(engine::Director::getInstance()->getContentScaleFactor(), 1.f);
}

TEST_F(ScreenSetupTest, AWindowTakesItsOwnMemberElseDefault) {
    paths(
        R"({"default": {"width": 640, "height": 960, "framewidth": 640, "frameheight": 960, "scale": 1},
            "1280x720": {"width": 720, "height": 1280, "framewidth": 640, "frameheight": 960, "scale": 2}})");
    // The member name is the window's width, an x and its height. The call goes through Director
    // here and through ScreenSetup below, with the results in the same statics.
    ASSERT_TRUE(Director::initResourcePaths(1280, 720, true));
    EXPECT_EQ(Director::s_designWidth, 1280.f);
    EXPECT_EQ(Director::s_designHeight, 720.f);
    // The factor is the inverse of the file's scale: 1 / 2 = 0.5.
    EXPECT_EQ(engine::Director::getInstance()->getContentScaleFactor(), 0.5f);
    // 1024x768 has no member, so this falls back to default and must replace the values left by
    // the call before.
    ASSERT_TRUE(ScreenSetup::initResourcePaths(1024, 768, true));
    EXPECT_EQ(Director::s_designWidth, 960.f);
    EXPECT_EQ(engine::Director::getInstance()->getContentScaleFactor(), 1.f);
}

TEST_F(ScreenSetupTest, SearchPathsAreCacheThenLibraryThenPackaged) {
    paths(
        R"({"default": {"width": 640, "height": 960, "framewidth": 640, "frameheight": 960, "scale": 1}})");
    ASSERT_TRUE(ScreenSetup::initResourcePaths(1280, 720, true));
    std::vector<std::string> search = engine::FileUtils::getInstance()->getSearchPaths();
    ASSERT_EQ(search.size(), 3u);
    EXPECT_EQ(search[0], QuorvelLib::FileManager::getPathInCache("datas"));
    EXPECT_EQ(search[1], QuorvelLib::FileManager::getPathInLibrary("datas"));
    // The packaged folder comes last, because the first path that holds a file wins.
    EXPECT_EQ(search[2], "datas/");
    // A file unpacked into the cache overrides the packaged one.
    resources.write("datas/res/a.txt", "packaged");
    resources.write("writable/Library/Cache/datas/res/a.txt", "downloaded");
    // The name carries no datas/ prefix; the search paths supply it, so both copies match and the
    // cache is tried first.
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile("res/a.txt"), "downloaded");
}

TEST_F(ScreenSetupTest, BrokenOrIncompleteFilesStopTheStartUpWithAClearError) {
    struct Case {
        const char* label;
        const char* text;  // null: no file
        const char* mention;
    } cases[] = {
        {"missing file", nullptr, "ResourcePaths.json: cannot be read"},
        {"bad json", "{\"default\": {", "cannot be read or is not a JSON object"},
        {"no entry", R"({"800x600": {"width": 1}})", "neither \"1280x720\" nor \"default\""},
        {"no scale",
         R"({"default": {"width": 640, "height": 960, "framewidth": 640, "frameheight": 960}})",
         "\"scale\" is missing"},
        {"zero scale",
         R"({"default": {"width": 640, "height": 960, "framewidth": 640, "frameheight": 960, "scale": 0}})",
         "\"scale\" must be above 0"},
        {"text width",
         R"({"default": {"width": "640", "height": 960, "framewidth": 640, "frameheight": 960, "scale": 1}})",
         "\"width\" is missing or not a number"},
        {"entry not an object", R"({"default": 3})", "is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new root per case keeps a file of one case from being found by the next.
        testsupport::TempDir fresh;
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(fresh.path());
        if (c.text) fresh.write(ScreenSetup::kResourcePathsFile, c.text);
        // Set to a known value so that the check below shows the failing calls left it alone.
        engine::Director::getInstance()->setContentScaleFactor(1.f);
        std::string error;
        EXPECT_FALSE(ScreenSetup::initResourcePaths(1280, 720, true, &error));
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
        EXPECT_FALSE(Director::initResourcePaths(1280, 720, true));
        EXPECT_EQ(engine::Director::getInstance()->getContentScaleFactor(), 1.f);
        EXPECT_EQ(Director::s_deviceWidth, 0.f);
    }
}

TEST_F(ScreenSetupTest, ThePackagedFilesAndShadersLoad) {
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(KV_SOURCE_DIR);
    std::string error;
    ASSERT_TRUE(ScreenSetup::initResourcePaths(1280, 720, true, &error)) << error;
    EXPECT_GT(Director::s_designWidth, Director::s_designHeight);
    ASSERT_TRUE(ScreenSetup::loadLibraryShaders());
    for (const char* name : {"GRAY", "FSB", "BORDER"}) {
        engine::GLProgram* p = engine::ShaderCache::getInstance()->programForKey(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_TRUE(p->isLinked());
        EXPECT_TRUE(p->areUniformsUpdated());
        EXPECT_EQ(p->getAttribLocation("a_position"), 0);
        EXPECT_EQ(p->getAttribLocation("a_color"), 1);
        EXPECT_EQ(p->getAttribLocation("a_texCoord"), 2);
        EXPECT_NE(p->getFragmentSource().find("gl_FragColor"), std::string::npos);
    }
}

TEST_F(ScreenSetupTest, LoadShaderBindsOnlyTheFlaggedAttributesAndRefusesMissingFiles) {
    // The sources declare no attributes, so the locations below come from the flags alone.
    resources.write("a.vsh", "void main() {}");
    resources.write("a.fsh", "void main() {}");
    ASSERT_TRUE(ScreenSetup::loadShader("A", "a.vsh", "a.fsh", true, false, true));
    engine::GLProgram* p = engine::ShaderCache::getInstance()->programForKey("A");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getAttribLocation("a_color"), -1);
    // Leaving out the colour does not move the texture coordinate down: it keeps slot 2.
    EXPECT_EQ(p->getAttribLocation("a_texCoord"), 2);
    EXPECT_EQ(p->getReferenceCount(), 1u);  // only the cache holds it
    // The vertex file exists, so it is the missing fragment file that makes this fail, and nothing
    // may stay in the cache under B.
    EXPECT_FALSE(ScreenSetup::loadShader("B", "a.vsh", "none.fsh", true, true, true));
    EXPECT_EQ(engine::ShaderCache::getInstance()->programForKey("B"), nullptr);
}

}  // namespace
