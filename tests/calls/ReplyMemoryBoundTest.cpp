// What a decoded reply holds in memory stays within eight times its body
// plus 1 MiB: a long list of records that take little on the wire but much
// in memory is refused as undecodable, while full-sized replies decode.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/FuzzSupport.h"
#include "getGlobalVals_types.h"
#include "getGuildDetail_types.h"
#include "idl/records/Thriftserialize.h"
#include "support/ThriftWire.h"

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

namespace {

constexpr uint64_t kBound(size_t body) { return 8 * static_cast<uint64_t>(body) + 1024 * 1024; }

enum class Members { Empty, IdOnly, Full };

// A guild detail reply of `count` members. Empty members are one stop byte
// each on the wire, members with an id only eight bytes; members as a
// server writes them carry every field.
std::string guildReply(int32_t count, Members kind) {
    if (kind != Members::Full) {
        wire::Bytes member = kind == Members::Empty ? wire::kStop : wire::cat({wire::i32(1, 7), wire::kStop});
        wire::Bytes elems;
        for (int32_t i = 0; i < count; ++i) wire::append(elems, member);
        const wire::Bytes body = wire::cat(
            {wire::rec(5, wire::cat({wire::list(10, wire::kStruct, count, elems), wire::kStop})),
             wire::kStop});
        return std::string(body.begin(), body.end());
    }
    tr::getGuildDetail::Response reply;
    reply.__set_Result(0);
    reply.GuildDetail.GuildMembers.resize(static_cast<size_t>(count));
    int32_t id = 0;
    for (ks::structGuildMember& m : reply.GuildDetail.GuildMembers) {
        ++id;
        m.__set_MemberId(id);
        m.GuildUserBase.__set_Id(id);
        m.GuildUserBase.__set_Name("Member " + std::to_string(id));
        m.GuildUserBase.__set_Profile("p" + std::to_string(id % 40) + ".png");
        m.GuildUserBase.__set_GuildName("Kaleside Rovers");
        m.__set_JoinTime(1700000000 + id);
    }
    return Thriftserialize::serializeBinary(reply);
}

ks::Player cataloguePlayer(int32_t id) {
    ks::Player p;
    p.UniqueID = 100000 + id;
    p.PlayerId = id;
    p.Name = "Player " + std::to_string(id);
    p.Nation = "Kaleland";
    p.Position = "MC";
    p.Profile = "p" + std::to_string(id % 300) + ".png";
    p.Brief = "A steady midfielder with a good first touch and a long pass.";
    p.Level = static_cast<int16_t>(1 + id % 60);
    for (int16_t s = 0; s < 3; ++s) {
        ks::Skill skill;
        skill.Id = static_cast<int16_t>(200 + s + id % 50);
        skill.Level = static_cast<int8_t>(1 + s);
        p.PassiveSkills.push_back(skill);
    }
    return p;
}

// A global values reply of at least 2.3 MB, its player catalogue grown
// until it is.
std::string globalValsReply() {
    tr::getGlobalVals::Response reply;
    reply.__set_Result(0);
    int32_t next = 1;
    std::string bytes;
    while (bytes.size() < 2300 * 1000) {
        for (int i = 0; i < 1000; ++i, ++next) {
            reply.GlobalVals.PlayersDic[100000 + next] = cataloguePlayer(next);
        }
        reply.__isset.GlobalVals = true;
        bytes = Thriftserialize::serializeBinary(reply);
    }
    return bytes;
}

// Decodes into a fresh record; *heapRise gets what the heap rose by while
// the record was decoded (0 where the heap cannot be watched).
template <class T>
bool decode(const std::string& body, T* record, std::string* error, uint64_t* heapRise) {
    fuzz::MemoryWatch watch("reply decode", UINT64_MAX);
    const bool decoded = Thriftserialize::deserializeFresh(
        record, reinterpret_cast<const uint8_t*>(body.data()), static_cast<int>(body.size()),
        error);
    *heapRise = watch.peakRise();
    return decoded;
}

}  // namespace

TEST(ReplyMemoryBound, GuildMembersDecodeWithinTheBoundOrAreRefused) {
    struct Row {
        const char* name;
        Members kind;
        bool decodes;
    };
    const std::vector<Row> rows = {
        {"65536 empty members", Members::Empty, false},
        {"65536 members with an id only", Members::IdOnly, false},
        {"65536 members as a server writes them", Members::Full, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string body = guildReply(65536, r.kind);
        tr::getGuildDetail::Response reply;
        reply.__set_Message("kept");
        std::string error;
        uint64_t rise = 0;
        const bool decoded = decode(body, &reply, &error, &rise);
        EXPECT_EQ(decoded, r.decodes) << error;
        EXPECT_LE(rise, kBound(body.size())) << "body of " << body.size() << " bytes";
        if (decoded) {
            ASSERT_EQ(reply.GuildDetail.GuildMembers.size(), 65536u);
            EXPECT_EQ(reply.GuildDetail.GuildMembers.back().MemberId, 65536);
            EXPECT_EQ(reply.Message, "");
            // The watch sees the members themselves where it measures.
            if (fuzz::MemoryWatch::measuring()) {
                EXPECT_GT(rise, 65536u * sizeof(ks::structGuildMember));
            }
        } else {
            EXPECT_NE(error.find("memory budget"), std::string::npos) << error;
            EXPECT_EQ(reply.Message, "kept") << "a refused reply stores nothing";
            EXPECT_TRUE(reply.GuildDetail.GuildMembers.empty());
        }
    }
}

TEST(ReplyMemoryBound, AFullGlobalValuesReplyStillDecodes) {
    const std::string body = globalValsReply();
    ASSERT_GE(body.size(), 2300u * 1000u);
    tr::getGlobalVals::Response reply;
    std::string error;
    uint64_t rise = 0;
    ASSERT_TRUE(decode(body, &reply, &error, &rise)) << error;
    EXPECT_LE(rise, kBound(body.size()));
    EXPECT_EQ(reply.GlobalVals.PlayersDic.size() % 1000, 0u);
    EXPECT_EQ(reply.GlobalVals.PlayersDic.at(100001).Name, "Player 1");
}
