// The login flow's two costs on a 2 MB global-values reply: decoding the
// reply from its transfer record, and the MD5 of the stored "glvalue" file
// that the next login sends. Beside them, in the same run, Thrift's own
// skip() over the same bytes and a bare EVP MD5 of the same file.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include "getGlobalVals_types.h"
#include "idl/records/Thriftserialize.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/util/Digest.h"
#include "support/TempDir.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using apache::thrift::protocol::T_STRUCT;

// One sample, built on first use, feeds all four benchmarks: its encoded bytes go to the two that
// read the reply, and the file holding the same bytes goes to the two that digest it. Each
// benchmark fetches the sample before its loop, which keeps the building out of the timing. Each
// ends with setBytes, so the four rates are all worked out from the same size and can be compared
// directly.
constexpr size_t kReplyBytes = 2 * 1024 * 1024;

ks::Player player(int32_t id) {
    ks::Player p;
    p.UniqueID = 100000 + id;
    p.PlayerId = id;
    p.Name = "Player " + std::to_string(id);
    p.Nation = "Kaleland";
    p.Position = "MC";
    p.Profile = "p" + std::to_string(id % 300) + ".png";
    p.Brief = "A steady midfielder with a good first touch and a long pass.";
    p.Level = static_cast<int16_t>(1 + id % 60);
    p.Attack = 50.5 + id % 40;
    p.Defence = 40.25 + id % 30;
    p.Control = 45.0 + id % 35;
    for (int16_t s = 0; s < 3; ++s) {
        ks::Skill skill;
        // The ids overlap between neighbouring players: player 7 gets 207, 208 and 209, player 8
        // gets 208, 209 and 210. The range is 200 to 251.
        skill.Id = static_cast<int16_t>(200 + s + id % 50);
        skill.Level = static_cast<int8_t>(1 + s);
        p.PassiveSkills.push_back(skill);
    }
    return p;
}

// A reply of at least 2 MB: the player catalogue grows until it is.
struct Sample {
    std::vector<unsigned char> bytes;
    testsupport::TempDir dir;
    std::string file;

    Sample() {
        tr::getGlobalVals::Response reply;
        reply.__set_Result(0);
        ks::structGlobalVals values;
        int32_t next = 1;
        // Each round adds 500 players and encodes the whole reply again, so the size tested is the
        // true encoded one. The result may pass 2 MB by up to one batch.
        for (;;) {
            for (int i = 0; i < 500; ++i, ++next) values.PlayersDic[100000 + next] = player(next);
            // The reply takes a copy, so values keeps its players and the next round only adds to
            // them.
            reply.__set_GlobalVals(values);
            int length = 0;
            auto encoded = Thriftserialize::serialize(&reply, &length);
            if (static_cast<size_t>(length) < kReplyBytes) continue;
            bytes.assign(encoded.get(), encoded.get() + length);
            break;
        }
        file = dir / "glvalue";
        // The stream is closed when the constructor ends, so the file is complete before sample()
        // hands it to a benchmark.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
};

const Sample& sample() {
    static const Sample s;
    return s;
}

void setBytes(benchmark::State& state) {
    const double size = static_cast<double>(sample().bytes.size());
    state.SetBytesProcessed(static_cast<int64_t>(static_cast<double>(state.iterations()) * size));
    state.counters["bytes"] = size;
}

void BM_DecodeGlobalValsReply(benchmark::State& state) {
    const Sample& s = sample();
    HttpResponce record;
    // The record is filled once, outside the loop; each round decodes it again into a new, empty
    // reply.
    record.setVectorData(s.bytes, s.bytes.size());
    for (auto _ : state) {
        tr::getGlobalVals::Response reply;
        record.deserialize(&reply);
        benchmark::DoNotOptimize(reply.GlobalVals.PlayersDic.size());
    }
    setBytes(state);
}

void BM_ThriftSkipGlobalValsReply(benchmark::State& state) {
    const Sample& s = sample();
    for (auto _ : state) {
        // Skipping uses up the reader's input, so every round needs a new reader at the first
        // byte.
        auto proto =
            Thriftserialize::boundedReader(s.bytes.data(), static_cast<int>(s.bytes.size()));
        // Held as the base TProtocol, so the skip is called through Thrift's general interface and
        // not through the concrete reader's type.
        apache::thrift::protocol::TProtocol* generic = proto.get();
        benchmark::DoNotOptimize(generic->skip(T_STRUCT));
    }
    setBytes(state);
}

void BM_Md5OfStoredGlobalVals(benchmark::State& state) {
    const Sample& s = sample();
    for (auto _ : state) benchmark::DoNotOptimize(QuorvelLib::getFileMd5(s.file.c_str()));
    setBytes(state);
}

// The same file read whole with one fread, and its EVP MD5.
void BM_BareEvpMd5(benchmark::State& state) {
    const Sample& s = sample();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Kept outside the loop so that only the first round pays for the allocation; later ones reuse
    // the capacity.
    std::vector<unsigned char> bytes;
    for (auto _ : state) {
        std::FILE* file = std::fopen(s.file.c_str(), "rb");
        if (!file) {
            // Leaves before setBytes, so a failed run reports an error and no rate.
            state.SkipWithError("cannot open the stored file");
            return;
        }
        std::fseek(file, 0, SEEK_END);
        bytes.resize(static_cast<size_t>(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        // Digests the count that fread returned, not the size asked for, so a short read never
        // takes in bytes left from an earlier round.
        EVP_Digest(bytes.data(), got, digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    setBytes(state);
}

}  // namespace

BENCHMARK(BM_DecodeGlobalValsReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThriftSkipGlobalValsReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md5OfStoredGlobalVals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEvpMd5)->Unit(benchmark::kMillisecond);
