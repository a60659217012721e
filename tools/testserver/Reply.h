// A scripted answer of a test server: a status, a body (an encoded record or
// raw bytes), an optional delay, and the faults a real network shows.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "idl/records/Thriftserialize.h"

namespace testserver {

struct Reply {
    enum class Fault {
        None,
        // The status with no body at all.
        EmptyBody,
        // Bytes that decode as no record.
        Garbage,
        // The whole length is announced, cutAfter bytes are sent, then the
        // connection closes.
        CloseMidBody,
        // The body goes out gzip-compressed with Content-Encoding: gzip.
        Gzip,
        // A body that never ends: chunked, until the client goes away.
        Endless,
    };

    int status = 200;
    std::string body;
    int delayMs = 0;
    Fault fault = Fault::None;
    size_t cutAfter = 0;
    std::vector<std::pair<std::string, std::string>> headers;

    static Reply bytes(std::string raw, int status = 200) {
        Reply r;
        r.body = std::move(raw);
        r.status = status;
        return r;
    }
    template <class Record>
    static Reply record(const Record& value) {
        return bytes(Thriftserialize::serializeBinary(value));
    }
    static Reply withStatus(int status) {
        Reply r;
        r.status = status;
        r.body = "error " + std::to_string(status);
        return r;
    }
    static Reply empty() {
        Reply r;
        r.fault = Fault::EmptyBody;
        return r;
    }
    static Reply garbage() {
        Reply r;
        r.fault = Fault::Garbage;
        return r;
    }
    Reply& delayed(int ms) {
        delayMs = ms;
        return *this;
    }
    Reply& closedAfter(size_t bytesSent) {
        fault = Fault::CloseMidBody;
        cutAfter = bytesSent;
        return *this;
    }
    Reply& gzipped() {
        fault = Fault::Gzip;
        return *this;
    }
    static Reply endless() {
        Reply r;
        r.fault = Fault::Endless;
        return r;
    }
};

// Bytes that are no binary-protocol record: a field header announcing a
// string far longer than the body.
std::string garbageBytes();
// gzip (RFC 1952) encoding of the bytes.
std::string gzipBytes(const std::string& raw);

}  // namespace testserver
