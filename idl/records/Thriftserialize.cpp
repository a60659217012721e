#include "idl/records/Thriftserialize.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>

using apache::thrift::TConfiguration;
using apache::thrift::transport::TMemoryBuffer;
using apache::thrift::transport::TTransportException;

namespace {
// The widest scalar the protocol reads at once.
constexpr int kReadSlack = 8;

// Observed by the buffer of an empty input, so that no read does arithmetic
// on a null pointer.
uint8_t g_noBytes[1] = {0};

}  // namespace

std::shared_ptr<kvdecode::BoundedProtocol> Thriftserialize::boundedReader(const uint8_t* bytes,
                                                                          int length) {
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
    auto buffer = std::make_shared<kvdecode::BoundedBuffer>(
        const_cast<uint8_t*>(bytes), static_cast<uint32_t>(length), TMemoryBuffer::OBSERVE, config);
    // A string limit of 0 would mean none, so an empty input gets 1.
    return std::make_shared<kvdecode::BoundedProtocol>(buffer, length == 0 ? 1 : length,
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
