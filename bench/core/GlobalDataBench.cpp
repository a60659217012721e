// Storing a global-values reply in the client state, and recognising replies
// by their service name key.
//
// The reply (2,000 players, 500 goods) is decoded and then either copied in
// through setGlobalVals, as the setters do, or moved in through the reference
// getter; the bare decode of the same bytes is the baseline. Reply handlers
// compare the reply's name key with getServiceName of each id they handle
// (8 here), beside a plain map lookup of the same ids.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include "core/state/GlobalData.h"
#include "core/state/Server.h"
#include "getGlobalVals_types.h"
#include "idl/records/Thriftserialize.h"

namespace ks = kickvale::structs;
using Reply = kickvale::transport::getGlobalVals::Response;

namespace {

ks::Player player(int32_t id) {
    ks::Player p;
    p.UniqueID = 100000 + id;
    p.PlayerId = id;
    p.Name = "Player " + std::to_string(id);
    p.Profile = "p" + std::to_string(id % 300) + ".png";
    p.Level = static_cast<int16_t>(1 + id % 60);
    p.Rank = id % 10;
    p.Attack = 50.5 + id % 40;
    p.Defence = 40.25 + id % 30;
    p.Control = 45.0 + id % 35;
    for (int16_t s = 0; s < 3; ++s) {
        ks::Skill skill;
        skill.Id = static_cast<int16_t>(200 + s + id % 50);
        skill.Level = static_cast<int8_t>(1 + s);
        p.PassiveSkills.push_back(skill);
    }
    return p;
}

ks::Goods goods(int32_t id) {
    ks::Goods g;
    g.Id = id;
    g.Name = "Goods " + std::to_string(id);
    g.Brief = "Training kit|Gives experience";
    g.Profile = "g" + std::to_string(id) + ".png";
    g.inClubs = {1011, 1020, 2031};
    return g;
}

const std::string& replyBytes() {
    static const std::string bytes = [] {
        Reply reply;
        for (int32_t i = 1; i <= 2000; ++i) reply.GlobalVals.PlayersDic[i] = player(i);
        for (int32_t i = 1; i <= 500; ++i) reply.GlobalVals.GoodsDic[i] = goods(i);
        return Thriftserialize::serializeBinary(reply);
    }();
    return bytes;
}

Reply decode() {
    const std::string& bytes = replyBytes();
    Reply reply;
    Thriftserialize::deserialize(&reply, bytes.data(), static_cast<int>(bytes.size()));
    return reply;
}

void BM_GlobalValsDecodeOnly(benchmark::State& state) {
    for (auto _ : state) {
        Reply reply = decode();
        benchmark::DoNotOptimize(reply.GlobalVals.PlayersDic.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(replyBytes().size()));
}
BENCHMARK(BM_GlobalValsDecodeOnly)->Unit(benchmark::kMillisecond);

void BM_GlobalValsDecodeAndCopyIn(benchmark::State& state) {
    ferv::GlobalData data;
    for (auto _ : state) {
        Reply reply = decode();
        data.setGlobalVals(reply.GlobalVals);
        benchmark::DoNotOptimize(data.getGlobalVals().PlayersDic.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(replyBytes().size()));
}
BENCHMARK(BM_GlobalValsDecodeAndCopyIn)->Unit(benchmark::kMillisecond);

void BM_GlobalValsDecodeAndSwapIn(benchmark::State& state) {
    ferv::GlobalData data;
    for (auto _ : state) {
        Reply reply = decode();
        std::swap(data.getGlobalVals(), reply.GlobalVals);
        benchmark::DoNotOptimize(data.getGlobalVals().PlayersDic.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(replyBytes().size()));
}
BENCHMARK(BM_GlobalValsDecodeAndSwapIn)->Unit(benchmark::kMillisecond);

// The ids a busy reply handler checks, the reply's own id last.
constexpr int kHandledIds[8] = {17, 20, 24, 30, 47, 1300, 4000, 200};
const std::string kReplyName = "service 200";

void BM_ServiceNameMatch(benchmark::State& state) {
    ferv::GlobalData data;
    data.setLoginServer("http://login.example");
    data.setVrxAccountServer("http://account.example");
    ferv::Server server(data);
    server.setHostIp("http://game.example");
    server.refreshUrls();
    for (auto _ : state) {
        int matched = -1;
        for (int id : kHandledIds)
            if (kReplyName == server.getServiceName(id)) matched = id;
        benchmark::DoNotOptimize(matched);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServiceNameMatch);

void BM_ServiceNamePlainMapLookup(benchmark::State& state) {
    std::map<int32_t, std::string> names;
    for (int id : kHandledIds) names[id] = "service " + std::to_string(id);
    for (int32_t id = 1; id < 168; ++id) names.emplace(id * 137, "service");
    for (auto _ : state) {
        int matched = -1;
        for (int id : kHandledIds) {
            auto it = names.find(id);
            if (it != names.end() && it->second == kReplyName) matched = id;
        }
        benchmark::DoNotOptimize(matched);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServiceNamePlainMapLookup);

}  // namespace
