// Binary-protocol bytes written by hand for the record and call tests, field
// by field, so that expected bytes never come from the encoders under test;
// and the codec round trip as vectors, for comparisons.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "idl/records/Thriftserialize.h"

namespace wire {

using Bytes = std::vector<uint8_t>;

// Wire type codes of the binary protocol.
enum : uint8_t {
    kBool = 2,
    kByte = 3,
    kDouble = 4,
    kI16 = 6,
    kI32 = 8,
    kI64 = 10,
    kString = 11,
    kStruct = 12,
    kMap = 13,
    kList = 15,
};

// "0B 0014" -> {0x0B, 0x00, 0x14}. Blanks, line breaks and commas are only
// there for reading; anything else that is not a hex digit, or an odd count
// of digits, is a mistake in the test and throws.
inline Bytes hex(const std::string& text) {
    Bytes out;
    int high = -1;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',') continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            throw std::invalid_argument("not a hex digit");
        const int v =
            std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    if (high >= 0) throw std::invalid_argument("odd number of hex digits");
    return out;
}

inline Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline void append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) append(out, p);
    return out;
}

// Sized up front rather than grown byte by byte: GCC 12's optimiser then
// reads the growth as a write past the buffer (-Wstringop-overflow).
inline Bytes be(uint64_t v, int width) {
    Bytes b(static_cast<size_t>(width));
    for (int i = 0; i < width; ++i) b[i] = static_cast<uint8_t>(v >> (8 * (width - 1 - i)));
    return b;
}

// Single values, as they appear inside containers.
inline Bytes vByte(int8_t v) { return {static_cast<uint8_t>(v)}; }
inline Bytes vBool(bool v) { return {static_cast<uint8_t>(v ? 1 : 0)}; }
inline Bytes vI16(int16_t v) { return be(static_cast<uint16_t>(v), 2); }
inline Bytes vI32(int32_t v) { return be(static_cast<uint32_t>(v), 4); }
inline Bytes vI64(int64_t v) { return be(static_cast<uint64_t>(v), 8); }
inline Bytes vDoubleBits(uint64_t bits) { return be(bits, 8); }
inline Bytes vStr(const std::string& s) {
    Bytes b = vI32(static_cast<int32_t>(s.size()));
    b.resize(4 + s.size());
    if (!s.empty()) std::memcpy(b.data() + 4, s.data(), s.size());
    return b;
}
// Container headers followed by the already encoded elements or entries.
inline Bytes vList(uint8_t elem, int32_t count, const Bytes& elems = {}) {
    return cat({{elem}, vI32(count), elems});
}
inline Bytes vMap(uint8_t key, uint8_t val, int32_t count, const Bytes& entries = {}) {
    return cat({{key, val}, vI32(count), entries});
}

// Whole fields: header (type, id) and value.
inline Bytes hdr(uint8_t type, int16_t id) { return cat({{type}, vI16(id)}); }
inline Bytes field(uint8_t type, int16_t id, const Bytes& value) {
    return cat({hdr(type, id), value});
}
inline Bytes byte(int16_t id, int8_t v) { return field(kByte, id, vByte(v)); }
inline Bytes boolean(int16_t id, bool v) { return field(kBool, id, vBool(v)); }
inline Bytes i16(int16_t id, int16_t v) { return field(kI16, id, vI16(v)); }
inline Bytes i32(int16_t id, int32_t v) { return field(kI32, id, vI32(v)); }
inline Bytes i64(int16_t id, int64_t v) { return field(kI64, id, vI64(v)); }
// Doubles are given by their IEEE-754 bit pattern; 0 is 0.0.
inline Bytes dbl(int16_t id, uint64_t bits) { return field(kDouble, id, vDoubleBits(bits)); }
inline Bytes str(int16_t id, const std::string& s = "") { return field(kString, id, vStr(s)); }
// A nested record: body must end with its own stop byte.
inline Bytes rec(int16_t id, const Bytes& body) { return field(kStruct, id, body); }
inline Bytes list(int16_t id, uint8_t elem, int32_t count = 0, const Bytes& elems = {}) {
    return field(kList, id, vList(elem, count, elems));
}
inline Bytes map(int16_t id, uint8_t key, uint8_t val, int32_t count = 0,
                 const Bytes& entries = {}) {
    return field(kMap, id, vMap(key, val, count, entries));
}
inline const Bytes kStop{0x00};

// The same fields as a chain, for long records: fields in the order they
// are added, then the stop byte from done().
class Rec {
public:
    Rec& field(uint8_t type, int16_t id, const Bytes& value) {
        return add(wire::field(type, id, value));
    }
    Rec& byte(int16_t id, int8_t v) { return add(wire::byte(id, v)); }
    Rec& boolean(int16_t id, bool v) { return add(wire::boolean(id, v)); }
    Rec& i16(int16_t id, int16_t v) { return add(wire::i16(id, v)); }
    Rec& i32(int16_t id, int32_t v) { return add(wire::i32(id, v)); }
    Rec& i64(int16_t id, int64_t v) { return add(wire::i64(id, v)); }
    Rec& dbl(int16_t id, uint64_t bits) { return add(wire::dbl(id, bits)); }
    Rec& str(int16_t id, const std::string& s = "") { return add(wire::str(id, s)); }
    Rec& rec(int16_t id, const Bytes& record) { return add(wire::rec(id, record)); }
    Rec& list(int16_t id, uint8_t elem, int32_t count = 0, const Bytes& elems = {}) {
        return add(wire::list(id, elem, count, elems));
    }
    Rec& map(int16_t id, uint8_t key, uint8_t val, int32_t count = 0, const Bytes& entries = {}) {
        return add(wire::map(id, key, val, count, entries));
    }
    Bytes done() const { return cat({bytes_, kStop}); }

private:
    Rec& add(const Bytes& more) {
        append(bytes_, more);
        return *this;
    }
    Bytes bytes_;
};

// Bit patterns of the doubles the records use as defaults.
constexpr uint64_t kDouble0 = 0;
constexpr uint64_t kDouble1 = 0x3FF0000000000000ULL;
constexpr uint64_t kDouble2 = 0x4000000000000000ULL;
constexpr uint64_t kDouble0_01 = 0x3F847AE147AE147BULL;
constexpr uint64_t kDouble1_05 = 0x3FF0CCCCCCCCCCCDULL;

// The codec's output as a vector.
template <class T>
Bytes encode(const T& record) {
    int length = 0;
    auto bytes = Thriftserialize::serialize(&record, &length);
    return Bytes(bytes.get(), bytes.get() + length);
}

template <class T>
void decodeInto(T* record, const Bytes& bytes) {
    Thriftserialize::deserialize(record, bytes.data(), static_cast<int>(bytes.size()));
}

template <class T>
T decode(const Bytes& bytes) {
    T record;
    decodeInto(&record, bytes);
    return record;
}

}  // namespace wire
