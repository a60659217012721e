// The load a logged-in client puts on the game server while it sits on the
// home screen for one virtual hour: the heartbeat every 180 s while the login
// lasts, the user base each time an energy point is due (logged in or not),
// the broadcasts the marquee asks for, and none of the polls that only a
// return from the background sends. Left alone, the login ends after ten idle minutes; with
// the user there (a touch every five minutes) it lasts the hour. The world's
// user base follows the server's clock: a point every 300 s.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "UpkeepFixture.h"
#include "core/home/MenuMain.h"
#include "getUserBase_types.h"
#include "quorvel/base/ScreenMetrics.h"
#include "tests/support/ScreenMetricsScope.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::NotificationScene;

constexpr int kStart = 1500000000;
constexpr int kEnergy = 40;
constexpr int kEnergyMax = 100;
constexpr int kEnergyStep = 300;
constexpr double kHour = 3600.0;

class MenuMainIdleHourTest : public coretest::UpkeepFixture {
protected:
    void SetUp() override {
        UpkeepFixture::SetUp();
        QuorvelLib::ScreenMetrics::s_designWidth = 960.f;
        QuorvelLib::ScreenMetrics::s_winFrameWidth = 1136.f;
        QuorvelLib::ScreenMetrics::s_ccbFullWidth = 960.f;
        data()->getGlobalVals().__set_EnergyIncreaseStep(kEnergyStep);
        monotonicAtStart_ = frames.clock().monotonicSeconds();
        serverNow_ = kStart;
        data()->setUserbase(userBaseAt(kStart));
        // The server's own user base: a point every step since the start.
        world.answer<tr::getUserBase::Request, tr::getUserBase::Response>(
            NotificationScene::kUserBaseService,
            [this](const tr::getUserBase::Request&, tr::getUserBase::Response& reply,
                   testserver::WorldState&) { reply.__set_UserBase(userBaseAt(serverNow_)); });
    }
    void TearDown() override {
        data()->setUserbase(ks::Userbase());
        UpkeepFixture::TearDown();
    }

    static ks::Userbase userBaseAt(int now) {
        const int since = now - kStart;
        ks::Userbase base;
        base.__set_Id(testserver::GameWorld::kUserId);
        base.__set_Name("Kit");
        base.__set_Level(5);
        base.__set_EnergyMax(kEnergyMax);
        base.__set_Energy(std::min(kEnergyMax, kEnergy + since / kEnergyStep));
        base.__set_EnergyUpdateTime(kEnergyStep - since % kEnergyStep);
        base.__set_CurServerTime(now);
        return base;
    }

    double elapsed() { return frames.clock().monotonicSeconds() - monotonicAtStart_; }

    // One virtual hour in frames of a second, waiting until the client is
    // idle after each; touchEvery > 0 touches the screen that often. The
    // calls sent in the hour, by service.
    std::map<int32_t, size_t> sitOnTheHomeScreen(double touchEvery) {
        start(ferv::MenuMain::create());
        drain();
        const size_t before = world.calls().size();
        const double begin = elapsed();
        double nextTouch = begin + touchEvery;
        frames.setDt(1.f);
        while (elapsed() - begin < kHour) {
            frames.step();
            serverNow_ = kStart + static_cast<int>(elapsed());
            drain();
            serverNow_ = kStart + static_cast<int>(elapsed());
            if (touchEvery > 0 && elapsed() >= nextTouch) {
                live->onTouch(nullptr, 0);
                nextTouch += touchEvery;
            }
        }
        std::map<int32_t, size_t> counts;
        const std::vector<testserver::RecordedCall> calls = world.calls();
        for (size_t i = before; i < calls.size(); ++i) ++counts[calls[i].serviceId];
        return counts;
    }

    static std::string table(const std::map<int32_t, size_t>& counts) {
        std::string out;
        for (const auto& [service, count] : counts)
            out += "  service " + std::to_string(service) + ": " + std::to_string(count) + "\n";
        return out.empty() ? "  none\n" : out;
    }

    std::atomic<int> serverNow_{kStart};
    double monotonicAtStart_ = 0.0;

private:
    testsupport::ScreenMetricsScope metrics_;
};

size_t countOf(const std::map<int32_t, size_t>& counts, int32_t service) {
    auto found = counts.find(service);
    return found == counts.end() ? 0u : found->second;
}

struct IdleCase {
    const char* name;
    double touchEvery;
    size_t heartbeats;
    bool loggedInAtTheEnd;
};

class MenuMainIdleHourCases : public MenuMainIdleHourTest,
                              public ::testing::WithParamInterface<IdleCase> {};

TEST_P(MenuMainIdleHourCases, TheCallsOfAnHourOnTheHomeScreen) {
    const IdleCase& c = GetParam();
    live->setHasLogin(true);
    live->setNoTouchTime(0.f);
    const std::map<int32_t, size_t> counts = sitOnTheHomeScreen(c.touchEvery);
    std::printf("calls in one idle hour on the home screen, %s:\n%s", c.name,
                table(counts).c_str());
    EXPECT_EQ(countOf(counts, NotificationScene::kHeartbeatService), c.heartbeats);
    EXPECT_EQ(live->getHasLogin(), c.loggedInAtTheEnd);
    // An energy point every 300 s: the user base each time one is due, the
    // first at 302 s (two seconds of grace), so eleven in the hour.
    EXPECT_EQ(countOf(counts, NotificationScene::kUserBaseService), 11u);
    // The return polls come only after the background.
    EXPECT_EQ(countOf(counts, NotificationScene::kGiftListService), 0u);
    EXPECT_EQ(countOf(counts, NotificationScene::kMonthCardService), 0u);
    EXPECT_EQ(countOf(counts, NotificationScene::kCampStatusService), 0u);
    // Nothing else repeats through the hour.
    for (const auto& [service, count] : counts) {
        if (service == NotificationScene::kHeartbeatService ||
            service == NotificationScene::kUserBaseService ||
            service == NotificationScene::kBroadcastService)
            continue;
        EXPECT_LE(count, 1u) << "service " << service;
    }
    // The marquee asks for broadcasts each time 180 s have passed, while
    // logged in: as often as the heartbeat.
    EXPECT_EQ(countOf(counts, NotificationScene::kBroadcastService), c.heartbeats);
}

// Left alone: heartbeats at 181, 362 and 543 s, then the idle limit of 600 s
// ends the login. With the user there: one every 181 s.
INSTANTIATE_TEST_SUITE_P(
    Idle, MenuMainIdleHourCases,
    ::testing::Values(IdleCase{"LeftAlone", 0.0, 3, false},
                      IdleCase{"TouchedEveryFiveMinutes", 300.0, 19, true}),
    [](const ::testing::TestParamInfo<IdleCase>& row) { return row.param.name; });

}  // namespace
