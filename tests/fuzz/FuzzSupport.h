// What every fuzz harness shares: the memory watch that holds a reader to
// what its input allows, and a scratch folder for readers of files.
//
// Each harness defines LLVMFuzzerTestOneInput (and may define
// LLVMFuzzerInitialize). With clang the harness links libFuzzer; with any
// compiler it also links ReplayMain.cpp, which feeds it the seed corpus and
// the kept reproducers as a CTest test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Watches the heap (every thread) while one input is read and aborts, naming
// the figures, when the bytes live at the peak rose more than `budget` above
// the bytes live at the start. It needs the allocation hooks of ASan; in a
// build without them it watches nothing.
class MemoryWatch {
public:
    MemoryWatch(const char* reader, uint64_t budget);
    ~MemoryWatch();
    MemoryWatch(const MemoryWatch&) = delete;
    MemoryWatch& operator=(const MemoryWatch&) = delete;

    // True when the hooks are there and the watch really measures.
    static bool measuring();
    // The rise so far.
    uint64_t peakRise() const;

private:
    const char* reader_;
    uint64_t budget_;
    int64_t start_;
};

// A folder of this process below the system's temporary folder, made on
// first use and emptied by clearScratch(). Ends with "/".
const std::string& scratchFolder();
void clearScratch();

// Writes bytes to a file, replacing it.
bool writeFile(const std::string& path, const uint8_t* data, size_t size);

// FNV-1a of a text: selectors in inputs name a reader by the hash of its name,
// so that kept reproducers still select the same reader when others are
// added.
uint32_t nameHash(const std::string& name);

}  // namespace fuzz
