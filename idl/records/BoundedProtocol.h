// The protocol of the bounded reader: Thrift's binary protocol over a memory
// buffer, with every count checked against the bytes that remain and what a
// decode builds in memory charged against its budget.
//
// The generated readers have an overload for this exact type, so a decode
// through it reads each field with a direct, inlined call and charges its
// containers and strings without a cast. Read through the generic TProtocol
// interface it still checks type codes and counts, but keeps no budget.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

// The per-field reads are small and run once per field: kept inline in the
// generated readers whatever the compiler's own estimate.
#if defined(__GNUC__)
#define KV_DECODE_INLINE inline __attribute__((always_inline))
#define KV_DECODE_COLD __attribute__((noinline, cold))
#else
#define KV_DECODE_INLINE inline
#define KV_DECODE_COLD
#endif

namespace kvdecode {

// The bounded reader's input: a memory buffer that hands out the next few
// bytes in place, so a fixed-size read is one bounds check and a load.
class BoundedBuffer final : public apache::thrift::transport::TMemoryBuffer {
public:
    using TMemoryBuffer::TMemoryBuffer;

    // The next n bytes, consumed; null, consuming nothing, when fewer remain.
    KV_DECODE_INLINE const uint8_t* take(uint32_t n) {
        if (static_cast<size_t>(rBound_ - rBase_) < n) return nullptr;
        const uint8_t* at = rBase_;
        rBase_ += n;
        return at;
    }

    // The next n bytes, not consumed; null when fewer remain.
    KV_DECODE_INLINE const uint8_t* look(uint32_t n) const {
        return static_cast<size_t>(rBound_ - rBase_) < n ? nullptr : rBase_;
    }

    // Consumes n bytes that look() has shown.
    KV_DECODE_INLINE void pass(uint32_t n) { rBase_ += n; }

    // take() for a string's bytes, counted against the message size as the
    // library's borrow-and-consume counts them.
    KV_DECODE_INLINE const uint8_t* takeCounted(uint32_t n) {
        const uint8_t* at = take(n);
        if (at) countConsumedMessageBytes(n);
        return at;
    }
};

class BoundedProtocol final
    : public apache::thrift::protocol::TBinaryProtocolT<apache::thrift::transport::TMemoryBuffer> {
    using Base =
        apache::thrift::protocol::TBinaryProtocolT<apache::thrift::transport::TMemoryBuffer>;
    using TType = apache::thrift::protocol::TType;
    using TProtocolException = apache::thrift::protocol::TProtocolException;

public:
    BoundedProtocol(std::shared_ptr<BoundedBuffer> buffer, int32_t stringLimit,
                    int32_t containerLimit, uint64_t memoryBudget)
        : Base(buffer, stringLimit, containerLimit, false, true),
          buffer_(buffer.get()),
          memoryLeft_(memoryBudget),
          memoryBudget_(memoryBudget),
          inPlace_(std::string().capacity()) {}

    // Throws TProtocolException (SIZE_LIMIT) when the decode would hold more
    // than its budget.
    KV_DECODE_INLINE void chargeMemory(uint64_t bytes) {
        if (bytes > memoryLeft_) refuseMemory();
        memoryLeft_ -= bytes;
    }

    uint64_t memoryBudget() const { return memoryBudget_; }
    uint64_t memoryCharged() const { return memoryBudget_ - memoryLeft_; }

    // The struct's name is not on the wire.
    KV_DECODE_INLINE uint32_t readStructBegin(std::string& name) {
        name.clear();
        return 0;
    }

    // Fixed-size values straight from the buffer; a short input takes the
    // library's path, which fails as it always has.
    KV_DECODE_INLINE uint32_t readBool(bool& value) {
        const uint8_t* at = buffer_->take(1);
        if (!at) return Base::readBool(value);
        value = *at != 0;
        return 1;
    }

    KV_DECODE_INLINE uint32_t readByte(int8_t& byte) {
        const uint8_t* at = buffer_->take(1);
        if (!at) return Base::readByte(byte);
        byte = static_cast<int8_t>(*at);
        return 1;
    }

    KV_DECODE_INLINE uint32_t readI16(int16_t& i16) {
        const uint8_t* at = buffer_->take(2);
        if (!at) return Base::readI16(i16);
        i16 = static_cast<int16_t>(fromWire<uint16_t>(at));
        return 2;
    }

    KV_DECODE_INLINE uint32_t readI32(int32_t& i32) {
        const uint8_t* at = buffer_->take(4);
        if (!at) return Base::readI32(i32);
        i32 = static_cast<int32_t>(fromWire<uint32_t>(at));
        return 4;
    }

    KV_DECODE_INLINE uint32_t readI64(int64_t& i64) {
        const uint8_t* at = buffer_->take(8);
        if (!at) return Base::readI64(i64);
        i64 = static_cast<int64_t>(fromWire<uint64_t>(at));
        return 8;
    }

    KV_DECODE_INLINE uint32_t readDouble(double& dub) {
        static_assert(sizeof(double) == sizeof(uint64_t), "a double is 8 bytes on the wire");
        const uint8_t* at = buffer_->take(8);
        if (!at) return Base::readDouble(dub);
        const uint64_t bits = fromWire<uint64_t>(at);
        std::memcpy(&dub, &bits, sizeof(dub));
        return 8;
    }

    // The library turns the type byte straight into a TType; a byte that
    // names no type (an HTML error page starts with '<') is refused here.
    KV_DECODE_INLINE uint32_t readFieldBegin(std::string& /*name*/, TType& fieldType,
                                             int16_t& fieldId) {
        if (const uint8_t* at = buffer_->look(3)) {
            const int8_t code = static_cast<int8_t>(at[0]);
            if (code == apache::thrift::protocol::T_STOP) {
                buffer_->pass(1);
                fieldType = apache::thrift::protocol::T_STOP;
                fieldId = 0;
                return 1;
            }
            if (code < apache::thrift::protocol::T_STOP ||
                code > apache::thrift::protocol::T_UTF16) {
                buffer_->pass(1);
                refuseTypeCode();
            }
            buffer_->pass(3);
            fieldType = static_cast<TType>(code);
            fieldId = static_cast<int16_t>(fromWire<uint16_t>(at + 1));
            return 3;
        }
        // Fewer than three bytes left: the stop code, or a short input.
        uint8_t bytes[3];
        trans_->readAll(bytes, 1);
        const int8_t code = static_cast<int8_t>(bytes[0]);
        if (code == apache::thrift::protocol::T_STOP) {
            fieldType = apache::thrift::protocol::T_STOP;
            fieldId = 0;
            return 1;
        }
        if (code < apache::thrift::protocol::T_STOP || code > apache::thrift::protocol::T_UTF16) {
            refuseTypeCode();
        }
        fieldType = static_cast<TType>(code);
        trans_->readAll(bytes + 1, 2);
        fieldId = static_cast<int16_t>((static_cast<uint16_t>(bytes[1]) << 8) | bytes[2]);
        return 3;
    }

    // The library counts a nested record (and the stop code) as 0 bytes, so
    // a short input could otherwise announce thousands of elements and have
    // them built before the decode fails; every element takes at least one
    // byte.
    KV_DECODE_INLINE uint32_t readMapBegin(TType& keyType, TType& valType, uint32_t& size) {
        uint32_t result = readTypeByte(keyType);
        result += readTypeByte(valType);
        result += readCount(size);
        require(size, minSize(keyType) + minSize(valType));
        return result;
    }

    KV_DECODE_INLINE uint32_t readListBegin(TType& elemType, uint32_t& size) {
        uint32_t result = readTypeByte(elemType);
        result += readCount(size);
        require(size, minSize(elemType));
        return result;
    }

    KV_DECODE_INLINE uint32_t readSetBegin(TType& elemType, uint32_t& size) {
        uint32_t result = readTypeByte(elemType);
        result += readCount(size);
        require(size, minSize(elemType));
        return result;
    }

    // A string's bytes past what the string keeps in place are held on the
    // heap.
    template <class StrType>
    KV_DECODE_INLINE uint32_t readString(StrType& str) {
        int32_t size = 0;
        uint32_t result = readI32(size);
        const uint8_t* at = nullptr;
        if (size > 0 && (string_limit_ <= 0 || size <= string_limit_) &&
            (at = buffer_->takeCounted(static_cast<uint32_t>(size))) != nullptr) {
            str.assign(reinterpret_cast<const char*>(at), static_cast<size_t>(size));
            result += static_cast<uint32_t>(size);
        } else {
            // The library's checks and errors for an empty, negative, too
            // long or short string.
            result += readStringBody(str, size);
        }
        chargeString(str.size());
        return result;
    }

    uint32_t readBinary(std::string& str) { return readString(str); }

    // Thrift's skip over this type, so that skipped values pass the checks
    // above too.
    uint32_t skip(TType type) { return apache::thrift::protocol::skip(*this, type); }

    // The generic interface, kept to the same checks.
    uint32_t readFieldBegin_virt(std::string& name, TType& fieldType, int16_t& fieldId) override {
        return readFieldBegin(name, fieldType, fieldId);
    }
    uint32_t readMapBegin_virt(TType& keyType, TType& valType, uint32_t& size) override {
        return readMapBegin(keyType, valType, size);
    }
    uint32_t readListBegin_virt(TType& elemType, uint32_t& size) override {
        return readListBegin(elemType, size);
    }
    uint32_t readSetBegin_virt(TType& elemType, uint32_t& size) override {
        return readSetBegin(elemType, size);
    }
    // The library's skip reads through the base protocol's own functions;
    // skipping through the virtual ones keeps the checks above in force.
    uint32_t skip_virt(TType type) override {
        return apache::thrift::protocol::skip(
            *static_cast<apache::thrift::protocol::TProtocol*>(this), type);
    }

    void checkReadBytesAvailable(apache::thrift::protocol::TSet& set) override {
        require(set.size_, minSize(set.elemType_));
    }
    void checkReadBytesAvailable(apache::thrift::protocol::TList& list) override {
        require(list.size_, minSize(list.elemType_));
    }
    void checkReadBytesAvailable(apache::thrift::protocol::TMap& map) override {
        require(map.size_, minSize(map.keyType_) + minSize(map.valueType_));
    }

private:
    KV_DECODE_INLINE void chargeString(size_t length) {
        if (length > inPlace_) chargeMemory(static_cast<uint64_t>(length) + 1);
    }

    // Big-endian on the wire.
    template <class Unsigned>
    KV_DECODE_INLINE static Unsigned fromWire(const uint8_t* at) {
        Unsigned value = 0;
        for (size_t i = 0; i < sizeof(Unsigned); ++i) {
            value = static_cast<Unsigned>((value << 8) | at[i]);
        }
        return value;
    }

    [[noreturn]] KV_DECODE_COLD static void refuseTypeCode() {
        throw TProtocolException(TProtocolException::INVALID_DATA, "Unknown type code");
    }

    [[noreturn]] KV_DECODE_COLD static void refuseCount(bool negative) {
        if (negative) throw TProtocolException(TProtocolException::NEGATIVE_SIZE);
        throw TProtocolException(TProtocolException::SIZE_LIMIT);
    }

    [[noreturn]] KV_DECODE_COLD static void refuseRemaining() {
        throw TProtocolException(TProtocolException::SIZE_LIMIT,
                                 "Count exceeds the remaining input");
    }

    [[noreturn]] KV_DECODE_COLD void refuseMemory() const {
        throw TProtocolException(
            TProtocolException::SIZE_LIMIT,
            "The decode exceeds its memory budget of " + std::to_string(memoryBudget_) + " bytes");
    }

    KV_DECODE_INLINE uint32_t readTypeByte(TType& type) {
        int8_t code = 0;
        uint32_t result = readByte(code);
        if (code < apache::thrift::protocol::T_STOP || code > apache::thrift::protocol::T_UTF16) {
            refuseTypeCode();
        }
        type = static_cast<TType>(code);
        return result;
    }

    KV_DECODE_INLINE uint32_t readCount(uint32_t& size) {
        int32_t count = 0;
        uint32_t result = readI32(count);
        if (count < 0 || (container_limit_ && count > container_limit_)) refuseCount(count < 0);
        size = static_cast<uint32_t>(count);
        return result;
    }

    KV_DECODE_INLINE uint64_t minSize(TType type) {
        return std::max<uint64_t>(1, static_cast<uint64_t>(getMinSerializedSize(type)));
    }

    KV_DECODE_INLINE void require(uint32_t count, uint64_t elementSize) {
        if (static_cast<uint64_t>(count) * elementSize > buffer_->available_read()) {
            refuseRemaining();
        }
    }

    BoundedBuffer* buffer_;
    uint64_t memoryLeft_;
    uint64_t memoryBudget_;
    // What a std::string keeps without allocating.
    size_t inPlace_;
};

}  // namespace kvdecode
