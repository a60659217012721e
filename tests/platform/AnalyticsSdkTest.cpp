// The local-log analytics SDK that serves until another is installed.
#include <memory>

#include <gtest/gtest.h>

#include "platform/AnalyticsSdk.h"
#include "platform/LocalLogAnalyticsSdk.h"
#include "platform/RecordingAnalyticsSdk.h"
#include "support/LogCapture.h"

namespace {

// Checks that installing null brings back the local log SDK, that its reports become log lines,
// and that an installed SDK takes over. The installed SDK is shared by the whole program, so the
// test starts and ends by installing null.
TEST(AnalyticsSdkTest, TheLocalLogServesUntilAnotherIsInstalledAndLogsEachReport) {
    platform::AnalyticsSdk::install(nullptr);
    std::shared_ptr<platform::AnalyticsSdk> sdk = platform::AnalyticsSdk::installed();
    ASSERT_NE(dynamic_cast<platform::LocalLogAnalyticsSdk*>(sdk.get()), nullptr);
    EXPECT_EQ(sdk->getDeviceId(), "");

    testsupport::LogCapture log;
    platform::AnalyticsAccount* account = sdk->setAccount("abc");
    // The same account id gives back the same object, so a level set through either pointer lands
    // on one account.
    EXPECT_EQ(sdk->setAccount("abc"), account);
    account->setLevel(7);
    sdk->onEvent("PVP_COUNT", nullptr);
    const platform::AnalyticsSdk::EventMap map = {{"b", "2"}, {"a", "1"}};
    sdk->onEvent("BONUS_3", &map);
    sdk->onMissionFailed("stage 4", "lost");
    EXPECT_EQ(log.count("account abc level 7"), 1u);
    EXPECT_EQ(log.count("event PVP_COUNT"), 1u);
    // The entries are logged in key order, a before b, though the map was written the other way
    // round.
    EXPECT_EQ(log.count("event BONUS_3 {a=1, b=2}"), 1u);
    EXPECT_EQ(log.count("mission failed stage 4 (lost)"), 1u);

    auto recording = std::make_shared<platform::RecordingAnalyticsSdk>();
    platform::AnalyticsSdk::install(recording);
    EXPECT_EQ(platform::AnalyticsSdk::installed(), recording);
    platform::AnalyticsSdk::install(nullptr);
}

}  // namespace
