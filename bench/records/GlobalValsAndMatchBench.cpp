// Decode and encode of the two largest records the client handles, a full
// global-values reply (1.33 MB, and the 2.3 MB catalogue of a large reply)
// and a long match, each beside a plain copy of the same
// bytes and Thrift's own skip() over them (through the protocol interface and
// on the bounded protocol itself), in ns per byte.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "GameResult_types.h"
#include "globalVals_types.h"
#include "idl/records/Thriftserialize.h"

namespace ks = kickvale::structs;
using apache::thrift::protocol::T_STRUCT;

namespace {

// The same id gives the same player on each call, so the encoded sizes repeat from run to run.
// Most fields cycle on a modulus of the id: id 2000 gives UniqueID 102000, Age 18 + 11 = 29, Rank
// 8, RankMax 10 and Level 1 + 20 = 21.
ks::Player samplePlayer(int32_t id) {
    ks::Player p;
    p.UniqueID = 100000 + id;
    p.PlayerId = id;
    p.Name = "Player " + std::to_string(id);
    p.Nation = "Kaleland";
    p.Position = "MC";
    p.Profile = "p" + std::to_string(id % 300) + ".png";
    p.Brief = "A steady midfielder with a good first touch.";
    p.Age = static_cast<int16_t>(18 + id % 17);
    p.Rank = id % 12;
    p.RankMax = static_cast<int16_t>(p.Rank + 2);
    p.Level = static_cast<int16_t>(1 + id % 60);
    p.Attack = 50.5 + id % 40;
    p.Defence = 40.25 + id % 30;
    p.Control = 45.0 + id % 35;
    p.GKAbility = 10.0 + id % 5;
    // The base values are taken from the four abilities just set, so those must come first. Id 10
    // has Attack 50.5 + 10 = 60.5 and so AttackBase 48.4.
    p.AttackBase = p.Attack * 0.8;
    p.DefenceBase = p.Defence * 0.8;
    p.ControlBase = p.Control * 0.8;
    p.GKAbilityBase = p.GKAbility * 0.8;
    p.MC = 90;
    p.ML = 70;
    // Three passive skills with levels 1 to 3 and neighbouring ids, the same in both lists: player
    // 7 gets 207, 208 and 209.
    for (int16_t s = 0; s < 3; ++s) {
        ks::Skill skill;
        skill.Id = static_cast<int16_t>(200 + s + id % 50);
        skill.Level = static_cast<int8_t>(1 + s);
        p.PassiveSkills.push_back(skill);
        p.MaxPassiveSkills.push_back(skill);
    }
    // Active ids run from 500 to 519, clear of the passive ids, which stay between 200 and 251.
    ks::Skill active;
    active.Id = static_cast<int16_t>(500 + id % 20);
    active.Level = 2;
    p.ActiveSkills.push_back(active);
    p.MaxActiveSkills.push_back(active);
    return p;
}

// Repeatable in the same way as the players: id 10 gives Category 1 + 3 = 4, Rank 2, TrainValue
// 100 and MoneyValue 30.
ks::Goods sampleGoods(int32_t id) {
    ks::Goods g;
    g.Id = id;
    g.Name = "Goods " + std::to_string(id);
    g.Brief = "Training kit|Gives experience";
    // The modulus keeps the number within 1 to 7. The cast does no check of its own, so a wider
    // range would pass through unnoticed.
    g.Category = static_cast<ks::CategoryType::type>(1 + id % 7);
    g.Rank = static_cast<int8_t>(id % 8);
    g.TrainValue = id * 10;
    g.MoneyValue = id * 3;
    g.Package = 10;
    g.Profile = "g" + std::to_string(id) + ".png";
    g.inClubs = {1011, 1020, 2031};
    return g;
}

// Three consecutive ids from a multiple of three form one type with star levels 1, 2 and 3: ids 3,
// 4 and 5 all get TypeID 1. Ids 30 to 59 share GroupID 1, which makes ten types to a group.
ks::AchievementRow sampleAchievement(int32_t id) {
    ks::AchievementRow a;
    a.ID = id;
    a.StarLevel = static_cast<int8_t>(1 + id % 3);
    a.Brief = "Win " + std::to_string(id) + " matches";
    a.TypeID = static_cast<int16_t>(id / 3);
    a.TypeName = "Matches";
    a.GroupID = static_cast<int16_t>(id / 30);
    a.GroupName = "Campaign";
    // Both expressions are carried as plain text here. They add string bytes to the record and are
    // not run by these benchmarks.
    a.FinishCondition = "return wins >= " + std::to_string(id);
    a.ProgressExpression = "return wins / " + std::to_string(id);
    a.BonusSoftMoney = 1000 + id;
    a.BonusHardMoney = 5;
    return a;
}

// The map keys repeat the ids inside the values: player key 100001 holds UniqueID 100001. The
// counts set the encoded size, so changing one also changes what the per-byte figures are measured
// on.
ks::structGlobalVals largeGlobalVals() {
    ks::structGlobalVals g;
    for (int32_t i = 1; i <= 2000; ++i) g.PlayersDic[100000 + i] = samplePlayer(i);
    for (int32_t i = 1; i <= 1000; ++i) g.GoodsDic[i] = sampleGoods(i);
    for (int32_t i = 1; i <= 500; ++i) g.Achievements.push_back(sampleAchievement(i));
    g.BuyEnergyHardCost = {10, 20, 40, 80};
    g.TipsList = {"Train your players every day.", "Form recovers over time."};
    // The count comes first: 100 levels of 1200 each. The line below adds 13 default-made entries.
    g.UserLevelExp.assign(100, 1200);
    g.VIPDef.resize(13);
    return g;
}

// Keys 1 to 22 get starting values 101.0 to 122.0. The modulus on each player field keeps
// attackers within 1 to 11 and defenders within 12 to 22, so each player named in a round has an
// entry in InitialHps.
ks::GameResult longMatch() {
    ks::GameResult m;
    for (int32_t key = 1; key <= 22; ++key) m.InitialHps[key] = 100.0 + key;
    for (int16_t round = 0; round < 40; ++round) {
        ks::RoundRecord r;
        r.TacticsID = "T" + std::to_string(round % 12);
        r.TacticsName = "Counter attack";
        // The clubs swap roles each round: 0 attacks 1 in even rounds, 1 attacks 0 in odd ones.
        r.AttackClub = static_cast<int16_t>(round % 2);
        r.DefendClub = static_cast<int16_t>(1 - round % 2);
        r.AttackPlayer0 = 1 + round % 11;
        r.AttackPlayer1 = 2 + round % 10;
        r.AttackPlayer2 = 3 + round % 9;
        r.DefendPlayer0 = 12 + round % 11;
        r.DefendPlayer1 = 13 + round % 10;
        r.DefendPlayer2 = 14 + round % 9;
        r.AttackPower0 = r.AttackPower1 = r.AttackPower2 = 75.5;
        r.DefendPower0 = r.DefendPower1 = r.DefendPower2 = 70.25;
        r.AttackSkill0 = r.DefendSkill0 = static_cast<int16_t>(500 + round % 20);
        r.AttackHp0 = r.DefendHp0 = 12.5;
        r.Atk1LegendType = "a:20";
        // True in rounds 0, 5, 10 and so on, eight of the 40. The score below is set by hand and
        // not counted from these flags.
        r.IsAttackWin = round % 5 == 0;
        r.HasShoot = round % 3 == 0;
        r.AttackGkHp = 80.0;
        r.DefendGkHp = 60.0;
        // Rounds fall on minutes 1, 3, 5 up to 79, inside the 90 of GameFullTime.
        r.Time = static_cast<int16_t>(round * 2 + 1);
        m.RoundRecords.push_back(r);
    }
    m.Score0 = 3;
    m.Score1 = 2;
    m.GameFullTime = 90;
    return m;
}

// A record together with its own encoding: the encode benchmark reads record, the others read
// bytes. Both are owned here, so nothing depends on the serializer's buffer after it is made.
template <class T>
struct Sample {
    T record;
    std::vector<uint8_t> bytes;
};

template <class T>
Sample<T> makeSample(T record) {
    int length = 0;
    auto encoded = Thriftserialize::serialize(&record, &length);
    // The record is moved only after serialize has read it. The length encoded bytes are copied
    // out before the temporary buffer goes.
    return {std::move(record), std::vector<uint8_t>(encoded.get(), encoded.get() + length)};
}

// Built on the first call and kept until exit, so repeated runs of a benchmark share one sample
// and pay for building it once.
const Sample<ks::structGlobalVals>& globalValsSample() {
    static const Sample<ks::structGlobalVals> sample = makeSample(largeGlobalVals());
    return sample;
}

// The global values a 2.3 MB reply carries: the player catalogue grown until
// the record is that large.
ks::structGlobalVals catalogueOf2300k() {
    // Grows the map by 500 players at a time and measures the whole record after each batch. The
    // result is therefore the first batch end at or above 2,300,000 bytes, not exactly that size.
    ks::structGlobalVals g;
    int32_t next = 1;
    for (;;) {
        // next lives outside the outer loop, so the batches add ids 1 to 500, then 501 to 1000,
        // and never overwrite a key.
        for (int i = 0; i < 500; ++i, ++next) g.PlayersDic[100000 + next] = samplePlayer(next);
        int length = 0;
        // Encoded just for its length; the returned buffer is dropped at once.
        Thriftserialize::serialize(&g, &length);
        if (length >= 2300 * 1000) return g;
    }
}

const Sample<ks::structGlobalVals>& largeReplySample() {
    static const Sample<ks::structGlobalVals> sample = makeSample(catalogueOf2300k());
    return sample;
}

const Sample<ks::GameResult>& matchSample() {
    static const Sample<ks::GameResult> sample = makeSample(longMatch());
    return sample;
}

// Names a sample for the benchmark templates. They take such a type rather than the record,
// because GlobalVals and LargeReply share one record type and differ in their data alone.
struct GlobalVals {
    using Record = ks::structGlobalVals;
    static const Sample<Record>& sample() { return globalValsSample(); }
};

struct LargeReply {
    using Record = ks::structGlobalVals;
    static const Sample<Record>& sample() { return largeReplySample(); }
};

struct Match {
    using Record = ks::GameResult;
    static const Sample<Record>& sample() { return matchSample(); }
};

using Clock = std::chrono::steady_clock;

// Wall time of the timed loop over every byte it handled.
void reportPerByte(benchmark::State& state, size_t bytes, Clock::time_point start) {
    // Has to be called straight after the loop, as whatever runs between start and this line
    // counts as decode or copy time.
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    // Computed in double, which avoids integer overflow: 1,000 passes over 2,300,000 bytes make
    // 2.3e9, and 4.6 seconds for them would be 2 ns per byte.
    const double total = static_cast<double>(state.iterations()) * static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(total));
    state.counters["ns_per_byte"] = total > 0 ? ns / total : 0.0;
    state.counters["bytes"] = static_cast<double>(bytes);
}

template <class R>
void BM_Decode(benchmark::State& state) {
    // Fetched before the clock starts, so the first use of a sample does not add its building to
    // the measurement. The other benchmarks here keep the same order.
    const auto& s = R::sample();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        // A new record for each pass, so no pass decodes into containers filled by the one before.
        // Making and destroying it is part of the measured time.
        typename R::Record record;
        Thriftserialize::deserialize(&record, s.bytes.data(), static_cast<int>(s.bytes.size()));
        benchmark::DoNotOptimize(record);
    }
    reportPerByte(state, s.bytes.size(), start);
}

template <class R>
void BM_Encode(benchmark::State& state) {
    const auto& s = R::sample();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        int length = 0;
        // The output buffer is made and released in each pass, and both count as encoding cost.
        auto bytes = Thriftserialize::serialize(&s.record, &length);
        benchmark::DoNotOptimize(bytes.get());
    }
    reportPerByte(state, s.bytes.size(), start);
}

template <class R>
void BM_Memcpy(benchmark::State& state) {
    const auto& s = R::sample();
    // Sized once before the clock starts, which leaves the allocation out of the copy time.
    std::vector<uint8_t> target(s.bytes.size());
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        std::memcpy(target.data(), s.bytes.data(), s.bytes.size());
        benchmark::ClobberMemory();
    }
    reportPerByte(state, s.bytes.size(), start);
}

// Thrift's skip() through the protocol interface, as a generic reader
// calls it.
template <class R>
void BM_Skip(benchmark::State& state) {
    const auto& s = R::sample();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        auto proto =
            Thriftserialize::boundedReader(s.bytes.data(), static_cast<int>(s.bytes.size()));
        // The base pointer makes the call go through the interface. proto still owns the reader
        // and must outlive it. A new reader is needed in each pass because skip() uses up the
        // input.
        apache::thrift::protocol::TProtocol* generic = proto.get();
        benchmark::DoNotOptimize(generic->skip(T_STRUCT));
    }
    reportPerByte(state, s.bytes.size(), start);
}

// Thrift's skip() instantiated on the bounded protocol itself, as the
// decode reads.
template <class R>
void BM_SkipConcrete(benchmark::State& state) {
    const auto& s = R::sample();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        auto proto =
            Thriftserialize::boundedReader(s.bytes.data(), static_cast<int>(s.bytes.size()));
        // Called on the reader's own type; otherwise the loop equals BM_Skip, so the gap between
        // the two is the cost of the interface.
        benchmark::DoNotOptimize(proto->skip(T_STRUCT));
    }
    reportPerByte(state, s.bytes.size(), start);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Decode, GlobalVals)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Encode, GlobalVals)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Memcpy, GlobalVals)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Skip, GlobalVals)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SkipConcrete, GlobalVals)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Decode, LargeReply)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Skip, LargeReply)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SkipConcrete, LargeReply)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Decode, Match)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Encode, Match)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Memcpy, Match)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Skip, Match)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SkipConcrete, Match)->Unit(benchmark::kMicrosecond);
