// The envelopes of the three servers, read off the encoded bytes: where the
// client info and the user id sit in each request, and how replies begin.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "autoLogin_types.h"
#include "bindUser_types.h"
#include "changePasswd_types.h"
#include "checkMailVerify_types.h"
#include "clientInfo_types.h"
#include "getAccountUserList_types.h"
#include "getAvatarSymbol_types.h"
#include "getServerList_types.h"
#include "getShowGirlList_types.h"
#include "getUDID_types.h"
#include "getUpdatePacks_types.h"
#include "login_types.h"
#include "queryInvitationStatus_types.h"
#include "quickStart_types.h"
#include "regVRXUser_types.h"
#include "resetPasswd_types.h"
#include "setMail_types.h"
#include "setToken_types.h"
#include "support/ThriftWire.h"
#include "userVisitLog_types.h"
#include "verifyToken_types.h"

using namespace wire;
using apache::thrift::protocol::TType;
namespace ks = kickvale::structs;
namespace kt = kickvale::transport;

namespace {

// The top-level (id, wire type) pairs of an encoded record, in order.
std::vector<std::pair<int16_t, int>> topFields(const Bytes& bytes) {
    // The walk goes through the protocol reader, not through the generated record classes, so it
    // reports what is really in the bytes, whatever the records believe. The reader works on the
    // caller's buffer, which has to outlive the loop.
    auto proto = Thriftserialize::boundedReader(bytes.data(), static_cast<int>(bytes.size()));
    std::vector<std::pair<int16_t, int>> out;
    std::string name;
    // The binary protocol has no bytes for the start of a struct; the call keeps to the order the
    // protocol interface expects. name is only there to satisfy the signature, since field names
    // are not sent.
    proto->readStructBegin(name);
    while (true) {
        TType type;
        int16_t id;
        proto->readFieldBegin(name, type, id);
        // The stop marker is a lone type byte with no value behind it, so the loop has to leave
        // before the skip.
        if (type == apache::thrift::protocol::T_STOP) break;
        out.emplace_back(id, static_cast<int>(type));
        // Skipping takes the whole value, nested records included, and leaves the reader at the
        // next header. A client info at 100 therefore adds the one pair {100, T_STRUCT}, and its
        // inner ids never mix with the outer ones.
        proto->skip(type);
        proto->readFieldEnd();
    }
    return out;
}

// Gives -1 when the id is absent. No wire type is negative, so comparing the result with a type
// checks presence and type at once.
int typeOf(const std::vector<std::pair<int16_t, int>>& fields, int16_t id) {
    for (const auto& f : fields)
        if (f.first == id) return f.second;
    return -1;
}

int countOfType(const std::vector<std::pair<int16_t, int>>& fields, int type) {
    int n = 0;
    for (const auto& f : fields) n += f.second == type ? 1 : 0;
    return n;
}

// Each field gets a non-empty or non-zero value, so finding these bytes in a request shows that
// the filled values were written and not a default record.
ks::structClientInfo filledInfo() {
    ks::structClientInfo c;
    c.Token = "game-token";
    c.Version = "1.0.6";
    c.UserId = 77;
    c.Channel = "ch";
    c.Device = "dev";
    c.UDID = "udid";
    c.AccountId = "acc";
    return c;
}

// The encoder is kept as a function, so the records are built inside the test loop, where the
// row's name is already in the trace.
struct RequestRow {
    const char* name;
    std::function<Bytes()> encoded;
    int clientInfoId;  // -1: none
    int userIdId;      // -1: none
};

// T needs a ClientInfo member; the rest of the request keeps its defaults, which are still
// encoded.
template <class T>
std::function<Bytes()> withInfo() {
    return [] {
        T r;
        r.ClientInfo = filledInfo();
        return encode(r);
    };
}

template <class T>
std::function<Bytes()> plain() {
    return [] { return encode(T()); };
}

}  // namespace

// Three layouts meet in the table: client info at 100, client info at 1, and requests without one.
// The user id is at 1 or 5, or missing. A new request type needs a row with both places.
TEST(Envelopes, ClientInfoAndUserIdPlacesPerServer) {
    const std::vector<RequestRow> rows = {
        {"autoLogin", withInfo<kt::autoLogin::Request>(), 100, 1},
        {"bindUser", withInfo<kt::bindUser::Request>(), 100, 1},
        {"getAccountUserList", withInfo<kt::getAccountUserList::Request>(), 100, 1},
        {"getServerList", withInfo<kt::getServerList::Request>(), 100, 1},
        {"getShowGirlList", withInfo<kt::getShowGirlList::Request>(), 100, 1},
        {"userVisitLog", withInfo<kt::userVisitLog::Request>(), 100, 1},
        {"getUDID", withInfo<kt::getUDID::Request>(), 100, 1},
        {"getUpdatePacks", withInfo<kt::getUpdatePacks::Request>(), 100, 5},
        {"quickStart", withInfo<kt::quickStart::Request>(), 100, -1},
        {"queryInvitationStatus (game-server form)", withInfo<kt::queryInvitationStatus::Request>(),
         1, 5},
        {"setToken", plain<kt::setToken::Request>(), -1, 5},
        {"regVRXUser", plain<kt::regVRXUser::Request>(), -1, -1},
        {"vrxAccountLogin", plain<kt::vrxAccountLogin::Request>(), -1, -1},
        {"changePasswd", plain<kt::changePasswd::Request>(), -1, -1},
        {"vrxAccountSetMail", plain<kt::vrxAccountSetMail::Request>(), -1, -1},
        {"resetPasswd", plain<kt::resetPasswd::Request>(), -1, -1},
        {"checkMailVerify", plain<kt::checkMailVerify::Request>(), -1, -1},
        {"vrxAccountVerifyToken", plain<kt::vrxAccountVerifyToken::Request>(), -1, -1},
    };
    for (const RequestRow& r : rows) {
        SCOPED_TRACE(r.name);
        const Bytes bytes = r.encoded();
        const auto fields = topFields(bytes);
        // Without a client info, the request may hold no record at its top level at all, which is
        // stricter than checking a single id.
        if (r.clientInfoId < 0) {
            EXPECT_EQ(countOfType(fields, apache::thrift::protocol::T_STRUCT), 0);
        } else {
            EXPECT_EQ(typeOf(fields, static_cast<int16_t>(r.clientInfoId)),
                      apache::thrift::protocol::T_STRUCT);
            EXPECT_EQ(countOfType(fields, apache::thrift::protocol::T_STRUCT), 1);
            // The record at that id is the client info as filled.
            const Bytes info = encode(filledInfo());
            // The field header is the type byte and the id in two bytes, high byte first, so id
            // 100 gives 0C 00 64. The encoded info follows directly and ends with its own stop
            // byte, so an extra field at its end would break the match.
            const Bytes header = hdr(kStruct, static_cast<int16_t>(r.clientInfoId));
            const Bytes expected = cat({header, info});
            EXPECT_NE(std::search(bytes.begin(), bytes.end(), expected.begin(), expected.end()),
                      bytes.end());
        }
        if (r.userIdId < 0) {
            // Holds for quickStart too, although it has a number at id 1: that one is an i16, not
            // an i32.
            EXPECT_EQ(countOfType(fields, apache::thrift::protocol::T_I32), 0);
        } else {
            EXPECT_EQ(typeOf(fields, static_cast<int16_t>(r.userIdId)),
                      apache::thrift::protocol::T_I32);
        }
        // setToken stays out of this branch because it has a user id at 5. The ASSERT must come
        // first, since front() on an empty vector is undefined.
        if (r.clientInfoId < 0 && r.userIdId < 0) {
            // Account-server requests start with the account name.
            ASSERT_FALSE(fields.empty());
            EXPECT_EQ(fields.front(),
                      (std::pair<int16_t, int>{10, apache::thrift::protocol::T_STRING}));
        }
    }
}

// Id 1, where many requests keep the user id, is taken by Platform here. With -1 the field is 08
// 00 05 FF FF FF FF, a run that a zero default could not produce.
TEST(Envelopes, UpdatePacksRequestCarriesTheUserIdAtFive) {
    kt::getUpdatePacks::Request r;
    r.UserId = -1;
    r.Platform = kt::getUpdatePacks::PlatformType::PT_ANDROID;
    const Bytes bytes = encode(r);
    const Bytes expected = i32(5, -1);
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), expected.begin(), expected.end()),
              bytes.end());
    EXPECT_EQ(decode<kt::getUpdatePacks::Request>(bytes).UserId, -1);
}

TEST(Envelopes, RepliesBeginWithResultAndMessage) {
    using Fields = std::vector<std::pair<int16_t, int>>;
    // Compared as ordered pairs, so swapping the two fields fails just as a changed id or type
    // does.
    const Fields envelope = {{1, apache::thrift::protocol::T_BYTE},
                             {2, apache::thrift::protocol::T_STRING}};
    const std::vector<std::pair<const char*, Bytes>> replies = {
        {"autoLogin", encode(kt::autoLogin::Response())},
        {"bindUser", encode(kt::bindUser::Response())},
        {"getAccountUserList", encode(kt::getAccountUserList::Response())},
        {"getServerList", encode(kt::getServerList::Response())},
        {"quickStart", encode(kt::quickStart::Response())},
        {"getUDID", encode(kt::getUDID::Response())},
        {"userVisitLog", encode(kt::userVisitLog::Response())},
        {"getUpdatePacks", encode(kt::getUpdatePacks::Response())},
        {"getAvatarSymbol", encode(kt::getAvatarSymbol::Response())},
        {"getShowGirlList", encode(kt::getShowGirlList::Response())},
        {"queryInvitationStatus", encode(kt::queryInvitationStatus::Response())},
        {"regVRXUser", encode(kt::regVRXUser::Response())},
        {"vrxAccountLogin", encode(kt::vrxAccountLogin::Response())},
        {"changePasswd", encode(kt::changePasswd::Response())},
        {"vrxAccountSetMail", encode(kt::vrxAccountSetMail::Response())},
        {"resetPasswd", encode(kt::resetPasswd::Response())},
        {"checkMailVerify", encode(kt::checkMailVerify::Response())},
        {"vrxAccountVerifyToken", encode(kt::vrxAccountVerifyToken::Response())},
    };
    for (const auto& [name, bytes] : replies) {
        SCOPED_TRACE(name);
        const Fields fields = topFields(bytes);
        // Guards begin() + 2 below. A failed ASSERT leaves the whole test, so the replies after
        // this one are not checked then.
        ASSERT_GE(fields.size(), 2u);
        EXPECT_EQ(Fields(fields.begin(), fields.begin() + 2), envelope);
    }
    // setToken's reply has the result only.
    EXPECT_EQ(topFields(encode(kt::setToken::Response())),
              (Fields{{1, apache::thrift::protocol::T_BYTE}}));
}

TEST(Envelopes, ResultIsASignedByte) {
    kt::vrxAccountSetMail::Response r;
    r.Result = -81;
    // As a two's complement byte, -81 is 256 - 81 = 175, or AF. The message follows as type 0B, id
    // 2 and a zero length, then the stop byte.
    EXPECT_EQ(encode(r), hex("03 00 01 AF  0B 00 02 00 00 00 00  00"));
    // This input leaves out the message, which the decoder accepts. Reading the byte as unsigned
    // would give 175 here.
    EXPECT_EQ(decode<kt::vrxAccountSetMail::Response>(hex("03 00 01 AF 00")).Result, -81);
}
