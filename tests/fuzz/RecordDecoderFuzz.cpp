// The bounded record decoder over every reply of the call manifest and the
// largest shared records. The first four bytes select the record type (the
// hash of its name); the rest is the encoded record.
//
// Besides a crash or a sanitizer report it fails when a decode takes more
// memory than its budget allows, or when a record it accepted does not
// survive being encoded and decoded again unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/RecordCodecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const uint32_t selector = (uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) |
                              (uint32_t(data[2]) << 8) | uint32_t(data[3]);
    const MessageCodec& codec = fuzz::selectRecordCodec(selector);
    const uint8_t* bytes = size > 4 ? data + 4 : nullptr;
    const int length = static_cast<int>(size - 4);

    std::unique_ptr<CallMessage> decoded;
    {
        // Containers within their budget, strings within the input, and the
        // record itself.
        fuzz::MemoryWatch watch("record decoder", Thriftserialize::decodeMemoryBudget(length) +
                                                      4 * static_cast<uint64_t>(length) +
                                                      512 * 1024);
        try {
            decoded = codec.decode(bytes, length);
        } catch (const std::exception&) {
            return 0;
        }
    }
    const std::string once = decoded->encode();
    std::unique_ptr<CallMessage> again;
    try {
        again = codec.decode(reinterpret_cast<const uint8_t*>(once.data()),
                             static_cast<int>(once.size()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: an encoded record does not decode: %s\n", codec.typeName.c_str(),
                     e.what());
        std::abort();
    }
    if (again->encode() != once) {
        std::fprintf(stderr, "%s: a record changes when encoded and decoded again\n",
                     codec.typeName.c_str());
        std::abort();
    }
    return 0;
}
