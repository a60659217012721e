// Runs a fuzz harness over files instead of under libFuzzer: every file
// named, and every file below every folder named, in name order. CI replays
// the seed corpus and the kept reproducers this way with any compiler; a
// crash, a sanitizer report or a memory watch ends the run with the file's
// name printed first.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

// The same ceiling on one allocation as libFuzzer's -malloc_limit_mb.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=256"; }

namespace {

std::vector<std::filesystem::path> inputsBelow(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    if (std::filesystem::is_regular_file(root, error)) {
        found.push_back(root);
        return found;
    }
    if (!std::filesystem::is_directory(root, error)) return found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
        if (entry.is_regular_file(error) && entry.path().filename().string()[0] != '.')
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
    size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& path : inputsBelow(argv[i])) {
            std::ifstream in(path, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            std::fprintf(stderr, "replay %s (%zu bytes)\n", path.c_str(), bytes.size());
            // A copy of exactly the input's size, so a read past its end is
            // caught as libFuzzer would catch it.
            std::vector<uint8_t> exact(bytes);
            LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
            ++replayed;
        }
    }
    std::printf("replayed %zu inputs\n", replayed);
    // A replay that finds nothing to replay has lost its corpus.
    return replayed > 0 ? 0 : 1;
}
