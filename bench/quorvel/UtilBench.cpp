// Zip extraction of a large update pack next to minizip alone (inflating into
// memory, and writing the same files straight into a folder, which shows what
// the name checks and the staging folder cost), and loading a text table of
// 10,000 rows.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unzip.h>

#include "idl/records/Thriftserialize.h"
#include "quorvel/util/Archive.h"
#include "quorvel/util/TextManager.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"

namespace {

const int kEntries = 2000;
const size_t kEntrySize = 10 * 1000;  // 20 MB in all

// Made once per process: the pack, its bytes and a text table file.
struct Fixture {
    testsupport::TempDir dir;
    std::string pack;
    std::string packBytes;
    std::string table;

    Fixture() {
        pack = dir / "pack.zip";
        testsupport::ZipEntries entries;
        entries.reserve(kEntries);
        unsigned seed = 1;
        for (int i = 0; i < kEntries; ++i) {
            std::string data(kEntrySize, '\0');
            for (size_t j = 0; j < data.size(); ++j) {
                seed = seed * 1103515245u + 12345u;
                // Half noise, half repetition: compresses about like game assets.
                data[j] = (j & 64) ? static_cast<char>(seed >> 24) : static_cast<char>('a' + j % 7);
            }
            entries.emplace_back(
                "res/d" + std::to_string(i % 20) + "/f" + std::to_string(i) + ".bin",
                std::move(data));
        }
        testsupport::makeZip(pack, entries, 1);
        packBytes = testsupport::readText(pack);

        QuorvelLib::Texts texts;
        texts.m_lang2Id["CN"] = 0;
        texts.m_lang2Id["EN"] = 1;
        for (int i = 1; i <= 10000; ++i) {
            texts.m_id2String[i].m_langString = {"文本 " + std::to_string(i),
                                                 "Text|number " + std::to_string(i)};
            texts.m_name2Id["TEXT_" + std::to_string(i)] = i;
        }
        int length = 0;
        auto bytes = Thriftserialize::serialize(&texts, &length);
        table = dir / "text.dat";
        testsupport::writeText(table, std::string(reinterpret_cast<const char*>(bytes.get()),
                                                  static_cast<size_t>(length)));
    }
};

// Destroyed at exit, so the pack's folder goes with the process.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// minizip writing every entry straight to its place below folder, its
// folders made on the way: extraction without checks and without staging.
bool minizipToFolder(const std::string& pack, const std::string& folder) {
    unzFile zf = unzOpen64(pack.c_str());
    if (zf == nullptr) return false;
    ::mkdir(folder.c_str(), 0775);
    std::vector<char> buffer(4096);
    char name[4096];
    bool ok = true;
    for (int rc = unzGoToFirstFile(zf); ok && rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            unzOpenCurrentFile(zf) != UNZ_OK) {
            ok = false;
            break;
        }
        std::string path = folder + "/" + name;
        for (size_t slash = path.find('/', folder.size() + 1); slash != std::string::npos;
             slash = path.find('/', slash + 1))
            ::mkdir(path.substr(0, slash).c_str(), 0775);
        if (FILE* out = std::fopen(path.c_str(), "wb")) {
            int n;
            while ((n = unzReadCurrentFile(zf, buffer.data(),
                                           static_cast<unsigned>(buffer.size()))) > 0)
                ok = ok && std::fwrite(buffer.data(), 1, static_cast<size_t>(n), out) ==
                               static_cast<size_t>(n);
            ok = std::fclose(out) == 0 && ok && n == 0;
        } else {
            ok = false;
        }
        unzCloseCurrentFile(zf);
    }
    unzClose(zf);
    return ok;
}

double millisecondsOf(const std::function<bool()>& run, bool& ok) {
    const auto start = std::chrono::steady_clock::now();
    ok = run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The library's extraction; each round also times minizip writing the same
// files into a folder (outside the measured time), for the ratio of the two.
void BM_UnzipPack(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string copy = f.dir / "copy.zip";
    const std::string out = f.dir / "out";
    const std::string plain = f.dir / "plain";
    double unzipMs = 0.0;
    double plainMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::writeText(copy, f.packBytes);  // unZip deletes the archive it extracted
        bool ok = false;
        plainMs += millisecondsOf([&] { return minizipToFolder(f.pack, plain); }, ok);
        if (!ok) state.SkipWithError("minizip extraction failed");
        std::filesystem::remove_all(plain);
        state.ResumeTiming();
        unzipMs += millisecondsOf([&] { return QuorvelLib::unZip(copy.c_str(), out.c_str()); }, ok);
        if (!ok) state.SkipWithError("extraction failed");
        state.PauseTiming();
        std::filesystem::remove_all(out);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntries *
                            static_cast<int64_t>(kEntrySize));
    state.counters["ratio_to_minizip_to_folder"] = plainMs > 0.0 ? unzipMs / plainMs : 0.0;
}
BENCHMARK(BM_UnzipPack)->Unit(benchmark::kMillisecond);

// The baseline alone: minizip writing the pack's files straight into a folder.
void BM_MinizipToFolder(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string plain = f.dir / "plain";
    for (auto _ : state) {
        if (!minizipToFolder(f.pack, plain)) state.SkipWithError("minizip extraction failed");
        state.PauseTiming();
        std::filesystem::remove_all(plain);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntries *
                            static_cast<int64_t>(kEntrySize));
}
BENCHMARK(BM_MinizipToFolder)->Unit(benchmark::kMillisecond);

// minizip alone: every entry inflated into memory, nothing written.
void BM_MinizipPlainReadLoop(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<char> buffer(4096);
    for (auto _ : state) {
        unzFile zf = unzOpen64(f.pack.c_str());
        int64_t total = 0;
        for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
            unzOpenCurrentFile(zf);
            int n;
            while ((n = unzReadCurrentFile(zf, buffer.data(),
                                           static_cast<unsigned>(buffer.size()))) > 0)
                total += n;
            unzCloseCurrentFile(zf);
        }
        unzClose(zf);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntries *
                            static_cast<int64_t>(kEntrySize));
}
BENCHMARK(BM_MinizipPlainReadLoop)->Unit(benchmark::kMillisecond);

void BM_TextTableLoad(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        QuorvelLib::TextManager tm;
        if (!tm.loadTexts(f.table)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(tm.getText(5000));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10000);
}
BENCHMARK(BM_TextTableLoad)->Unit(benchmark::kMillisecond);

}  // namespace
