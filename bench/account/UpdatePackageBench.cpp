// Checking and unpacking a signed 20 MB update pack, beside a bare minizip
// extraction and a bare EVP digest of the same bytes. The direct call's
// "stall ms" is what one frame would hold if the check ran on the main
// thread; the screens queue it on the worker, where "main-thread ms" is the
// longest the main thread spends queueing it or handing the result back.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unzip.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scheduler.h"
#include "screens/account/UpdatePackage.h"
#include "support/PackSigner.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"

namespace {

// One fixture builds the pack once and keeps it in two forms: the plain zip on disk for bare
// minizip, and the signed package in memory for the installer and the bare digest. The two
// installer benchmarks write the package to disk before each round and remove the unpacked "res"
// folder after it, both with the timer paused. All four report their rate against the signed
// package's size, so the figures stand side by side. Each calls fixture() first, because that also
// sets the writable path and the key the installer works with.
const int kEntries = 200;
const size_t kEntrySize = 100 * 1000;  // 20 MB in all

struct Fixture {
    testsupport::TempDir dir;
    testsupport::PackSigner signer;
    std::string zipPath;
    std::string package;

    Fixture() {
        engine::FileUtils::getInstance()->setWritablePath(dir.path() + "writable/");
        // The pack is signed by this fixture's own signer, so the installer has to check it
        // against that signer's public key.
        ferv::UpdatePackage::setTrustedKeyForTesting(signer.publicKey());
        testsupport::ZipEntries entries;
        // A fixed start value gives the same entry data in every run, which keeps results
        // comparable.
        unsigned seed = 1;
        for (int i = 0; i < kEntries; ++i) {
            std::string data(kEntrySize, '\0');
            for (size_t j = 0; j < data.size(); ++j) {
                seed = seed * 1103515245u + 12345u;
                // Runs of 64 bytes alternate between a repeating "abcdefg" pattern, which packs
                // well, and pseudo-random bytes, which hardly pack at all. Byte 9 is 'c' (9 % 7 is
                // 2), while byte 70 has the 64 bit set and takes the top byte of seed. The seed
                // moves on for every byte, used or not.
                data[j] = (j & 64) ? static_cast<char>(seed >> 24) : static_cast<char>('a' + j % 7);
            }
            // Entry 27 becomes "res/d7/f27". All entries sit under "res", so removing that one
            // folder clears an install.
            entries.emplace_back("res/d" + std::to_string(i % 20) + "/f" + std::to_string(i),
                                 std::move(data));
        }
        zipPath = dir / "pack.zip";
        testsupport::makeZip(zipPath, entries, 1);
        package = signer.signPack(testsupport::readText(zipPath), 9);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// What the bench's pack is offered as.
ferv::PackIdentity packNine() {
    ferv::PackIdentity id;
    // Must stay equal to the number given to signPack in the fixture; the archive's name, "9.zip",
    // follows it too.
    id.number = 9;
    id.release = testsupport::PackSigner::kRelease;
    return id;
}

void BM_CheckAndUnpackSignedPack(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string path = ferv::UpdatePackage::datasFolder() + "/9.zip";
    double longest = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        // Written anew each round, so no round depends on what the last install left at this path.
        testsupport::writeText(path, f.package);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool ok = ferv::UpdatePackage::installArchive(
            path, static_cast<int32_t>(f.package.size()), packNine(), nullptr);
        // The benchmark's own time is an average over the rounds; this keeps the worst single
        // call, since one long frame is what a player would notice.
        longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
        if (!ok) state.SkipWithError("the pack did not install");
        state.PauseTiming();
        // Without this, later rounds would write over existing files instead of creating them.
        std::filesystem::remove_all(ferv::UpdatePackage::datasFolder() + "/res");
        state.ResumeTiming();
    }
    state.counters["stall ms"] = longest;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.package.size()));
}
BENCHMARK(BM_CheckAndUnpackSignedPack)->Unit(benchmark::kMillisecond);

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_CheckAndUnpackOnTheWorker(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string path = ferv::UpdatePackage::datasFolder() + "/9.zip";
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    double longest = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::writeText(path, f.package);
        state.ResumeTiming();
        // The callback captures both by reference. That holds because the loop below does not end,
        // and so the round's scope does not close, until done is set.
        bool done = false, ok = false;
        auto start = std::chrono::steady_clock::now();
        ferv::UpdatePackage::installArchiveAsync(path, static_cast<int32_t>(f.package.size()),
                                                 packNine(), [&](bool installed, bool) {
                                                     done = true;
                                                     ok = installed;
                                                 });
        longest = std::max(longest, msSince(start));
        // Frames keep coming while the worker runs; each is timed.
        while (!done) {
            start = std::chrono::steady_clock::now();
            // The result is handed back through this call, so without it done would stay false and
            // the loop would not end.
            scheduler->runMainThreadFunctions();
            longest = std::max(longest, msSince(start));
            // The pause is not counted, as start is taken again before the next call. If queueing
            // takes 0.1 ms and the calls take 0.02, 0.02 and 0.4 ms, longest becomes 0.4.
            if (!done) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!ok) state.SkipWithError("the pack did not install");
        state.PauseTiming();
        std::filesystem::remove_all(ferv::UpdatePackage::datasFolder() + "/res");
        state.ResumeTiming();
    }
    state.counters["main-thread ms"] = longest;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.package.size()));
}
// Real time is needed because the work runs on another thread: this thread's CPU time would leave
// it out and count little more than the polling.
BENCHMARK(BM_CheckAndUnpackOnTheWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

// minizip writing the same files the installer writes: every entry
// inflated into its file below a folder, the folder removed between rounds.
void BM_BareMinizipInflate(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string target = ferv::UpdatePackage::datasFolder() + "/bare";
    std::vector<char> buffer(65536);
    char name[1024];
    for (auto _ : state) {
        unzFile zf = unzOpen64(f.zipPath.c_str());
        for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
            unz_file_info64 info;
            if (unzGetCurrentFileInfo64(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
                UNZ_OK)
                continue;
            const std::filesystem::path path = std::filesystem::path(target) / name;
            const std::string text(name);
            // A name ending in a slash is a folder: it is created, and there is no content to
            // open.
            if (!text.empty() && text.back() == '/') {
                std::filesystem::create_directories(path);
                continue;
            }
            // The target is removed after every round, so the folders have to be made again each
            // time.
            std::filesystem::create_directories(path.parent_path());
            std::FILE* out = std::fopen(path.c_str(), "wb");
            unzOpenCurrentFile(zf);
            int got = 0;
            // An entry of 100,000 bytes takes two filled reads, 65,536 and 34,464 bytes; the third
            // returns 0 and ends the loop. A negative result, minizip's error, ends it as well.
            while ((got = unzReadCurrentFile(zf, buffer.data(),
                                             static_cast<unsigned>(buffer.size()))) > 0) {
                if (out) std::fwrite(buffer.data(), 1, static_cast<size_t>(got), out);
            }
            if (out) std::fclose(out);
            unzCloseCurrentFile(zf);
        }
        unzClose(zf);
        state.PauseTiming();
        std::filesystem::remove_all(target);
        state.ResumeTiming();
    }
    // Counts the signed package, not the zip actually read, to share one base with the installer's
    // rate.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.package.size()));
}
BENCHMARK(BM_BareMinizipInflate)->Unit(benchmark::kMillisecond);

void BM_BareEvpDigest(benchmark::State& state) {
    Fixture& f = fixture();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        // Reads from memory only, so this is the cost of one SHA-512 pass over the package with no
        // disk access in it.
        EVP_Digest(f.package.data(), f.package.size(), digest, &length, EVP_sha512(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.package.size()));
}
BENCHMARK(BM_BareEvpDigest)->Unit(benchmark::kMillisecond);

}  // namespace
