// The client's start as the host makes it: the launch against the game
// world with the recording host, the tables of the device-dependent
// settings, the package's first screen, and the trip to the background.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/NativeEntry.h"
#include "core/base/NotificationScene.h"
#include "core/home/Menu3rdSplash.h"
#include "core/state/Account3rdManager.h"
#include "core/state/GlobalData.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Texture2D.h"
#include "packageSpecial_types.h"
#include "platform/DeviceServices.h"
#include "platform/FakePlugins.h"
#include "platform/PluginManager.h"
#include "platform/RecordingHostBackend.h"
#include "quorvel/controls/ZelkControl.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/DeviceId.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/InstallJournal.h"
#include "screens/account/MenuIntro.h"
#include "screens/account/UpdatePackage.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "tools/testserver/GameWorld.h"
#include "userVisitLog_types.h"

namespace {

using VisitLog = kickvale::transport::userVisitLog::Request;

// Drives the real start-up, kickvale::nativeInit, against the world member. The start reads its
// server configuration, package settings and device answers while it runs, so a test puts all of
// these in place first and calls launch() last.
class GameApplicationTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Packaged files resolve from the source tree, unless a file of the same relative name
        // lies in the cache folder that cacheDatas() returns.
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(KV_SOURCE_DIR "/");
        host = std::make_shared<platform::RecordingHostBackend>();
        // The backend has to be installed before the launch, because the start already asks it for
        // the device's values.
        DeviceServices::setHostBackend(host);
        package.__set_ChannelName("test-channel");
    }
    void TearDown() override {
        // The singletons outlive a test when several run in one process.
        ferv::GlobalData::sharedGlobalData()->setPackageSpecial(
            kickvale::structs::PackageSpecial());
        // The overlay and the scene stack are static state, so they are emptied by hand; otherwise
        // the next test in this process would find the scenes of this one. The host backend goes
        // last, so it is still installed while the engine fixture tears down.
        QuorvelLib::Director::setNotificationScene(nullptr);
        QuorvelLib::Director::s_sceneStack.clear();
        EngineFixture::TearDown();
        DeviceServices::setHostBackend(nullptr);
    }

    // The cache's "datas" comes first on the search path: the files there
    // stand in for the packaged ones.
    static std::string cacheDatas() {
        // The "res/datas" part repeats below the cache folder because files are looked up by their
        // relative name, such as res/datas/config.json.
        const std::string folder = QuorvelLib::FileManager::getPathInCache("datas") + "res/datas";
        QuorvelLib::FileManager::makeDir(folder);
        return folder + "/";
    }
    // Takes raw text rather than values, so that a test can also write a configuration that does
    // not parse.
    void writeConfig(const std::string& text) {
        QuorvelLib::FileManager::saveFileWithString(cacheDatas() + "config.json", text.data(),
                                                    text.size());
    }
    // All three server entries get the world's address, so the client's calls land there whichever
    // entry it picks.
    void pointConfigAtWorld() {
        writeConfig("{\"login\": \"" + world.baseUrl() + "\", \"login_backup\": \"" +
                    world.baseUrl() + "\", \"vrx_account\": \"" + world.baseUrl() + "\"}");
    }
    // Writes the package as it stands at this moment: fields set on it after launch() never reach
    // the client.
    void writePackage() {
        QuorvelLib::FileManager::serializeToFile(&package, cacheDatas() + "sp.dat");
    }
    // Overwrites sp.dat each time, so a test that brings its own sp.dat has to call nativeInit
    // directly.
    bool launch() {
        writePackage();
        return kickvale::nativeInit(960, 640);
    }
    // The game's own scene stack, which is kept apart from the engine director's running scene.
    static QuorvelLib::Scene* top() { return QuorvelLib::Director::getCurrentScene(); }
    // Runs frames until the first visit call has arrived, then returns every visit recorded so
    // far. The outcome of the wait is not checked here: if nothing arrives, the result is empty,
    // so callers check the size before they index.
    std::vector<VisitLog> visitLogs() {
        frames.waitForWithThreads([&] { return !world.callsTo(80000).empty(); }, 400, 5);
        return world.requests<VisitLog>(80000);
    }

    testserver::GameWorld world;
    // The test holds its own reference next to the one given to DeviceServices, to set the answers
    // before the launch and to compare them afterwards.
    std::shared_ptr<platform::RecordingHostBackend> host;
    // Fields are changed through the __set_ functions, which also mark an optional field as
    // present; an optional field that is not marked is left out when the structure is written.
    kickvale::structs::PackageSpecial package;
};

TEST_F(GameApplicationTest, TheLaunchBringsUpTheClientAndReportsTheVisit) {
    pointConfigAtWorld();
    ASSERT_TRUE(launch());
    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(director->getOpenGLView(), engine::GLView::sharedOpenGLView());
    EXPECT_EQ(director->getFrameSize().width, 960.f);
    // One sixtieth of a second, that is 60 frames per second.
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.016666666666666666);
    EXPECT_FALSE(director->isDepthTest());
    EXPECT_NE(ferv::NotificationScene::current(), nullptr);
    EXPECT_TRUE(ferv::NotificationScene::current()->isRunning());

    // The first request of the process, waiting for its frame.
    auto pending = QuorvelLib::HttpManager::sharedHttpManager()->peekResponce(0);
    // The request is already queued when nativeInit returns, before any frame has run. A null here
    // would crash the next check, hence the ASSERT.
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->getNameKey(), "service 80000");

    frames.step();
    // The game's stack and the engine's director have to agree on the scene, so the intro is
    // looked for in both.
    EXPECT_NE(dynamic_cast<ferv::MenuIntro*>(top()), nullptr);
    EXPECT_NE(dynamic_cast<ferv::MenuIntro*>(director->getRunningScene()), nullptr);

    const std::vector<VisitLog> logs = visitLogs();
    // One start sends exactly one visit; the ASSERT also guards the indexing below.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].Step, 0);
    // Nobody has logged in yet, so the user is -1 both in the request itself and in the client
    // information it carries.
    EXPECT_EQ(logs[0].UserId, -1);
    EXPECT_EQ(logs[0].ClientInfo.UserId, -1);
    EXPECT_EQ(logs[0].ClientInfo.Token, "");
    EXPECT_EQ(logs[0].ClientInfo.UDID, "");
    EXPECT_EQ(logs[0].ClientInfo.Version, "1.0.6");
    // The package settings were read before the call was built.
    EXPECT_EQ(logs[0].ClientInfo.Channel, "test-channel");
    EXPECT_EQ(logs[0].ClientInfo.Device, host->modelAndOs);
    // Asking again has to give the same identifier that was sent. The check after it rules out
    // that the two agree only because both are empty.
    EXPECT_EQ(logs[0].UUID, QuorvelLib::getUserUID());
    EXPECT_FALSE(logs[0].UUID.empty());
}

TEST_F(GameApplicationTest, ASecondRendererStartDoesNothing) {
    pointConfigAtWorld();
    ASSERT_TRUE(launch());
    engine::Application* app = kickvale::nativeApplication();
    QuorvelLib::Scene* overlay = QuorvelLib::Director::getNotificationScene();
    // The size differs from the first start on purpose: had the second call gone through, the
    // frame width below would read 1280 instead of 960.
    EXPECT_FALSE(kickvale::nativeInit(1280, 720));
    EXPECT_EQ(kickvale::nativeApplication(), app);
    EXPECT_EQ(QuorvelLib::Director::getNotificationScene(), overlay);
    EXPECT_EQ(engine::Director::getInstance()->getFrameSize().width, 960.f);
    frames.step();
    // A repeated start that queued its own visit would show up here as a second entry.
    EXPECT_EQ(visitLogs().size(), 1u);
}

TEST_F(GameApplicationTest, ThePackageChoosesTheSplashOrTheIntro) {
    package.__set_Use3rdSplash(true);
    pointConfigAtWorld();
    ASSERT_TRUE(launch());
    frames.step();
    EXPECT_NE(dynamic_cast<ferv::Menu3rdSplash*>(top()), nullptr);
    // By 2.2 seconds the splash has to have given way to the intro without any input.
    frames.advanceTime(2.2);
    EXPECT_NE(dynamic_cast<ferv::MenuIntro*>(top()), nullptr);
}

TEST_F(GameApplicationTest, LowDefinitionResourcesScaleByAFixedFactor) {
    package.__set_UseLDRes(true);
    pointConfigAtWorld();
    ASSERT_TRUE(launch());
    // Checked without a single frame, so the scale has to be set during the start itself.
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getContentScaleFactor(), 0.625f);
}

TEST_F(GameApplicationTest, WithoutAServerConfigurationTheStartGoesOnQuietly) {
    // The cache is searched first, so this broken file hides the packaged configuration and leaves
    // the client with no server to call.
    writeConfig("{ not json");
    // The capture has to exist before the launch, or a line logged during the start would be
    // missed.
    testsupport::LogCapture log;
    ASSERT_TRUE(launch());
    // Checked before the first frame: the intro's own requests come after.
    EXPECT_EQ(QuorvelLib::HttpManager::sharedHttpManager()->peekResponce(0), nullptr);
    frames.step(3);
    EXPECT_NE(dynamic_cast<ferv::MenuIntro*>(top()), nullptr);
    // The count is taken after three frames, so a warning repeated on each frame would fail the
    // test.
    EXPECT_EQ(log.count("visit log is not sent"), 1u);
}

TEST_F(GameApplicationTest, DamagedPackageSettingsLeaveTheDefaults) {
    pointConfigAtWorld();
    const std::string damaged = "\x0b\x00\x14\x7f\xff\xff\xff";
    QuorvelLib::FileManager::saveFileWithString(cacheDatas() + "sp.dat", damaged.data(),
                                                damaged.size());
    // Not launch(), which would replace the damaged sp.dat with a good one.
    ASSERT_TRUE(kickvale::nativeInit(960, 640));
    frames.step();
    EXPECT_NE(dynamic_cast<ferv::MenuIntro*>(top()), nullptr);
    const std::vector<VisitLog> logs = visitLogs();
    // Unreadable package settings must not cost the visit: it is still sent, and only once.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].ClientInfo.Channel, "");
}

TEST_F(GameApplicationTest, AnInstallCutShortIsUndoneBeforeTheServerConfigurationIsRead) {
    // The killed install had moved its configuration (pointing nowhere) in
    // and the old one (pointing at the world) aside, then died.
    const std::string datas = ferv::UpdatePackage::datasFolder();
    const std::string config = "res/datas/config.json";
    const std::string good = "{\"login\": \"" + world.baseUrl() + "\", \"login_backup\": \"" +
                             world.baseUrl() + "\", \"vrx_account\": \"" + world.baseUrl() + "\"}";
    const std::string bogus = "{\"login\": \"http://127.0.0.1:9/\"}";
    // Creates the parent folders first, since the backup's folder tree need not exist yet.
    const auto write = [](const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        QuorvelLib::FileManager::saveFileWithString(path, text.data(), text.size());
    };
    write(datas + "/" + config, bogus);
    // The backup repeats the relative layout of the data folder, so one relative path names both
    // the new file and the old copy.
    write(QuorvelLib::InstallJournal::backupPath(datas) + "/" + config, good);
    // The journal's single entry names the configuration by the same relative path; the undo
    // learns from it which file to put back.
    write(QuorvelLib::InstallJournal::journalPath(datas),
          "kv-install-journal 1\nlabel update pack 9 of release 1.0.6\nO " + config + "\nend\n");
    testsupport::LogCapture log;
    ASSERT_TRUE(launch());
    EXPECT_EQ(log.count("was cut short"), 1u);
    // The journal has to go once the undo is done, since it is the mark of an unfinished install.
    EXPECT_FALSE(std::filesystem::exists(QuorvelLib::InstallJournal::journalPath(datas)));
    // Holds only if the old configuration was back in place before the start read it; in the other
    // order the login server would be the bogus address.
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getLoginServer(), world.baseUrl());
    frames.step();
    EXPECT_EQ(visitLogs().size(), 1u) << "the visit went to the world";
}

// The device-dependent settings, each in a fresh process of its own.
struct DeviceCase {
    // Also serves as the test's name suffix, so it may hold only letters and digits and must be
    // unique among the cases.
    const char* name;
    // Kept apart from the value, so that a host with no answer and a host that answers zero are
    // separate cases.
    bool inchesKnown;
    float inches;
    bool memoryKnown;
    int memory;
    float cancelScale;
    engine::Texture2D::PixelFormat format;
};

class GameApplicationDeviceTest : public GameApplicationTest,
                                  public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(GameApplicationDeviceTest, ScreenSizeAndMemoryChooseTheSettings) {
    const DeviceCase& c = GetParam();
    host->screenInches = c.inches;
    // The flag is inverted: setMissing(true) makes the host give no answer for that method.
    host->setMissing(platform::RecordingHostBackend::Method::ScreenInchSize, !c.inchesKnown);
    host->totalMemory = c.memory;
    host->setMissing(platform::RecordingHostBackend::Method::TotalMemory, !c.memoryKnown);
    pointConfigAtWorld();
    ASSERT_TRUE(launch());
    EXPECT_FLOAT_EQ(QuorvelLib::ZelkControl::s_buttonCancelDeltaScale, c.cancelScale);
    EXPECT_EQ(engine::Texture2D::getDefaultAlphaPixelFormat(), c.format);
}

using Format = engine::Texture2D::PixelFormat;
// The cancel scale is 20 divided by the inches: 4 inches give 5.0, while an unknown or zero size
// counts as 3.5 inches and gives about 5.71. The memory limit is inclusive: 409600 already gets
// RGBA8888, 409599 stays at RGBA4444, and so does unknown memory.
INSTANTIATE_TEST_SUITE_P(
    Devices, GameApplicationDeviceTest,
    ::testing::Values(
        DeviceCase{"FourInchesAndLittleMemory", true, 4.f, true, 409599, 5.0f, Format::RGBA4444},
        DeviceCase{"EnoughMemory", true, 4.f, true, 409600, 5.0f, Format::RGBA8888},
        DeviceCase{"UnknownInchesAndMemory", false, 0.f, false, 0, 20.0f / 3.5f, Format::RGBA4444},
        DeviceCase{"ZeroInches", true, 0.f, true, 2097152, 20.0f / 3.5f, Format::RGBA8888}),
    [](const ::testing::TestParamInfo<DeviceCase>& param) {
        return std::string(param.param.name);
    });

TEST_F(GameApplicationTest, BackgroundAndForegroundPauseAndResumeInOrder) {
    // Only observes the plug-in: ownership goes to the caller of the factory below. The factory
    // writes this local through a reference, so it may run only while this test does.
    platform::FakeAccountPlugin* partner = nullptr;
    platform::PluginManager::getInstance()->registerPlugin("partner", [&partner] {
        auto plugin = std::make_unique<platform::FakeAccountPlugin>("partner");
        partner = plugin.get();
        return plugin;
    });
    package.__set_Use3rdAccount(true);
    package.__set_PluginAccountName("partner");
    pointConfigAtWorld();
    ASSERT_TRUE(launch());
    // Shows that the launch itself created the plug-in named by the package.
    ASSERT_NE(partner, nullptr);
    // The plug-in reports that its set-up finished.
    partner->deliver({ferv::Account3rdManager::kInitResultType,
                      ferv::Account3rdManager::kInitResultCode, std::nullopt});
    ASSERT_TRUE(ferv::Account3rdManager::sharedAccount3rdManager()->get3rdAccountInited());
    frames.step();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // Drops what the start and the intro asked for, so the lists below hold only the requests of
    // one transition.
    audio->clearRequests();
    engine::Application* app = kickvale::nativeApplication();
    QuorvelLib::Scene* overlay = QuorvelLib::Director::getNotificationScene();

    app->enterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    EXPECT_TRUE(overlay->getHasPausedRunning());
    EXPECT_TRUE(top()->getHasPausedRunning());
    ASSERT_FALSE(partner->calls().empty());
    // The last call is compared, since the set-up has left earlier ones in the list.
    EXPECT_EQ(partner->calls().back().operation, "enterBackground");
    std::vector<engine::AudioEngine::Op> ops;
    for (const auto& request : audio->getRequests()) ops.push_back(request.op);
    // Compares the whole list, so the order counts, music before effects, and any extra request
    // fails.
    EXPECT_EQ(ops,
              (std::vector<engine::AudioEngine::Op>{engine::AudioEngine::Op::PauseMusic,
                                                    engine::AudioEngine::Op::PauseAllEffects}));

    audio->clearRequests();
    app->enterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    EXPECT_EQ(partner->calls().back().operation, "leaveBackground");
    ops.clear();
    for (const auto& request : audio->getRequests()) ops.push_back(request.op);
    EXPECT_EQ(ops,
              (std::vector<engine::AudioEngine::Op>{engine::AudioEngine::Op::ResumeMusic,
                                                    engine::AudioEngine::Op::ResumeAllEffects}));
    // The return step runs on the next frame.
    EXPECT_TRUE(overlay->getHasPausedRunning());
    frames.step();
    EXPECT_FALSE(overlay->getHasPausedRunning());
    EXPECT_FALSE(top()->getHasPausedRunning());
}

}  // namespace
