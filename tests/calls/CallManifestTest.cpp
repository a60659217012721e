// The call manifest: every listed message round-trips, ids are unique, the
// hosts hold the services the endpoint table expects, and every IDL unit of
// the calls folder is reachable from it.
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <dirent.h>
#include <gtest/gtest.h>

#include "CallsTestSupport.h"
#include "callHelp_types.h"
#include "getAvatarSystem_types.h"
#include "getTutorialFlags_types.h"
#include "getUserBase_types.h"
#include "idl/calls/CallManifest.h"
#include "receiveTaskRewards_types.h"
#include "setTutorialFlags_types.h"
#include "userCamp_types.h"

namespace tr = kickvale::transport;

namespace {

// Makes the default record, encodes it, decodes the bytes into a fresh
// record and checks that both records and both encodings agree.
void expectRoundTrip(const MessageCodec& codec) {
    SCOPED_TRACE(codec.typeName);
    std::unique_ptr<CallMessage> fresh = codec.make();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->type(), *codec.type);
    std::string bytes = fresh->encode();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), '\0') << "a record ends with its stop byte";
    std::unique_ptr<CallMessage> back = codec.decode(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                     static_cast<int>(bytes.size()));
    EXPECT_TRUE(back->equals(*fresh));
    EXPECT_EQ(back->encode(), bytes);
}

std::set<std::string> unitFilesInCallsFolder() {
    std::set<std::string> names;
    std::string dir = std::string(KV_SOURCE_DIR) + "/idl/calls";
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return names;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        const std::string ext = ".thrift";
        if (n.size() > ext.size() && n.compare(n.size() - ext.size(), ext.size(), ext) == 0) {
            names.insert(n.substr(0, n.size() - ext.size()));
        }
    }
    closedir(d);
    return names;
}

}  // namespace

TEST(CallManifest, EveryMessageRoundTripsFromItsDefault) {
    const CallManifest& m = CallManifest::shared();
    for (const CallEntry& e : m.entries()) {
        SCOPED_TRACE("service " + std::to_string(e.serviceId) + " " + e.pathName);
        if (e.request.present()) expectRoundTrip(e.request);
        if (e.response.present()) expectRoundTrip(e.response);
    }
    for (const CallUnit& u : m.unitsWithoutService()) {
        SCOPED_TRACE(u.name);
        ASSERT_TRUE(u.request.present());
        expectRoundTrip(u.request);
        if (u.response.present()) expectRoundTrip(u.response);
    }
}

TEST(CallManifest, ServiceIdsAreUnique) {
    std::map<int32_t, int> seen;
    for (const CallEntry& e : CallManifest::shared().entries()) ++seen[e.serviceId];
    for (const auto& kv : seen)
        EXPECT_EQ(kv.second, 1) << "service " << kv.first << " is listed twice";
}

TEST(CallManifest, HostsHoldTheEndpointTablesServices) {
    std::map<CallHost, int> perHost;
    for (const CallEntry& e : CallManifest::shared().entries()) ++perHost[e.host];
    EXPECT_EQ(perHost[CallHost::Login], 12);
    EXPECT_EQ(perHost[CallHost::Account], 6);
    EXPECT_EQ(perHost[CallHost::Game], 158);
}

TEST(CallManifest, EveryUnitFileIsReachable) {
    std::set<std::string> calls;
    const CallManifest& m = CallManifest::shared();
    for (const CallEntry& e : m.entries()) {
        if (e.request.present()) calls.insert(e.request.call);
        if (e.response.present()) calls.insert(e.response.call);
    }
    for (const CallUnit& u : m.unitsWithoutService()) calls.insert(u.request.call);
    std::set<std::string> files = unitFilesInCallsFolder();
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files)
        EXPECT_EQ(calls.count(f), 1u) << f << ".thrift is in no manifest row";
}

TEST(CallManifest, PathsFollowTheHostFolders) {
    struct PathCase {
        int32_t id;
        const char* path;
    };
    const std::vector<PathCase> cases = {
        {17, "/ferv/getUserBase.php"},         {306, "/ferv/getHelpRemainTime.php"},
        {-1, "/ferv/debugUserGameData.php"},   {80000, "/ferv_login_server/userVisitLog.php"},
        {2001, "/vrx_account/login.php"},      {1500, "/ferv/heartBeat.php"},
        {23000, "/ferv/getTutorialFlags.php"},
    };
    for (const PathCase& c : cases) {
        const CallEntry* e = CallManifest::shared().find(c.id);
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_EQ(e->path(), c.path);
    }
    EXPECT_EQ(CallManifest::shared().find(6), nullptr);
}

TEST(CallManifest, ServicesThatBorrowAMessageUseItsTypes) {
    struct BorrowCase {
        int32_t id;
        bool requestOk;
        bool responseOk;
    };
    const CallManifest& m = CallManifest::shared();
    auto at = [&m](int32_t id) -> const CallEntry& {
        static const CallEntry none;
        const CallEntry* e = m.find(id);
        return e != nullptr ? *e : none;
    };
    const std::vector<BorrowCase> cases = {
        {305, at(305).request.is<tr::callHelp::Request>(),
         at(305).response.is<tr::callHelp::Response>()},
        {306, at(306).request.is<tr::callHelp::Request>(),
         at(306).response.is<tr::callHelp::Response>()},
        {22001, at(22001).request.is<tr::userCamp::Request>(),
         at(22001).response.is<tr::userCamp::Response>()},
        {22002, at(22002).request.is<tr::userCamp::Request>(), at(22002).response.present()},
        {1306, at(1306).request.present(),
         at(1306).response.is<tr::receiveTaskRewards::Response>()},
        // The tutorial pair's messages are named by namespace, not by file.
        {23000, at(23000).request.is<tr::getTutorialFlags::Request>(),
         at(23000).response.is<tr::getTutorialFlags::Response>()},
        {23001, at(23001).request.is<tr::setTutorialFlags::Request>(),
         at(23001).response.is<tr::setTutorialFlags::Response>()},
    };
    for (const BorrowCase& c : cases) {
        SCOPED_TRACE("service " + std::to_string(c.id));
        EXPECT_TRUE(c.requestOk);
        EXPECT_TRUE(c.responseOk);
    }
    EXPECT_EQ(at(23000).request.typeName, "kickvale::transport::getTutorialFlags::Request");
}

TEST(CallManifest, TestServerDecodesARequestByServiceId) {
    tr::getUserBase::Request sent;
    sent.ClientInfo.Token = "tok";
    sent.UserId = 42;
    std::vector<uint8_t> body = wire::encode(sent);
    const CallManifest& m = CallManifest::shared();
    std::unique_ptr<CallMessage> got =
        m.decodeRequest(17, body.data(), static_cast<int>(body.size()));
    const tr::getUserBase::Request* r = got->as<tr::getUserBase::Request>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(*r, sent);
    EXPECT_EQ(got->as<tr::getUserBase::Response>(), nullptr);
    EXPECT_NE(got->describe().find("UserId=42"), std::string::npos) << got->describe();

    std::unique_ptr<CallMessage> reply = m.makeResponse(1600);
    auto* avatars = reply->as<tr::getAvatarSystem::Response>();
    ASSERT_NE(avatars, nullptr);
    avatars->Result = 3;
    std::string wire = reply->encode();
    std::unique_ptr<CallMessage> decoded = m.decodeResponse(
        1600, reinterpret_cast<const uint8_t*>(wire.data()), static_cast<int>(wire.size()));
    EXPECT_TRUE(decoded->equals(*reply));
    // A changed field, or a message of another type, is not equal.
    avatars->Result = 4;
    EXPECT_FALSE(decoded->equals(*reply));
    EXPECT_FALSE(decoded->equals(*m.makeResponse(17)));
}

TEST(CallManifest, UnknownServiceOrMissingMessageThrows) {
    const CallManifest& m = CallManifest::shared();
    uint8_t stop = 0;
    EXPECT_THROW(m.decodeRequest(6, &stop, 1), std::out_of_range);
    EXPECT_THROW(m.makeResponse(1500), std::out_of_range);
    EXPECT_THROW(m.decodeResponse(-1, &stop, 1), std::out_of_range);
}
