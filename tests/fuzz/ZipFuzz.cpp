// Zip extraction from bytes, as downloaded packs are extracted: into a
// folder of its own below the scratch folder, whose neighbours must stay
// untouched whatever the archive names.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/FuzzSupport.h"
#include "quorvel/util/Archive.h"
#include "quorvel/util/Zipper.h"

namespace {

// Everything below the scratch folder, outside the target folder.
size_t entriesOutsideTarget(const std::string& target) {
    size_t count = 0;
    std::error_code ignored;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(fuzz::scratchFolder(), ignored)) {
        const std::string path = entry.path().string();
        if (path.compare(0, target.size(), target) != 0 && path + "/" != target) ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Enough for every seed; an archive that claims more fails, and the disk
    // stays small while the fuzzer runs.
    QuorvelLib::Zipper::setSizeLimit(8u * 1024u * 1024u);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::clearScratch();
    const std::string target = fuzz::scratchFolder() + "pack/";
    std::error_code ignored;
    std::filesystem::create_directories(target, ignored);
    {
        fuzz::MemoryWatch watch("zip extraction", 16 * static_cast<uint64_t>(size) + 1024 * 1024);
        QuorvelLib::unZip(reinterpret_cast<const char*>(data), static_cast<int>(size),
                          target.c_str());
    }
    const size_t outside = entriesOutsideTarget(target);
    if (outside != 0) {
        std::fprintf(stderr, "zip extraction: %zu entries written outside the target folder\n",
                     outside);
        std::abort();
    }
    fuzz::clearScratch();
    return 0;
}
