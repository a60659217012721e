// Device facts and actions over a host that may lack any method, the install
// id kept in the writable folder, and the links handed to the host.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/FileUtils.h"
#include "platform/DesktopHostBackend.h"
#include "platform/DeviceServices.h"
#include "platform/RecordingHostBackend.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using Method = platform::RecordingHostBackend::Method;
using testsupport::LogCapture;
using testsupport::TempDir;

// Checks DeviceServices against a recording host whose answers the tests set and whose calls they
// count. Setting the host backend also drops what was cached, so installing the same host again
// stands for a new process. The install id is different: it lives in a file in the writable folder
// and has to survive that restart. Tear-down removes the host before the engine goes down, so no
// later test sees it.
class DeviceServicesTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        DeviceServices::setHostBackend(host);
    }
    void TearDown() override {
        DeviceServices::setHostBackend(nullptr);
        EngineFixture::TearDown();
    }
    // A new process on the same device: nothing cached.
    void restart() { DeviceServices::setHostBackend(host); }
    // The path changes before the restart, so the next request for the install id looks in the new
    // folder and not in the cache.
    void useWritableFolder(const std::string& path) {
        engine::FileUtils::getInstance()->setWritablePath(path);
        restart();
    }
    static std::string readText(const std::string& path) {
        std::vector<unsigned char> bytes = testsupport::readFile(path);
        return std::string(bytes.begin(), bytes.end());
    }

    std::shared_ptr<platform::RecordingHostBackend> host =
        std::make_shared<platform::RecordingHostBackend>();
};

TEST_F(DeviceServicesTest, EachMissingMethodGivesItsFallbackAndReachesNoHost) {
    struct Case {
        const char* name;
        Method method;
        std::function<std::string()> call;  // the answer as text
        std::string fallback;
        std::string answer;    // with the method present
        std::string argument;  // what the host was handed
    };
    // Every answer is turned into text so that one loop can compare them all; 3.5 becomes 3.500000
    // on both sides. Calls that return nothing give an empty string, and install gives 0 either
    // way, so for those only the host's record shows the difference.
    const std::vector<Case> cases = {
        {"model", Method::DeviceModelAndOs, [] { return DeviceServices::getDeviceModelAndOs(); },
         "", "FakePhone 1 / Android 4.4", ""},
        {"address", Method::MacAddress, [] { return DeviceServices::getMacAddress(); }, "",
         "02:00:00:00:00:00", ""},
        {"device id", Method::DeviceUDID, [] { return DeviceServices::getUDID(); }, "",
         "fake-device-udid", ""},
        {"inches", Method::ScreenInchSize,
         [] { return std::to_string(DeviceServices::getScreenInchSize()); }, std::to_string(3.5f),
         std::to_string(5.0f), ""},
        {"memory", Method::TotalMemory,
         [] { return std::to_string(DeviceServices::getFullMemory()); }, "0", "2097152", ""},
        {"open link", Method::OpenUrl,
         [] {
             DeviceServices::openUrl("https://example.com/");
             return std::string();
         },
         "", "", "https://example.com/"},
        {"install", Method::InstallPack,
         [] { return std::to_string(DeviceServices::installPack("/tmp/pack.apk")); }, "0", "0",
         "/tmp/pack.apk"},
        {"exit", Method::ExitApp,
         [] {
             DeviceServices::exit_app();
             return std::string();
         },
         "", "", ""},
        {"idle timer", Method::IdleTimer,
         [] {
             DeviceServices::setIdleTimerDisabled(true);
             return std::string();
         },
         "", "", "true"},
    };
    for (const Case& c : cases) {
        host->clear();
        host->setMissing(c.method);
        // Drops any answer cached earlier, so the fallback really comes from the missing method.
        restart();
        EXPECT_EQ(c.call(), c.fallback) << c.name;
        EXPECT_TRUE(host->calls().empty()) << c.name;

        host->setMissing(c.method, false);
        // Restarted again so that nothing from the fallback round can answer in place of the host.
        restart();
        EXPECT_EQ(c.call(), c.answer) << c.name;
        // The count starts from the clear at the top of the loop, and the round without the method
        // added nothing, so one call means exactly this one.
        EXPECT_EQ(host->count(c.method), 1u) << c.name;
        EXPECT_EQ(host->lastArgument(c.method), c.argument) << c.name;
    }

    // No host at all answers the same fallbacks.
    DeviceServices::setHostBackend(nullptr);
    EXPECT_EQ(DeviceServices::getDeviceModelAndOs(), "");
    EXPECT_EQ(DeviceServices::getUDID(), "");
    EXPECT_FLOAT_EQ(DeviceServices::getScreenInchSize(), 3.5f);
    EXPECT_EQ(DeviceServices::getFullMemory(), 0);
    EXPECT_EQ(DeviceServices::installPack("x"), 0);
    EXPECT_TRUE(DeviceServices::isUseAccelerometer());
}

TEST_F(DeviceServicesTest, DeviceIdIsAskedAgainWhileEmptyThenCached) {
    host->deviceUdid = "";
    EXPECT_EQ(DeviceServices::getUDID(), "");
    EXPECT_EQ(DeviceServices::getUDID(), "");
    // An empty id is not cached, so both requests reached the host.
    EXPECT_EQ(host->count(Method::DeviceUDID), 2u);

    host->deviceUdid = "android-42";
    EXPECT_EQ(DeviceServices::getUDID(), "android-42");
    host->deviceUdid = "changed";
    EXPECT_EQ(DeviceServices::getUDID(), "android-42");
    // The third request brought a real id and the fourth was served from the cache, so the count
    // rises from 2 to 3 and the host's changed value is not seen.
    EXPECT_EQ(host->count(Method::DeviceUDID), 3u);
}

TEST_F(DeviceServicesTest, AnInchSizeThatIsNotAPositiveNumberCountsAsMissing) {
    // Not-a-number and infinity need their own cases: every ordered comparison with the first is
    // false, and the second is greater than zero.
    const float cases[] = {0.f, -4.f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
    for (float inches : cases) {
        host->screenInches = inches;
        EXPECT_FLOAT_EQ(DeviceServices::getScreenInchSize(), 3.5f) << inches;
    }
    host->screenInches = 6.1f;
    // No restart lies between the values, so the fallback given for a bad size is not kept and a
    // good size counts at once.
    EXPECT_FLOAT_EQ(DeviceServices::getScreenInchSize(), 6.1f);
}

TEST_F(DeviceServicesTest, InstallIdIsStableOnOneWritableFolderAndDiffersOnAnother) {
    const std::string first = DeviceServices::getUUID();
    EXPECT_TRUE(DeviceServices::isInstallId(first)) << first;
    // Not taken from the host's address.
    EXPECT_EQ(host->count(Method::MacAddress), 0u);

    const std::string file = resources.path() + "writable/" + DeviceServices::kInstallIdFile;
    struct stat info;
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: the owner may read and write,
    // others have no access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readText(file), first + "\n");

    // With the cache gone, the same id can only come from the file.
    restart();
    EXPECT_EQ(DeviceServices::getUUID(), first);

    TempDir other;
    useWritableFolder(other.path());
    const std::string second = DeviceServices::getUUID();
    EXPECT_TRUE(DeviceServices::isInstallId(second));
    EXPECT_NE(second, first);

    // Going back to the first folder finds its file untouched, so the id belongs to the folder and
    // not to the process.
    useWritableFolder(resources.path() + "writable/");
    EXPECT_EQ(DeviceServices::getUUID(), first);
}

TEST_F(DeviceServicesTest, DamagedInstallIdIsReplacedAndAnUnwritableFolderIsAskedAgain) {
    // Written before the first request, so the service meets the damaged file instead of creating
    // a fresh one.
    const std::string file = resources.write("writable/install-id", "not an id\n");
    LogCapture log;
    const std::string id = DeviceServices::getUUID();
    EXPECT_TRUE(DeviceServices::isInstallId(id));
    EXPECT_EQ(readText(file), id + "\n");
    EXPECT_EQ(log.count("damaged"), 1u);

    // A writable folder under a plain file can never be made.
    const std::string blocker = resources.write("blocker", "x");
    useWritableFolder(blocker + "/sub/");
    // With nowhere to keep an id the answer is empty, not an id that would be lost at the next
    // start.
    EXPECT_EQ(DeviceServices::getUUID(), "");
    EXPECT_EQ(DeviceServices::getUUID(), "");

    useWritableFolder(resources.path() + "writable/");
    // The failures in between did not disturb the replacement id stored in the good folder.
    EXPECT_EQ(DeviceServices::getUUID(), id);
}

TEST_F(DeviceServicesTest, OnlyHttpAndHttpsLinksReachTheHost) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme may be in any case, but a host name must follow it, and a space or line break
    // anywhere refuses the link.
    const Case cases[] = {
        {"https://example.com/news?id=3", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"javascript:alert(1)", false},
        {"file:///data/data/app/save/accountsystem", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"", false},
        {"http://", false},
        {"https:///path", false},
        {"http://example.com/a b", false},
        {"http://example.com/\n", false},
        {"ftp://example.com/", false},
    };
    for (const Case& c : cases) {
        host->clear();
        // A new capture for each link keeps the refusal of one case out of the count of the next.
        LogCapture log;
        DeviceServices::openUrl(c.url);
        EXPECT_EQ(host->count(Method::OpenUrl), c.opened ? 1u : 0u) << c.url;
        if (c.opened) {
            // The link arrives unchanged; the upper-case one is not lowered on the way.
            EXPECT_EQ(host->lastArgument(Method::OpenUrl), c.url);
            EXPECT_TRUE(log.lines().empty()) << c.url;
        } else {
            EXPECT_EQ(log.count("refused"), 1u) << c.url;
        }
    }
}

TEST_F(DeviceServicesTest, DesktopHostReportsWhatADesktopCanTell) {
    DeviceServices::setHostBackend(std::make_shared<platform::DesktopHostBackend>());
    EXPECT_FALSE(DeviceServices::getDeviceModelAndOs().empty());
    EXPECT_GT(DeviceServices::getFullMemory(), 0);
    // The desktop host has no address or screen size to give, so these two match the fallbacks for
    // a missing method.
    EXPECT_EQ(DeviceServices::getMacAddress(), "");
    EXPECT_FLOAT_EQ(DeviceServices::getScreenInchSize(), 3.5f);
    const std::string udid = DeviceServices::getUDID();
    // A desktop may have no id to offer, so the prefix is checked only when there is one.
    // Searching back from position 0 can match only at the start.
    if (!udid.empty()) {
        EXPECT_EQ(udid.rfind("kickvale-client:", 0), 0u);
    }
    LogCapture log;
    DeviceServices::openUrl("https://example.com/");
    // On the desktop the link shows up in the log, once.
    EXPECT_EQ(log.count("https://example.com/"), 1u);
}

}  // namespace
