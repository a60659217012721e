/*
 * Answers HTTP requests with stored byte strings and bends the replies by a rule kept for each
 * path. A request goes through handle(), which records it, copies the file and its rule under the
 * mutex, works out the byte range and then picks a way to send the body. The content providers it
 * sets run after handle() has returned, so they hold the body through a shared pointer. Requests
 * are recorded before the outcome is decided, so those answered with 404 or 416 show up in
 * requests() too.
 */
#include "tools/testserver/DownloadServer.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <httplib.h>

#include "tools/testserver/ReplyWriter.h"

namespace testserver {

namespace {

// "bytes=N-" or "bytes=N-M"; false for anything else.
bool parseRange(const std::string& header, long long* first, long long* last) {
    // Takes a single range with a start: "bytes=-5" fails because strtoll reads -5 and no dash
    // follows, and "bytes=0-3,6-9" fails at the comma. On false, *first and *last may already be
    // written, so a caller must go by the result alone.
    const std::string prefix = "bytes=";
    if (header.compare(0, prefix.size(), prefix) != 0) return false;
    const char* text = header.c_str() + prefix.size();
    char* end = nullptr;
    long long start = std::strtoll(text, &end, 10);
    if (end == text || *end != '-' || start < 0) return false;
    const char* rest = end + 1;
    *first = start;
    *last = -1;
    if (*rest != '\0') {
        long long stop = std::strtoll(rest, &end, 10);
        if (end == rest || *end != '\0' || stop < start) return false;
        *last = stop;
    }
    return true;
}

}  // namespace

DownloadServer::DownloadServer() : DownloadServer(Limits()) {}

DownloadServer::DownloadServer(Limits limits) : LoopbackServer(limits) {
    // handle() does the whole range work itself, status and Content-Range included, so the body
    // must not be sliced a second time.
    keepRangesToHandlers(http());
    // GET handlers serve HEAD too; the library then sends the headers alone.
    http().Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    });
    start();
}

// Stops here, while the maps and the mutex that handle() uses still exist; by the time the base
// destructor runs they are gone.
DownloadServer::~DownloadServer() { stop(); }

std::string DownloadServer::patternBytes(size_t size) {
    std::string bytes(size, '\0');
    // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256
    // is (1792 + 1) & 0xff = 1.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return bytes;
}

void DownloadServer::addFile(const std::string& path, std::string bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_files[path] = std::move(bytes);
}

void DownloadServer::setBehaviour(const std::string& path, DownloadBehaviour behaviour) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_behaviours[path] = behaviour;
}

std::vector<RecordedDownload> DownloadServer::requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::vector<RecordedDownload> DownloadServer::transfers() const {
    // requests() locks m_mutex and returns a copy, so this method must not hold the mutex itself.
    std::vector<RecordedDownload> all = requests();
    std::vector<RecordedDownload> gets;
    for (const RecordedDownload& each : all) {
        if (each.method == "GET") gets.push_back(each);
    }
    return gets;
}

void DownloadServer::handle(const httplib::Request& request, httplib::Response& response) {
    touch();
    bool head = request.method == "HEAD";
    std::shared_ptr<std::string> file;
    DownloadBehaviour behaviour;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(
            {request.method, request.path, request.get_header_value("Range"), request.remote_port});
        auto found = m_files.find(request.path);
        // A copy of the file, so a later addFile() for the same path cannot change a reply that is
        // under way.
        if (found != m_files.end()) file = std::make_shared<std::string>(found->second);
        auto rule = m_behaviours.find(request.path);
        if (rule != m_behaviours.end()) behaviour = rule->second;
    }
    if (!file || behaviour.notFound) {
        response.status = 404;
        response.set_content("not found", "text/plain");
        return;
    }

    const long long size = static_cast<long long>(file->size());
    long long first = 0;
    long long last = size - 1;
    response.status = 200;
    std::string rangeHeader = request.get_header_value("Range");
    long long wantFirst = 0;
    long long wantLast = -1;
    if (!rangeHeader.empty() && !behaviour.ignoreRange &&
        parseRange(rangeHeader, &wantFirst, &wantLast)) {
        if (wantFirst >= size) {
            response.status = 416;
            response.set_header("Content-Range", "bytes */" + std::to_string(size));
            response.set_content("", kOpaqueType);
            return;
        }
        first = wantFirst;
        // An open end or one past the file stops at the last byte: on 10 bytes, both "bytes=4-"
        // and "bytes=4-99" send 4 to 9, six bytes, as "bytes 4-9/10".
        if (wantLast >= 0) last = std::min(wantLast, size - 1);
        response.status = 206;
        response.set_header("Content-Range", "bytes " + std::to_string(first) + "-" +
                                                 std::to_string(last) + "/" + std::to_string(size));
    }
    response.set_header("Accept-Ranges", "bytes");
    auto body = std::make_shared<std::string>(
        file->substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1)));
    bool chunked = head ? behaviour.noLengthOnHead : behaviour.noLength;
    size_t limit = body->size();
    // The cut counts from the start of the range, not of the file: "bytes=4-" with cutAfter 2
    // sends bytes 4 and 5.
    if (!head && behaviour.cutAfter >= 0)
        limit = std::min(limit, static_cast<size_t>(behaviour.cutAfter));
    bool cut = limit < body->size();
    size_t piece = behaviour.trickleBytes > 0 ? behaviour.trickleBytes : 64 * 1024;
    int delayMs = behaviour.trickleBytes > 0 ? behaviour.trickleDelayMs : 0;

    // Comes before the other senders, so for a GET endless overrides noLength, cutAfter and the
    // trickle. An empty body is left out because the provider takes the offset modulo its size.
    if (!head && behaviour.endless && !body->empty()) {
        response.set_chunked_content_provider(
            kOpaqueType, [body](size_t offset, httplib::DataSink& sink) {
                const size_t at = offset % body->size();
                return sink.write(body->data() + at, body->size() - at);
            });
        return;
    }
    if (head && !chunked) {
        // The library answers HEAD with the length of the body it was given.
        response.set_content(*body, kOpaqueType);
        return;
    }
    if (chunked) {
        response.set_chunked_content_provider(
            kOpaqueType,
            [this, body, limit, cut, piece, delayMs](size_t offset, httplib::DataSink& sink) {
                // A whole body ends with done(); a cut one returns false instead, so the client
                // sees the chunked stream break off without its end.
                if (offset >= limit) {
                    if (cut) return false;
                    sink.done();
                    return true;
                }
                size_t n = std::min(piece, limit - offset);
                sink.write(body->data() + offset, n);
                if (delayMs > 0 && !pause(std::chrono::milliseconds(delayMs))) return false;
                return true;
            });
        return;
    }
    response.set_content_provider(
        body->size(), kOpaqueType,
        [this, body, limit, piece, delayMs](size_t offset, size_t length, httplib::DataSink& sink) {
            if (offset >= limit) return false;  // closes the connection mid-body
            // With 10 bytes, a limit of 7 and pieces of 3, the calls send 3, 3 and 1 bytes, and
            // the next one finds offset 7 at the limit.
            size_t n = std::min({piece, length, limit - offset});
            sink.write(body->data() + offset, n);
            if (delayMs > 0 && !pause(std::chrono::milliseconds(delayMs))) return false;
            return true;
        });
}

}  // namespace testserver
