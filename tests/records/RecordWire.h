// Builds expected Thrift binary bytes by hand, field by field, so that
// golden tests do not depend on the generated encoders they check.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace recordwire {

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

inline void append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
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
    Bytes b{elem};
    append(b, vI32(count));
    append(b, elems);
    return b;
}
inline Bytes vMap(uint8_t key, uint8_t val, int32_t count, const Bytes& entries = {}) {
    Bytes b{key, val};
    append(b, vI32(count));
    append(b, entries);
    return b;
}

// One record: field headers and values in the order they are added, then
// the stop byte from done().
class Rec {
public:
    Rec& field(uint8_t type, int16_t id, const Bytes& value) {
        bytes_.push_back(type);
        append(bytes_, vI16(id));
        append(bytes_, value);
        return *this;
    }
    Rec& byte(int16_t id, int8_t v) { return field(kByte, id, vByte(v)); }
    Rec& boolean(int16_t id, bool v) { return field(kBool, id, vBool(v)); }
    Rec& i16(int16_t id, int16_t v) { return field(kI16, id, vI16(v)); }
    Rec& i32(int16_t id, int32_t v) { return field(kI32, id, vI32(v)); }
    Rec& i64(int16_t id, int64_t v) { return field(kI64, id, vI64(v)); }
    // Doubles are given by their IEEE-754 bit pattern; 0 is 0.0.
    Rec& dbl(int16_t id, uint64_t bits) { return field(kDouble, id, vDoubleBits(bits)); }
    Rec& str(int16_t id, const std::string& s = "") { return field(kString, id, vStr(s)); }
    Rec& rec(int16_t id, const Bytes& record) { return field(kStruct, id, record); }
    Rec& list(int16_t id, uint8_t elem, int32_t count = 0, const Bytes& elems = {}) {
        return field(kList, id, vList(elem, count, elems));
    }
    Rec& map(int16_t id, uint8_t key, uint8_t val, int32_t count = 0, const Bytes& entries = {}) {
        return field(kMap, id, vMap(key, val, count, entries));
    }
    Bytes done() const {
        Bytes b = bytes_;
        b.push_back(0);
        return b;
    }

private:
    Bytes bytes_;
};

// Bit patterns of the doubles the records use as defaults.
constexpr uint64_t kDouble0 = 0;
constexpr uint64_t kDouble1 = 0x3FF0000000000000ULL;
constexpr uint64_t kDouble2 = 0x4000000000000000ULL;
constexpr uint64_t kDouble0_01 = 0x3F847AE147AE147BULL;
constexpr uint64_t kDouble1_05 = 0x3FF0CCCCCCCCCCCDULL;

}  // namespace recordwire
