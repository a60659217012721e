// The visit log's step reports over loopback HTTP, and what the report of
// an undecodable reply may carry off the device.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/VisitLog.h"
#include "core/state/GlobalData.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/util/DeviceId.h"
#include "quorvel/util/Digest.h"
#include "support/GameWorldFixture.h"
#include "userVisitLog_types.h"

namespace {

namespace tr = kickvale::transport;
using ferv::VisitLog;
using testserver::GameWorld;

class VisitLogTest : public testsupport::GameWorldFixture {
protected:
    // Reads back what the test server received for the log's service, so the checks judge what
    // went over the wire and not what the caller passed in.
    std::vector<tr::userVisitLog::Request> reports() const {
        return world.requests<tr::userVisitLog::Request>(VisitLog::kService);
    }
};

// An empty account system stands for the time before the list has come. The step must still go
// out, with user -1 and an empty token in place of a real login.
TEST_F(VisitLogTest, StepBeforeTheAccountListLoadsCarriesNobody) {
    ferv::GlobalData::sharedGlobalData()->setAccountSystem(tr::getAccountUserList::AccountSystem());
    const long long id = VisitLog::sendStep(0);
    ASSERT_GE(id, 0);
    // The wait ends once the server has seen the call; drain then comes before the checks, since
    // the last one needs the transfer to be over on this side too.
    ASSERT_TRUE(world.waitForCalls(1, std::chrono::seconds(5)));
    drain();
    ASSERT_EQ(reports().size(), 1u);
    // Copied out, because reports() returns a temporary vector that is gone at the end of the
    // statement.
    const tr::userVisitLog::Request report = reports()[0];
    EXPECT_EQ(report.Step, 0);
    EXPECT_EQ(report.UserId, -1);
    EXPECT_EQ(report.ClientInfo.Token, "");
    EXPECT_EQ(report.ClientInfo.UserId, -1);
    EXPECT_EQ(report.UUID, QuorvelLib::getUserUID());
    EXPECT_EQ(report.Comment, "");
    // Sent and forgotten: nobody holds its record once it ended.
    EXPECT_EQ(QuorvelLib::HttpManager::sharedHttpManager()->peekResponce(id), nullptr);
}

TEST_F(VisitLogTest, StepsAFrameApartAreEachSentWithTheUserOfTheirMoment) {
    VisitLog::sendStep(150);
    frames.step();
    // The user changes between the sends. The first report must keep the user it was sent with,
    // and the two after it must carry -1.
    ferv::GlobalData::sharedGlobalData()->getAccountSystem().ActiveLoginInfo.__set_UserId(-1);
    VisitLog::sendStep(170);
    // The same step again is a report of its own: it is not merged with the one before, so three
    // calls are awaited.
    VisitLog::sendStep(170);
    ASSERT_TRUE(world.waitForCalls(3, std::chrono::seconds(5)));
    drain();
    const auto sent = reports();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].Step, 150);
    EXPECT_EQ(sent[0].UserId, GameWorld::kUserId);
    EXPECT_EQ(sent[0].ClientInfo.Token, kToken);
    EXPECT_EQ(sent[1].Step, 170);
    EXPECT_EQ(sent[1].UserId, -1);
    EXPECT_EQ(sent[2].Step, 170);
}

TEST_F(VisitLogTest, ErrorReportShowsTokensOnlyAsLengthAndDigest) {
    std::string body = "ok\\\x01\x7f\xe4";
    // Appended apart from the literal, where an A straight after the last escape would be read as
    // one more hex digit. The body is 6 + 3000 = 3006 bytes.
    body += std::string(3000, 'A');
    struct Case {
        const char* nameKey;
        // True if the comment may show the start of the reply. The names at the edges pin the
        // match: 1999, 2007 and 3004 still show it, and 30010 and 3001x must not be taken for
        // 3001.
        bool head;
    } cases[] = {
        {"service 17", true},    {"service 1999", true}, {"service 2000", false},
        {"service 2006", false}, {"service 2007", true}, {"service 3001", false},
        {"service 3003", false}, {"service 3004", true}, {"service 30010", true},
        {"service 3001x", true},
    };
    const std::string url = "http://host/ferv/x.php";
    // Length and digest are those of the whole body, also where a part of it is shown.
    const std::string tail =
        "(length " + std::to_string(body.size()) + ", md5 " + QuorvelLib::getMd5(body) + ")";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameKey);
        HttpResponce record(false, "", c.nameKey, url);
        record.getKeyValues()["errorurl"] = url;
        record.getKeyValues()["errorresponce"] = body;
        const std::string comment = VisitLog::errorReportComment(&record);
        const std::string divider = url + "\n========\n";
        ASSERT_EQ(comment.substr(0, divider.size()), divider);
        const std::string rest = comment.substr(divider.size());
        if (!c.head) {
            EXPECT_EQ(rest, tail);
            continue;
        }
        // 256 bytes: 6 of them written as 16 characters, the rest as they are.
        const size_t headLength = 16u + (256u - 6u);
        // Two letters, the doubled backslash and three escapes of four characters make 2 + 2 + 12
        // = 16, then four plain A's make 20.
        EXPECT_EQ(rest.substr(0, 20), "ok\\\\\\x01\\x7f\\xe4AAAA");
        // The head ends at character 266, so nothing past the body's first 256 bytes is shown.
        EXPECT_EQ(rest.substr(headLength), " " + tail);
    }
}

TEST_F(VisitLogTest, ErrorReportOfAnUndecodableReplyIsSentUnregistered) {
    HttpResponce record(false, "", "service 3002", world.urlFor(3002));
    const std::string secret = "token-inside-the-reply";
    record.getKeyValues()["errorurl"] = world.urlFor(3002);
    record.getKeyValues()["errorresponce"] = secret;
    ASSERT_GE(VisitLog::sendErrorReport(&record), 0);
    // Without a record nothing is sent, which the count of one report below confirms.
    EXPECT_EQ(VisitLog::sendErrorReport(nullptr), -1);
    ASSERT_TRUE(world.waitForCalls(1, std::chrono::seconds(5)));
    drain();
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].Step, VisitLog::kErrorReportStep);
    EXPECT_EQ(reports()[0].Comment.find(secret), std::string::npos);
}

// The report is nobody's to collect: once its answer or its failure is in,
// the HTTP manager keeps no record of it.
TEST_F(VisitLogTest, ErrorReportLeavesNoRecordOnceItsTransferEnds) {
    struct Case {
        const char* name;
        bool fails;
    };
    const Case cases[] = {{"answered", false}, {"failed", true}};
    // Counts over both cases, because the server's calls add up within one test.
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scripted in the last case only, so the failure cannot touch the answered one.
        if (c.fails) world.script(VisitLog::kService, testserver::Reply::withStatus(500));
        HttpResponce record(false, "", "service 3002", world.urlFor(3002));
        record.getKeyValues()["errorurl"] = world.urlFor(3002);
        record.getKeyValues()["errorresponce"] = "undecodable";
        const long long id = VisitLog::sendErrorReport(&record);
        ASSERT_GE(id, 0);
        ++sent;
        ASSERT_TRUE(world.waitForCalls(sent, std::chrono::seconds(5)));
        drain();
        auto* http = QuorvelLib::HttpManager::sharedHttpManager();
        // Looked up both by id and by service name, as a record left under either would show.
        EXPECT_EQ(http->peekResponce(id), nullptr);
        EXPECT_FALSE(http->checkExists(QuorvelLib::HttpManager::serviceNameKey(VisitLog::kService)));
    }
}

}  // namespace
