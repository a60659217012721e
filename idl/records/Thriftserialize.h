// Encoding and decoding of whole records in the Thrift binary protocol.
//
// Every encoded unit (request and reply bodies, chat frames, data files,
// save files, binary fields holding a record) is one bare record. Bytes
// from outside are decoded only through boundedReader(), whose limits make a
// hostile length or count fail at once instead of reserving memory for it,
// and whose memory budget keeps what a decode builds in proportion to its
// input.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <thrift/TConfiguration.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include "idl/records/BoundedProtocol.h"

class Thriftserialize {
public:
    // Largest list, map or set count accepted when decoding.
    static constexpr int32_t kContainerLimit = 65536;
    // What one decode may hold in memory (its containers' elements as the
    // records lay them out, and the strings kept on the heap): a floor, and
    // so many bytes per input byte.
    static constexpr uint64_t kDecodeMemoryFloor = 1024 * 1024;
    static constexpr uint64_t kDecodeMemoryPerInputByte = 8;
    static constexpr uint64_t decodeMemoryBudget(int length) {
        return kDecodeMemoryFloor +
               kDecodeMemoryPerInputByte * static_cast<uint64_t>(length < 0 ? 0 : length);
    }
    // Size the encoder's buffer starts with; it grows as needed.
    static constexpr uint32_t kInitialBufferSize = 1024;

    // Encodes *record and returns exactly the written bytes; their count goes
    // to *length. Never fails for a value a record can hold.
    template <class T>
    static std::shared_ptr<uint8_t[]> serialize(const T* record, int* length) {
        auto buffer =
            std::make_shared<apache::thrift::transport::TMemoryBuffer>(kInitialBufferSize);
        apache::thrift::protocol::TBinaryProtocolT<apache::thrift::transport::TMemoryBuffer> proto(
            buffer);
        record->write(&proto);
        return copyOut(*buffer, length);
    }

    // Decodes one record from bytes, read in place. Errors are thrown
    // (TTransportException, TProtocolException); fields decoded before the
    // error keep their new values.
    template <class T>
    static void deserialize(T* record, const uint8_t* bytes, int length) {
        auto proto = boundedReader(bytes, length);
        record->read(proto.get());
    }

    template <class T>
    static void deserialize(T* record, const char* bytes, int length) {
        deserialize(record, reinterpret_cast<const uint8_t*>(bytes), length);
    }

    // Reads the whole file at an already resolved path and decodes one record
    // from it. A file that cannot be read throws TTransportException.
    template <class T>
    static void deserialize(T* record, const char* resolvedPath) {
        std::vector<uint8_t> bytes = readWholeFile(resolvedPath);
        deserialize(record, bytes.data(), static_cast<int>(bytes.size()));
    }

    // Decodes into a fresh record and assigns it to *record only when the
    // whole decode succeeded; otherwise *record is untouched and *error (when
    // given) says why.
    template <class T>
    static bool deserializeFresh(T* record, const uint8_t* bytes, int length,
                                 std::string* error = nullptr) {
        T fresh;
        try {
            deserialize(&fresh, bytes, length);
        } catch (const std::exception& e) {
            if (error) *error = e.what();
            return false;
        }
        *record = std::move(fresh);
        return true;
    }

    // Decodes a `binary` field that holds an encoded record. An empty or
    // undecodable blob reports false and leaves *record untouched.
    template <class T>
    static bool deserializeBinary(const std::string& blob, T* record) {
        if (blob.empty()) return false;
        if (blob.size() > static_cast<size_t>(INT32_MAX)) return false;
        return deserializeFresh(record, reinterpret_cast<const uint8_t*>(blob.data()),
                                static_cast<int>(blob.size()));
    }

    // Encodes a record into the bytes of a `binary` field.
    template <class T>
    static std::string serializeBinary(const T& record) {
        int length = 0;
        std::shared_ptr<uint8_t[]> bytes = serialize(&record, &length);
        return std::string(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(length));
    }

    // The one decoding entry point: a protocol over a memory buffer observing
    // the caller's bytes, with the message size, string length, container
    // count and container memory bounded. No bytes (a null pointer among
    // them) fail as a read past the end does. The bytes must outlive the
    // returned protocol.
    // A record read through it takes the generated reader of this protocol.
    static std::shared_ptr<kvdecode::BoundedProtocol> boundedReader(const uint8_t* bytes,
                                                                    int length);

    // The whole content of a file. Throws TTransportException when it cannot
    // be read or is larger than a decodable unit.
    static std::vector<uint8_t> readWholeFile(const char* resolvedPath);

private:
    static std::shared_ptr<uint8_t[]> copyOut(apache::thrift::transport::TMemoryBuffer& buffer,
                                              int* length);
};
