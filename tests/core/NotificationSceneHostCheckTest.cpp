// The overlay's login-host check against two game worlds: the login host
// keeps serving the login calls only while its visit-log reply carries the
// liveness text; any other message, a refusal, a failed or an undecodable
// reply, or a cancelled call moves them to the backup host. The intro
// screen waits for the check to be done, so it is done in every case.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "UpkeepFixture.h"
#include "core/state/Server.h"
#include "idl/records/VisitLogLiveness.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/util/DeviceId.h"
#include "support/LogCapture.h"
#include "userVisitLog_types.h"

namespace {

namespace tr = kickvale::transport;
using ferv::NotificationScene;
using testserver::Reply;

constexpr int kVisitLog = NotificationScene::kVisitLogService;

enum class Host { Kept, Backup };

struct HostCheckCase {
    const char* name;
    // Puts the reply in front of the login host's own answer.
    std::function<void(testserver::GameWorld&)> script;
    // Cancels the call while it is on its way.
    bool cancel;
    bool backupConfigured;
    Host host;
};

void PrintTo(const HostCheckCase& c, std::ostream* os) { *os << c.name; }

class HostCheckTest : public coretest::UpkeepFixture,
                      public ::testing::WithParamInterface<HostCheckCase> {};

TEST_P(HostCheckTest, TheLoginCallsStayOnlyWithAHostThatAnswersTheLivenessText) {
    const HostCheckCase& c = GetParam();
    if (!c.backupConfigured) data()->setLoginServerIp("");
    if (c.script) c.script(world);
    testsupport::LogCapture log;
    ASSERT_FALSE(live->getCheckHostDone());

    live->checkHost();
    if (c.cancel) {
        ASSERT_EQ(live->getHttpResponceIds().size(), 1u);
        const long long id = live->getHttpResponceIds()[0];
        QuorvelLib::HttpManager::sharedHttpManager()->peekResponce(id)->setstate(
            HttpResponceStateCanceled);
    }
    ASSERT_TRUE(answered());
    drain();

    EXPECT_TRUE(live->getCheckHostDone());
    const testserver::GameWorld& serving = c.host == Host::Kept ? world : backup;
    ferv::Server* server = ferv::Server::sharedServer();
    EXPECT_EQ(server->getUrl(kVisitLog), serving.urlFor(kVisitLog));
    EXPECT_EQ(server->getUrl(NotificationScene::kAccountUserListService),
              serving.urlFor(NotificationScene::kAccountUserListService));
    // Only the login calls move.
    EXPECT_EQ(server->getUrl(NotificationScene::kHeartbeatService),
              world.urlFor(NotificationScene::kHeartbeatService));
    EXPECT_EQ(log.count("login host:"), c.host == Host::Kept && c.backupConfigured ? 0u : 1u);
    // A refusal is no error here: no dialog.
    frames.step();
    EXPECT_EQ(dialogOnTop(), nullptr);

    // The probe itself: step -1, no comment, the device's id, the user.
    const std::vector<tr::userVisitLog::Request> sent =
        world.requests<tr::userVisitLog::Request>(kVisitLog);
    if (!c.cancel) {
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Step, NotificationScene::kHostCheckStep);
        EXPECT_EQ(sent[0].Comment, "");
        EXPECT_EQ(sent[0].UUID, QuorvelLib::getUserUID());
        EXPECT_EQ(sent[0].UserId, testserver::GameWorld::kUserId);
    }
    EXPECT_TRUE(backup.calls().empty());
    // The next login call goes where the check left the host.
    live->checkHost();
    ASSERT_TRUE(answered());
    drain();
    EXPECT_EQ(serving.callsTo(kVisitLog).size(), c.host == Host::Kept ? sent.size() + 1 : 1u);
}

const char* const kOtherText = "kickvale-login-2";

INSTANTIATE_TEST_SUITE_P(
    Replies, HostCheckTest,
    ::testing::Values(
        HostCheckCase{"LivenessText", nullptr, false, true, Host::Kept},
        HostCheckCase{"OtherText",
                      [](testserver::GameWorld& w) { w.scriptResult(kVisitLog, 0, kOtherText); },
                      false, true, Host::Backup},
        HostCheckCase{"LivenessTextWithANewline",
                      [](testserver::GameWorld& w) {
                          w.scriptResult(kVisitLog, 0,
                                         std::string(tr::userVisitLog::kLivenessText) + "\n");
                      },
                      false, true, Host::Backup},
        HostCheckCase{"NegativeResult",
                      [](testserver::GameWorld& w) { w.scriptResult(kVisitLog, -5, "busy"); },
                      false, true, Host::Backup},
        HostCheckCase{"Status500",
                      [](testserver::GameWorld& w) { w.script(kVisitLog, Reply::withStatus(500)); },
                      false, true, Host::Backup},
        HostCheckCase{"Undecodable",
                      [](testserver::GameWorld& w) { w.script(kVisitLog, Reply::garbage()); },
                      false, true, Host::Backup},
        HostCheckCase{"Cancelled",
                      [](testserver::GameWorld& w) {
                          w.script(kVisitLog, Reply::bytes(testserver::GameWorld::envelopeBytes(
                                                               0, tr::userVisitLog::kLivenessText))
                                                  .delayed(500));
                      },
                      true, true, Host::Backup},
        // An empty backup would leave every login call without a host.
        HostCheckCase{"OtherTextWithoutABackup",
                      [](testserver::GameWorld& w) { w.scriptResult(kVisitLog, 0, kOtherText); },
                      false, false, Host::Kept}),
    [](const ::testing::TestParamInfo<HostCheckCase>& row) { return row.param.name; });

}  // namespace
