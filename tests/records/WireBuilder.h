// Hand-written binary-protocol bytes for the record tests, built field by
// field so that expected bytes never come from the encoders under test.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "idl/records/Thriftserialize.h"

namespace wire {

using Bytes = std::vector<uint8_t>;

enum : uint8_t {
    T_BOOL = 2,
    T_BYTE = 3,
    T_DOUBLE = 4,
    T_I16 = 6,
    T_I32 = 8,
    T_I64 = 10,
    T_STRING = 11,
    T_STRUCT = 12,
    T_MAP = 13,
    T_LIST = 15
};

// "0B 00 14" -> {0x0B, 0x00, 0x14}; blanks and commas are ignored.
inline Bytes hex(const char* text) {
    Bytes out;
    std::string digits;
    for (const char* p = text; *p; ++p) {
        if (*p == ' ' || *p == ',' || *p == '\n') continue;
        digits.push_back(*p);
        if (digits.size() == 2) {
            out.push_back(static_cast<uint8_t>(std::strtoul(digits.c_str(), nullptr, 16)));
            digits.clear();
        }
    }
    return out;
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Sized up front rather than grown byte by byte: GCC 12's optimiser then
// reads the growth as a write past the buffer (-Wstringop-overflow).
inline Bytes be(uint64_t v, int width) {
    Bytes b(static_cast<size_t>(width));
    for (int i = 0; i < width; ++i) b[i] = static_cast<uint8_t>(v >> (8 * (width - 1 - i)));
    return b;
}

inline Bytes vI32(int32_t v) { return be(static_cast<uint32_t>(v), 4); }
inline Bytes vStr(const std::string& s) {
    Bytes b = vI32(static_cast<int32_t>(s.size()));
    b.resize(4 + s.size());
    if (!s.empty()) std::memcpy(b.data() + 4, s.data(), s.size());
    return b;
}

inline Bytes hdr(uint8_t type, int16_t id) {
    return cat({{type}, be(static_cast<uint16_t>(id), 2)});
}
inline Bytes byte(int16_t id, int8_t v) {
    return cat({hdr(T_BYTE, id), {static_cast<uint8_t>(v)}});
}
inline Bytes boolean(int16_t id, bool v) {
    return cat({hdr(T_BOOL, id), {static_cast<uint8_t>(v ? 1 : 0)}});
}
inline Bytes i16(int16_t id, int16_t v) {
    return cat({hdr(T_I16, id), be(static_cast<uint16_t>(v), 2)});
}
inline Bytes i32(int16_t id, int32_t v) { return cat({hdr(T_I32, id), vI32(v)}); }
inline Bytes i64(int16_t id, int64_t v) {
    return cat({hdr(T_I64, id), be(static_cast<uint64_t>(v), 8)});
}
inline Bytes dbl(int16_t id, uint64_t bits) { return cat({hdr(T_DOUBLE, id), be(bits, 8)}); }
inline Bytes str(int16_t id, const std::string& s = "") {
    return cat({hdr(T_STRING, id), vStr(s)});
}
// A nested record: body must end with its own stop byte.
inline Bytes rec(int16_t id, const Bytes& body) { return cat({hdr(T_STRUCT, id), body}); }
inline Bytes list(int16_t id, uint8_t elem, int32_t count = 0, const Bytes& elems = {}) {
    return cat({hdr(T_LIST, id), {elem}, vI32(count), elems});
}
inline Bytes map(int16_t id, uint8_t key, uint8_t val, int32_t count = 0,
                 const Bytes& entries = {}) {
    return cat({hdr(T_MAP, id), {key, val}, vI32(count), entries});
}
inline const Bytes kStop{0x00};

// The codec's output as a vector, for comparisons.
template <class T>
Bytes encode(const T& record) {
    int length = 0;
    auto bytes = Thriftserialize::serialize(&record, &length);
    return Bytes(bytes.get(), bytes.get() + length);
}

template <class T>
T decode(const Bytes& bytes) {
    T record;
    Thriftserialize::deserialize(&record, bytes.data(), static_cast<int>(bytes.size()));
    return record;
}

}  // namespace wire
