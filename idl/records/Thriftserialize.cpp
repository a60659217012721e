#include "idl/records/Thriftserialize.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>

#include "idl/records/DecodeBudget.h"

using apache::thrift::TConfiguration;
using apache::thrift::protocol::TBinaryProtocolT;
using apache::thrift::protocol::TList;
using apache::thrift::protocol::TMap;
using apache::thrift::protocol::TProtocol;
using apache::thrift::protocol::TProtocolException;
using apache::thrift::protocol::TSet;
using apache::thrift::protocol::TType;
using apache::thrift::transport::TMemoryBuffer;
using apache::thrift::transport::TTransportException;

namespace {
// The widest scalar the protocol reads at once.
constexpr int kReadSlack = 8;

// The binary protocol, with container counts checked against the bytes that
// really remain. The library counts a nested record (and the stop code) as
// 0 bytes, so a short input could otherwise announce thousands of elements
// and have them built before the decode fails; every element takes at least
// one byte. What the containers take in memory is charged against the
// decode's budget by the generated readers.
class BoundedBinaryProtocol : public TBinaryProtocolT<TMemoryBuffer>,
                              public kvdecode::MemoryBudget {
public:
    BoundedBinaryProtocol(std::shared_ptr<TMemoryBuffer> buffer, int32_t stringLimit,
                          int32_t containerLimit, uint64_t memoryBudget)
        : TBinaryProtocolT<TMemoryBuffer>(buffer, stringLimit, containerLimit, false, true),
          buffer_(buffer.get()),
          memoryLeft_(memoryBudget),
          memoryBudget_(memoryBudget) {}

    void chargeMemory(uint64_t bytes) override {
        if (bytes > memoryLeft_) {
            throw TProtocolException(TProtocolException::SIZE_LIMIT,
                                     "Containers exceed the decode's memory budget of " +
                                         std::to_string(memoryBudget_) + " bytes");
        }
        memoryLeft_ -= bytes;
    }

    // The library turns the type byte straight into a TType; a byte that names
    // no type (an HTML error page starts with '<') is refused here instead.
    uint32_t readFieldBegin_virt(std::string& /*name*/, TType& fieldType,
                                 int16_t& fieldId) override {
        uint32_t result = readTypeByte(fieldType);
        if (fieldType == apache::thrift::protocol::T_STOP) {
            fieldId = 0;
            return result;
        }
        return result + readI16(fieldId);
    }

    uint32_t readMapBegin_virt(TType& keyType, TType& valType, uint32_t& size) override {
        uint32_t result = readTypeByte(keyType);
        result += readTypeByte(valType);
        result += readCount(size);
        TMap map(keyType, valType, size);
        checkReadBytesAvailable(map);
        return result;
    }

    uint32_t readListBegin_virt(TType& elemType, uint32_t& size) override {
        uint32_t result = readTypeByte(elemType);
        result += readCount(size);
        TList list(elemType, size);
        checkReadBytesAvailable(list);
        return result;
    }

    uint32_t readSetBegin_virt(TType& elemType, uint32_t& size) override {
        uint32_t result = readTypeByte(elemType);
        result += readCount(size);
        TSet set(elemType, size);
        checkReadBytesAvailable(set);
        return result;
    }

    // The library's skip reads through the base protocol's own functions;
    // skipping through the virtual ones keeps the checks above in force.
    uint32_t skip_virt(TType type) override {
        return apache::thrift::protocol::skip(*static_cast<TProtocol*>(this), type);
    }

    void checkReadBytesAvailable(TSet& set) override { require(set.size_, minSize(set.elemType_)); }
    void checkReadBytesAvailable(TList& list) override {
        require(list.size_, minSize(list.elemType_));
    }
    void checkReadBytesAvailable(TMap& map) override {
        require(map.size_, minSize(map.keyType_) + minSize(map.valueType_));
    }

private:
    uint32_t readTypeByte(TType& type) {
        int8_t code = 0;
        uint32_t result = readByte(code);
        if (code < apache::thrift::protocol::T_STOP || code > apache::thrift::protocol::T_UTF16) {
            throw TProtocolException(TProtocolException::INVALID_DATA, "Unknown type code");
        }
        type = static_cast<TType>(code);
        return result;
    }

    uint32_t readCount(uint32_t& size) {
        int32_t count = 0;
        uint32_t result = readI32(count);
        if (count < 0) {
            throw TProtocolException(TProtocolException::NEGATIVE_SIZE);
        }
        if (container_limit_ && count > container_limit_) {
            throw TProtocolException(TProtocolException::SIZE_LIMIT);
        }
        size = static_cast<uint32_t>(count);
        return result;
    }

    uint64_t minSize(TType type) {
        return std::max<uint64_t>(1, static_cast<uint64_t>(getMinSerializedSize(type)));
    }

    void require(uint32_t count, uint64_t elementSize) {
        if (static_cast<uint64_t>(count) * elementSize > buffer_->available_read()) {
            throw TProtocolException(TProtocolException::SIZE_LIMIT,
                                     "Count exceeds the remaining input");
        }
    }

    TMemoryBuffer* buffer_;
    uint64_t memoryLeft_;
    uint64_t memoryBudget_;
};

// Observed by the buffer of an empty input, so that no read does arithmetic
// on a null pointer.
uint8_t g_noBytes[1] = {0};

}  // namespace

std::shared_ptr<TProtocol> Thriftserialize::boundedReader(const uint8_t* bytes, int length) {
    if (length < 0) {
        throw TTransportException(TTransportException::BAD_ARGS, "Negative input length");
    }
    if (length > INT_MAX - kReadSlack) {
        throw TTransportException(TTransportException::BAD_ARGS, "Input too large");
    }
    if (length == 0 || bytes == nullptr) {
        // Nothing to observe; the first read reports the end of the data.
        bytes = g_noBytes;
        length = 0;
    }
    // No count or length may announce more than the input holds. The few bytes
    // of slack let a read past the end report the transport's own end-of-data
    // error rather than a size error, as the reader of a short reply expects.
    const int recursionLimit = TConfiguration::DEFAULT_RECURSION_DEPTH;
    auto config =
        std::make_shared<TConfiguration>(length + kReadSlack, length + kReadSlack, recursionLimit);
    // OBSERVE never writes to the bytes; the cast only fits the constructor.
    auto buffer = std::make_shared<TMemoryBuffer>(
        const_cast<uint8_t*>(bytes), static_cast<uint32_t>(length), TMemoryBuffer::OBSERVE, config);
    // A string limit of 0 would mean none, so an empty input gets 1.
    return std::make_shared<BoundedBinaryProtocol>(buffer, length == 0 ? 1 : length,
                                                   kContainerLimit, decodeMemoryBudget(length));
}

std::vector<uint8_t> Thriftserialize::readWholeFile(const char* resolvedPath) {
    if (resolvedPath == nullptr || *resolvedPath == '\0') {
        throw TTransportException(TTransportException::NOT_OPEN, "No file to read");
    }
    std::ifstream in(resolvedPath, std::ios::binary | std::ios::ate);
    if (!in) {
        throw TTransportException(TTransportException::NOT_OPEN, "Cannot open file");
    }
    std::streamoff size = in.tellg();
    if (size < 0 || size > INT_MAX) {
        throw TTransportException(TTransportException::CORRUPTED_DATA, "File size out of range");
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        throw TTransportException(TTransportException::END_OF_FILE, "Cannot read file");
    }
    return bytes;
}

std::shared_ptr<uint8_t[]> Thriftserialize::copyOut(TMemoryBuffer& buffer, int* length) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    buffer.getBuffer(&data, &size);
    std::shared_ptr<uint8_t[]> out(new uint8_t[size == 0 ? 1 : size]);
    if (size > 0) std::memcpy(out.get(), data, size);
    if (length) *length = static_cast<int>(size);
    return out;
}
