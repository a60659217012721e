#include "quorvel/net/HttpCallTransfer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <curl/curl.h>
#include <strings.h>

#include "quorvel/net/HttpTransferHandle.h"
#include "quorvel/net/HttpWorkerClient.h"

namespace {

bool isSuccessStatus(long status) { return status == 200 || status == 206; }

// A reply body while it arrives. A body whose length the reply announces
// (uncompressed) goes straight into a buffer of that size. Any other arrives
// in blocks of fixed size, joined once it is whole, on the worker: a vector
// grown as the bytes come would hold its old and its new buffer at every
// doubling, half again past the cap at the last one. So a body that never
// ends holds one cap at most before it fails, and only a complete body of
// unknown length holds its size twice, for the moment of the join.
class BodySink {
public:
    static constexpr size_t kBlockSize = 64 * 1024;

    // The announced length of the body as it arrives, or -1; set before the
    // first byte.
    void expect(long long length) {
        if (length > 0 && static_cast<unsigned long long>(length) <= HttpWorkerClient::kMaxBodySize)
            whole_.reserve(static_cast<size_t>(length));
    }

    // A new reply (a redirect, an interim status) replaces what came before.
    void restart() {
        drop();
        std::vector<unsigned char>().swap(whole_);
        started_ = false;
    }

    // False, and everything received dropped, when the body would grow past
    // the cap.
    bool append(const char* data, size_t bytes) {
        if (bytes > HttpWorkerClient::kMaxBodySize - size_) {
            overflow_ = true;
            drop();
            return false;
        }
        size_ += bytes;
        if (whole_.capacity() - whole_.size() >= bytes && blocks_.empty()) {
            whole_.insert(whole_.end(), data, data + bytes);
            return true;
        }
        while (bytes > 0) {
            if (blocks_.empty() || blocks_.back().size() == kBlockSize) {
                blocks_.emplace_back();
                blocks_.back().reserve(kBlockSize);
            }
            std::vector<unsigned char>& block = blocks_.back();
            const size_t n = std::min(bytes, kBlockSize - block.size());
            block.insert(block.end(), data, data + n);
            data += n;
            bytes -= n;
        }
        return true;
    }

    std::vector<unsigned char> take() {
        std::vector<unsigned char> body;
        body.swap(whole_);
        if (!blocks_.empty()) {
            body.reserve(size_);
            for (std::vector<unsigned char>& block : blocks_) {
                body.insert(body.end(), block.begin(), block.end());
                std::vector<unsigned char>().swap(block);
            }
        }
        drop();
        return body;
    }

    void drop() {
        std::vector<std::vector<unsigned char>>().swap(blocks_);
        std::vector<unsigned char>().swap(whole_);
        size_ = 0;
    }

    bool overflowed() const { return overflow_; }
    // Whether the first byte of the current reply has come.
    bool started() const { return started_; }
    void start() { started_ = true; }
    // Set when the current reply's body is compressed: its length is not the
    // body's.
    bool encoded = false;
    CURL* easy = nullptr;

private:
    std::vector<unsigned char> whole_;
    std::vector<std::vector<unsigned char>> blocks_;
    size_t size_ = 0;
    bool overflow_ = false;
    bool started_ = false;
};

size_t bodyHeader(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t bytes = size * count;
    if (bytes >= 5 && std::strncmp(data, "HTTP/", 5) == 0) {
        sink->restart();
        sink->encoded = false;
    } else if (bytes > 17 && strncasecmp(data, "Content-Encoding:", 17) == 0) {
        const char* value = data + 17;
        const char* end = data + bytes;
        while (value < end && (*value == ' ' || *value == '\t')) ++value;
        const size_t left = static_cast<size_t>(end - value);
        sink->encoded = !(left >= 8 && strncasecmp(value, "identity", 8) == 0);
    }
    return bytes;
}

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t bytes = size * count;
    if (!sink->started()) {
        sink->start();
        curl_off_t announced = -1;
        if (!sink->encoded && curl_easy_getinfo(sink->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                                                &announced) == CURLE_OK)
            sink->expect(static_cast<long long>(announced));
    }
    return sink->append(data, bytes) ? bytes : 0;
}

}  // namespace

HttpTransferOutcome HttpCallTransfer::run(HttpTransferRequest* request) {
    HttpTransferOutcome outcome;
    CURL* easy = handle_.easy();
    handle_.prepare();
    curl_slist* headers = HttpTransferHandle::headerList(request->getHeaders());
    BodySink sink;
    sink.easy = easy;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_URL, request->getUrl().c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, bodyHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip");
    if (request->getRequestType() == HttpTransferRequest::kTypeGet) {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    } else {
        const std::vector<char>& data = request->getRequestData();
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(data.size()));
        // Never null: libcurl would read the body from stdin then.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, data.empty() ? "" : data.data());
    }
    CURLcode code = handle_.run(request, nullptr);
    long status = 0;
    bool haveStatus = curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK;
    curl_off_t announced = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    // Bytes as they came over the wire: a compressed reply announces its
    // compressed length, so the decoded body size cannot be compared with it.
    curl_off_t received = 0;
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    curl_slist_free_all(headers);
    outcome.statusCode = haveStatus && status != 0 ? static_cast<int>(status) : -1;
    bool ok = code == CURLE_OK && haveStatus && isSuccessStatus(status) &&
              (announced < 0 || received == announced);
    if (ok) {
        outcome.succeeded = true;
        outcome.body = sink.take();
        return outcome;
    }
    sink.drop();
    if (sink.overflowed())
        handle_.setError("Reply body larger than " +
                         std::to_string(HttpWorkerClient::kMaxBodySize) + " bytes");
    if (code == CURLE_OK && isSuccessStatus(status) && announced >= 0 && received != announced)
        handle_.setError("Reply length " + std::to_string(static_cast<long long>(received)) +
                         " differs from announced " +
                         std::to_string(static_cast<long long>(announced)));
    handle_.fail(outcome, code, status);
    return outcome;
}
