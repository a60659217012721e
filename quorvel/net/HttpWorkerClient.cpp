#include "quorvel/net/HttpWorkerClient.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

#include <curl/curl.h>
#include <strings.h>
#include <sys/stat.h>

#include "quorvel/net/HttpResponce.h"
#include "quorvel/net/HttpTransfer.h"

namespace {

constexpr long kMaxRedirects = 5;
// How long the worker waits on the transfer's sockets before looking at the
// cancel and quit flags again.
constexpr int kPollMs = 1000;
const char* const kAllowedProtocols = "http,https";

bool isSuccessStatus(long status) { return status == 200 || status == 206; }

void logLine(const char* text) { std::fprintf(stderr, "%s\n", text); }

long long fileSize(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return -1;
    return static_cast<long long>(info.st_size);
}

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

// The worker's side: one easy handle for the client's life, so connections
// kept by the client's multi handle are reused from call to call.
class HttpWorkerClient::Transfer {
public:
    explicit Transfer(HttpWorkerClient& owner) : m_owner(owner), m_easy(curl_easy_init()) {
        m_errorBuffer[0] = '\0';
    }
    ~Transfer() {
        if (m_easy != nullptr) curl_easy_cleanup(m_easy);
        curl_slist_free_all(m_connectTo);
    }

    Outcome run(HttpTransferRequest* request) {
        Outcome outcome;
        if (m_easy == nullptr) {
            outcome.errorText = "No transfer handle";
            return outcome;
        }
        switch (request->getRequestType()) {
            case HttpTransferRequest::kTypeGet:
            case HttpTransferRequest::kTypePost:
                return call(request);
            case HttpTransferRequest::kTypeDownload:
                return download(request);
            default:
                outcome.errorText = "Unknown request type";
                return outcome;
        }
    }

private:
    // State of one download while libcurl writes it.
    struct DownloadState {
        Transfer* transfer = nullptr;
        HttpTransferRequest* request = nullptr;
        HttpResponce* record = nullptr;
        std::string tempPath;
        int currentLength = -1;
        long long progressBase = 0;
        long long rangeStart = -1;  // from the reply's Content-Range
        long long rangeTotal = -1;  // the whole file's size, from the same
        long long probedTotal = -1;
        // The size the file may reach, set when the body starts: the probe's
        // length, else the reply's, else the client's cap.
        long long limit = -1;
        long long written = 0;
        bool started = false;
        bool overrun = false;
        bool discarding = false;
        bool rangeMismatch = false;
        bool writeFailed = false;
    };

    void applyCommon() {
        curl_easy_reset(m_easy);
        m_errorBuffer[0] = '\0';
        long connectMs = 0;
        long totalMs = 0;
        std::string route;
        {
            std::lock_guard<std::mutex> lock(m_owner.m_timeoutMutex);
            connectMs = m_owner.m_connectTimeoutMs;
            totalMs = m_owner.m_totalTimeoutMs;
            route = m_owner.m_connectTo;
            m_downloadSizeLimit = m_owner.m_downloadSizeLimit;
        }
        curl_slist_free_all(m_connectTo);
        m_connectTo = nullptr;
        if (!route.empty()) {
            m_connectTo = curl_slist_append(nullptr, route.c_str());
            curl_easy_setopt(m_easy, CURLOPT_CONNECT_TO, m_connectTo);
            curl_easy_setopt(m_easy, CURLOPT_FORBID_REUSE, 1L);
        }
        curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_errorBuffer);
        curl_easy_setopt(m_easy, CURLOPT_TIMEOUT_MS, totalMs);
        curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
        curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
        curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
        curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    }

    static curl_slist* headerList(const std::vector<std::string>& lines) {
        curl_slist* list = nullptr;
        for (const std::string& line : lines) {
            curl_slist* grown = curl_slist_append(list, line.c_str());
            if (grown == nullptr) break;
            list = grown;
        }
        return list;
    }

    // Runs the prepared transfer in the client's multi handle until it ends,
    // is canceled, or the client quits.
    CURLcode runMulti(HttpTransferRequest* request, HttpResponce* downloadRecord) {
        CURLM* multi = static_cast<CURLM*>(m_owner.m_multi);
        if (curl_multi_add_handle(multi, m_easy) != CURLM_OK) return CURLE_FAILED_INIT;
        int running = 0;
        curl_multi_perform(multi, &running);
        if (downloadRecord != nullptr) downloadRecord->setProgressPercent(0.0f);
        bool aborted = false;
        while (running > 0) {
            if (request->getCanceled() || m_owner.m_quit.load()) {
                aborted = true;
                break;
            }
            int ready = 0;
            if (curl_multi_poll(multi, nullptr, 0, kPollMs, &ready) != CURLM_OK) {
                aborted = true;
                break;
            }
            curl_multi_perform(multi, &running);
        }
        CURLcode result = aborted ? CURLE_ABORTED_BY_CALLBACK : CURLE_OK;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (!aborted && message->msg == CURLMSG_DONE && message->easy_handle == m_easy) {
                result = message->data.result;
            }
        }
        curl_multi_remove_handle(multi, m_easy);
        if (aborted) std::snprintf(m_errorBuffer, sizeof m_errorBuffer, "Request canceled");
        return result;
    }

    void fail(Outcome& outcome, CURLcode code, long status) {
        outcome.succeeded = false;
        if (m_errorBuffer[0] != '\0') {
            outcome.errorText = m_errorBuffer;
        } else if (code != CURLE_OK) {
            outcome.errorText = curl_easy_strerror(code);
        } else {
            outcome.errorText = "HTTP status " + std::to_string(status);
        }
    }

    Outcome call(HttpTransferRequest* request) {
        Outcome outcome;
        applyCommon();
        curl_slist* headers = headerList(request->getHeaders());
        BodySink sink;
        sink.easy = m_easy;
        curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(m_easy, CURLOPT_URL, request->getUrl().c_str());
        curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, writeBody);
        curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, bodyHeader);
        curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, &sink);
        curl_easy_setopt(m_easy, CURLOPT_ACCEPT_ENCODING, "gzip");
        if (request->getRequestType() == HttpTransferRequest::kTypeGet) {
            curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
        } else {
            const std::vector<char>& data = request->getRequestData();
            curl_easy_setopt(m_easy, CURLOPT_POST, 1L);
            curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(data.size()));
            // Never null: libcurl would read the body from stdin then.
            curl_easy_setopt(m_easy, CURLOPT_POSTFIELDS, data.empty() ? "" : data.data());
        }
        CURLcode code = runMulti(request, nullptr);
        long status = 0;
        bool haveStatus = curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK;
        curl_off_t announced = -1;
        curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        // Bytes as they came over the wire: a compressed reply announces its
        // compressed length, so the decoded body size cannot be compared with it.
        curl_off_t received = 0;
        curl_easy_getinfo(m_easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
        curl_slist_free_all(headers);
        outcome.statusCode = haveStatus && status != 0 ? static_cast<int>(status) : -1;
        bool ok = code == CURLE_OK && haveStatus && isSuccessStatus(status) &&
                  (announced < 0 || received == announced);
        if (ok) {
            outcome.succeeded = true;
            outcome.body = sink.take();
        } else {
            sink.drop();
            if (sink.overflowed())
                std::snprintf(m_errorBuffer, sizeof m_errorBuffer,
                              "Reply body larger than %zu bytes", HttpWorkerClient::kMaxBodySize);
            if (code == CURLE_OK && isSuccessStatus(status) && announced >= 0 &&
                received != announced) {
                std::snprintf(m_errorBuffer, sizeof m_errorBuffer,
                              "Reply length %lld differs from announced %lld",
                              static_cast<long long>(received), static_cast<long long>(announced));
            }
            fail(outcome, code, status);
        }
        return outcome;
    }

    // Header-only request: the size of the remote file, or -1.
    long long probe(HttpTransferRequest* request) {
        applyCommon();
        curl_slist* headers = headerList(request->getHeaders());
        curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(m_easy, CURLOPT_URL, request->getUrl().c_str());
        curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
        CURLcode code = runMulti(request, nullptr);
        long status = 0;
        curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
        curl_off_t length = -1;
        curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        curl_slist_free_all(headers);
        // The length of an error page says nothing about the file.
        if (code != CURLE_OK || status != 200) return -1;
        return static_cast<long long>(length);
    }

    static size_t downloadHeader(char* data, size_t size, size_t count, void* user) {
        auto* state = static_cast<DownloadState*>(user);
        size_t bytes = size * count;
        std::string line(data, bytes);
        if (line.compare(0, 5, "HTTP/") == 0) {
            // A new reply (after a redirect): forget what the last one said.
            state->rangeStart = -1;
            state->rangeTotal = -1;
        } else if (line.size() > 14 && strncasecmp(line.c_str(), "Content-Range:", 14) == 0) {
            const char* value = line.c_str() + 14;
            while (*value == ' ' || *value == '\t') ++value;
            if (strncasecmp(value, "bytes ", 6) == 0) {
                char* end = nullptr;
                long long start = std::strtoll(value + 6, &end, 10);
                if (end != value + 6 && *end == '-' && start >= 0) state->rangeStart = start;
                // "bytes first-last/total"; "*" when the total is unknown.
                const char* slash = std::strchr(value, '/');
                if (slash != nullptr && slash[1] >= '0' && slash[1] <= '9') {
                    long long total = std::strtoll(slash + 1, &end, 10);
                    if (total >= 0) state->rangeTotal = total;
                }
            }
        }
        return bytes;
    }

    static size_t downloadWrite(char* data, size_t size, size_t count, void* user) {
        auto* state = static_cast<DownloadState*>(user);
        size_t bytes = size * count;
        if (!state->started) {
            state->started = true;
            long status = 0;
            curl_easy_getinfo(state->transfer->m_easy, CURLINFO_RESPONSE_CODE, &status);
            if (!isSuccessStatus(status)) {
                // An error page is not part of the file.
                state->discarding = true;
            } else {
                bool resumed = state->currentLength >= 0 && status == 206;
                long long expectedStart = resumed ? state->currentLength : 0;
                if (status == 206 && state->rangeStart != expectedStart) {
                    state->rangeMismatch = true;
                    return 0;
                }
                // A whole file (200) replaces whatever the partial file held.
                FILE* file = std::fopen(state->tempPath.c_str(), resumed ? "ab+" : "wb");
                if (file == nullptr) {
                    state->writeFailed = true;
                    return 0;
                }
                std::fseek(file, 0, SEEK_END);
                state->record->setFileStream(file);
                state->progressBase = resumed ? state->currentLength : 0;
                state->limit = expectedSize(*state);
            }
        }
        if (state->discarding) return bytes;
        if (static_cast<long long>(bytes) > state->limit - state->progressBase - state->written) {
            // The body runs past the size the file can have: nothing more of
            // it reaches the disk.
            state->overrun = true;
            return 0;
        }
        FILE* file = state->record->getFileStream();
        if (file == nullptr || std::fwrite(data, 1, bytes, file) != bytes) {
            state->writeFailed = true;
            return 0;
        }
        state->written += static_cast<long long>(bytes);
        return bytes;
    }

    // The size the whole file will have, as far as anything says it.
    static long long expectedSize(const DownloadState& state) {
        if (state.probedTotal >= 0) return state.probedTotal;
        if (state.rangeTotal >= 0) return state.rangeTotal;
        curl_off_t announced = -1;
        curl_easy_getinfo(state.transfer->m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (announced >= 0) return state.progressBase + static_cast<long long>(announced);
        return state.transfer->m_downloadSizeLimit;
    }

    static int downloadProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t,
                                curl_off_t) {
        auto* state = static_cast<DownloadState*>(user);
        if (state->request->getCanceled() || state->transfer->m_owner.m_quit.load()) return 1;
        if (total != 0 && !state->discarding) {
            double base = static_cast<double>(state->progressBase);
            double percent =
                (static_cast<double>(now) + base) * 100.0 / (static_cast<double>(total) + base);
            state->record->setProgressPercent(static_cast<float>(percent));
        }
        return 0;
    }

    Outcome download(HttpTransferRequest* request) {
        Outcome outcome;
        std::shared_ptr<HttpResponce> record = request->getResponce();
        if (!record || record->getLocalFilePath().empty()) {
            outcome.errorText = "No local file path";
            return outcome;
        }
        DownloadState state;
        state.transfer = this;
        state.request = request;
        state.record = record.get();
        state.tempPath = record->getDownloadTempFile();

        record->updateCurrentDownloadingLength();
        int current = record->getCurrentDownloadingLength();
        long long total = probe(request);
        if (total >= 0 && total < current) {
            record->deleteTmpFile();
            current = -1;
            record->setCurrentDownloadingLength(-1);
        }
        if (total >= 0 && total == current) {
            outcome.statusCode = 200;
            return complete(record.get(), outcome);
        }

        state.currentLength = current;
        state.progressBase = current > 0 ? current : 0;
        state.probedTotal = total;
        applyCommon();
        curl_slist* headers = headerList(request->getHeaders());
        char range[32];
        curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(m_easy, CURLOPT_URL, request->getUrl().c_str());
        curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(m_easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_easy, CURLOPT_XFERINFOFUNCTION, downloadProgress);
        curl_easy_setopt(m_easy, CURLOPT_XFERINFODATA, &state);
        curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, downloadWrite);
        curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, &state);
        curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, downloadHeader);
        curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, &state);
        if (current >= 0) {
            std::snprintf(range, sizeof range, "%d-", current);
            curl_easy_setopt(m_easy, CURLOPT_RANGE, range);
        }
        CURLcode code = runMulti(request, record.get());
        long status = 0;
        curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
        curl_off_t announced = -1;
        curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        curl_slist_free_all(headers);
        outcome.statusCode = status != 0 ? static_cast<int>(status) : -1;

        // The partial file is closed once, whatever the outcome.
        if (FILE* file = record->getFileStream()) {
            std::fclose(file);
            record->setFileStream(nullptr);
        }

        if (status == 404) {
            record->deleteTmpFile();
            fail(outcome, code, status);
            return outcome;
        }
        if (state.overrun) {
            // What was written cannot be the file; it is not kept for a resume.
            record->deleteTmpFile();
            std::snprintf(m_errorBuffer, sizeof m_errorBuffer,
                          "Download runs past its expected size of %lld bytes", state.limit);
            fail(outcome, code, status);
            return outcome;
        }
        bool transferred = code == CURLE_OK && isSuccessStatus(status) && !state.rangeMismatch &&
                           !state.writeFailed;
        long long size = fileSize(state.tempPath);
        if (transferred) {
            if (size < 0 && state.progressBase == 0) {
                // An empty file never reaches the write callback.
                if (FILE* file = std::fopen(state.tempPath.c_str(), "wb")) {
                    std::fclose(file);
                    size = 0;
                }
            }
            long long expected = total;
            if (expected < 0 && announced >= 0) expected = state.progressBase + announced;
            if (expected >= 0 && size != expected) {
                record->deleteTmpFile();
                std::snprintf(m_errorBuffer, sizeof m_errorBuffer,
                              "Downloaded size %lld differs from %lld", size, expected);
                fail(outcome, code, status);
                return outcome;
            }
            return complete(record.get(), outcome);
        }
        // A failed transfer keeps its partial file for a later resume only when
        // the length of the reply was never learned.
        if (announced >= 0 && size != total) record->deleteTmpFile();
        if (state.rangeMismatch) {
            std::snprintf(m_errorBuffer, sizeof m_errorBuffer,
                          "Reply range does not continue the partial file");
        }
        fail(outcome, code, status);
        return outcome;
    }

    // The partial file is whole: it takes the local path's place.
    Outcome& complete(HttpResponce* record, Outcome& outcome) {
        record->setProgressPercent(100.0f);
        const std::string& tempPath = record->getDownloadTempFile();
        if (std::rename(tempPath.c_str(), record->getLocalFilePath().c_str()) != 0) {
            std::snprintf(m_errorBuffer, sizeof m_errorBuffer,
                          "Cannot move the download into place");
            fail(outcome, CURLE_OK, outcome.statusCode);
            return outcome;
        }
        outcome.succeeded = true;
        return outcome;
    }

    HttpWorkerClient& m_owner;
    CURL* m_easy;
    char m_errorBuffer[CURL_ERROR_SIZE];
    // The client's settings, taken at the start of each transfer.
    long long m_downloadSizeLimit = kMaxDownloadSize;
    curl_slist* m_connectTo = nullptr;
};

void HttpWorkerClient::initTransferLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

HttpWorkerClient::HttpWorkerClient() { initTransferLibrary(); }

HttpWorkerClient::~HttpWorkerClient() { stop(); }

void HttpWorkerClient::setTimeouts(long connectSeconds, long totalSeconds) {
    setTimeoutsMs(connectSeconds * 1000, totalSeconds * 1000);
}

void HttpWorkerClient::setTimeoutsMs(long connectMs, long totalMs) {
    std::lock_guard<std::mutex> lock(m_timeoutMutex);
    m_connectTimeoutMs = connectMs;
    m_totalTimeoutMs = totalMs;
}

long HttpWorkerClient::getConnectTimeoutMs() {
    std::lock_guard<std::mutex> lock(m_timeoutMutex);
    return m_connectTimeoutMs;
}

long HttpWorkerClient::getTotalTimeoutMs() {
    std::lock_guard<std::mutex> lock(m_timeoutMutex);
    return m_totalTimeoutMs;
}

void HttpWorkerClient::setConnectTo(const std::string& route) {
    std::lock_guard<std::mutex> lock(m_timeoutMutex);
    m_connectTo = route;
}

void HttpWorkerClient::setDownloadSizeLimit(long long bytes) {
    std::lock_guard<std::mutex> lock(m_timeoutMutex);
    m_downloadSizeLimit = bytes;
}

long long HttpWorkerClient::getDownloadSizeLimit() {
    std::lock_guard<std::mutex> lock(m_timeoutMutex);
    return m_downloadSizeLimit;
}

bool HttpWorkerClient::start() {
    m_multi = curl_multi_init();
    if (m_multi == nullptr) {
        logLine("Init HttpRequest Semaphore failed");
        return false;
    }
    try {
        m_thread = std::thread(&HttpWorkerClient::workerLoop, this);
    } catch (const std::system_error& error) {
        logLine("Init HttpRequest Semaphore failed");
        curl_multi_cleanup(static_cast<CURLM*>(m_multi));
        m_multi = nullptr;
        return false;
    }
    m_started = true;
    return true;
}

bool HttpWorkerClient::send(HttpTransferRequest* request) {
    if (request == nullptr || m_stopped) return false;
    if (!m_started && !start()) return false;
    request->retain();
    ++m_outstanding;
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_requestQueue.push_back(request);
        ++m_signalCount;
    }
    m_requestSignal.notify_one();
    return true;
}

int HttpWorkerClient::getQueueSize() {
    std::lock_guard<std::mutex> lock(m_requestMutex);
    return static_cast<int>(m_requestQueue.size());
}

std::vector<HttpTransferRequest*> HttpWorkerClient::getQueue() {
    std::lock_guard<std::mutex> lock(m_requestMutex);
    return std::vector<HttpTransferRequest*>(m_requestQueue.begin(), m_requestQueue.end());
}

int HttpWorkerClient::getFinishedCount() {
    std::lock_guard<std::mutex> lock(m_responseMutex);
    int count = 0;
    for (const Finished& each : m_responseQueue) count += each.skipped ? 0 : 1;
    return count;
}

bool HttpWorkerClient::cancelQueued(long long guid) {
    std::lock_guard<std::mutex> lock(m_requestMutex);
    for (auto it = m_requestQueue.rbegin(); it != m_requestQueue.rend(); ++it) {
        if ((*it)->getGuid() == guid && !(*it)->getCanceled()) {
            (*it)->setCanceled(true);
            return true;
        }
    }
    return false;
}

void HttpWorkerClient::workerLoop() {
    Transfer transfer(*this);
    for (;;) {
        HttpTransferRequest* request = nullptr;
        std::vector<HttpTransferRequest*> skipped;
        {
            std::unique_lock<std::mutex> lock(m_requestMutex);
            m_requestSignal.wait(lock, [this] { return m_quit.load() || m_signalCount > 0; });
            if (m_quit.load()) break;
            --m_signalCount;
            while (!m_requestQueue.empty()) {
                HttpTransferRequest* front = m_requestQueue.front();
                m_requestQueue.pop_front();
                if (front->getCanceled()) {
                    skipped.push_back(front);
                    continue;
                }
                request = front;
                break;
            }
        }
        if (!skipped.empty()) {
            // Skipped requests go back to the main thread, which releases them.
            std::lock_guard<std::mutex> lock(m_responseMutex);
            for (HttpTransferRequest* each : skipped)
                m_responseQueue.push_back(Finished{each, true, Outcome()});
        }
        if (request != nullptr) {
            Outcome outcome = transfer.run(request);
            std::lock_guard<std::mutex> lock(m_responseMutex);
            m_responseQueue.push_back(Finished{request, false, std::move(outcome)});
        }
    }
}

void HttpWorkerClient::dispatchStep() {
    while (m_outstanding > 0) {
        Finished finished{nullptr, true, Outcome()};
        {
            std::lock_guard<std::mutex> lock(m_responseMutex);
            if (m_responseQueue.empty()) return;
            finished = std::move(m_responseQueue.front());
            m_responseQueue.pop_front();
        }
        --m_outstanding;
        if (finished.skipped) {
            finished.request->release();
            continue;
        }
        auto* response = new HttpTransferResponse(finished.request);
        response->setSucceed(finished.outcome.succeeded);
        response->getResponseData() = std::move(finished.outcome.body);
        response->setResponseCode(finished.outcome.statusCode);
        response->setErrorBuffer(finished.outcome.errorText);
        const HttpTransferRequest::Completion& completion = finished.request->getCompletion();
        if (completion) completion(this, response);
        response->release();
        return;
    }
}

void HttpWorkerClient::stop() {
    if (m_stopped) return;
    m_stopped = true;
    if (!m_started) return;
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_quit.store(true);
    }
    m_requestSignal.notify_all();
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    if (m_thread.joinable()) m_thread.join();
    curl_multi_cleanup(static_cast<CURLM*>(m_multi));
    m_multi = nullptr;
    for (HttpTransferRequest* request : m_requestQueue) request->release();
    m_requestQueue.clear();
    for (Finished& finished : m_responseQueue) finished.request->release();
    m_responseQueue.clear();
    m_outstanding = 0;
}
