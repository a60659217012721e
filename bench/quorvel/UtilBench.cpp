// Zip extraction of a large update pack next to minizip's plain read loop,
// and loading a text table of 10,000 rows.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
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

Fixture& fixture() {
    static Fixture* f = new Fixture();
    return *f;
}

void BM_UnzipPack(benchmark::State& state) {
    Fixture& f = fixture();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string copy = f.dir / "copy.zip";
        testsupport::writeText(copy, f.packBytes);  // unZip deletes the archive it extracted
        const std::string out = f.dir / ("out" + std::to_string(round++));
        state.ResumeTiming();
        if (!QuorvelLib::unZip(copy.c_str(), out.c_str())) state.SkipWithError("extraction failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntries *
                            static_cast<int64_t>(kEntrySize));
}
BENCHMARK(BM_UnzipPack)->Unit(benchmark::kMillisecond);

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
