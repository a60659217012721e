/*
 * Drives one reusable libcurl easy handle through the client's multi handle. For each transfer the
 * caller stores the settings, calls prepare(), adds its own options and then calls run(), which
 * blocks the worker until the transfer ends or is given up. The error buffer is shared by libcurl,
 * setError() and fail(), so its text belongs to the latest transfer only.
 */
#include "quorvel/net/HttpTransferHandle.h"

#include <cstdio>

#include "quorvel/net/HttpResponce.h"

namespace {

constexpr long kMaxRedirects = 5;
// How long the worker waits on the transfer's sockets before looking at the
// cancel and quit flags again.
constexpr int kPollMs = 1000;
const char* const kAllowedProtocols = "http,https";

}  // namespace

HttpTransferHandle::HttpTransferHandle(CURLM* multi, const std::atomic<bool>& quit)
    : multi_(multi), quit_(quit), easy_(curl_easy_init()) {
    errorBuffer_[0] = '\0';
}

HttpTransferHandle::~HttpTransferHandle() {
    if (easy_ != nullptr) curl_easy_cleanup(easy_);
    // Freed after the easy handle, which may still refer to the list.
    curl_slist_free_all(connectTo_);
}

void HttpTransferHandle::prepare() {
    // Clears the previous transfer's options, so nothing set for a download leaks into a call. It
    // also drops the reference to the old route list, which can then be freed below.
    curl_easy_reset(easy_);
    errorBuffer_[0] = '\0';
    curl_slist_free_all(connectTo_);
    connectTo_ = nullptr;
    if (!settings_.connectTo.empty()) {
        connectTo_ = curl_slist_append(nullptr, settings_.connectTo.c_str());
        curl_easy_setopt(easy_, CURLOPT_CONNECT_TO, connectTo_);
        curl_easy_setopt(easy_, CURLOPT_FORBID_REUSE, 1L);
    }
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, settings_.totalTimeoutMs);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
}

bool HttpTransferHandle::abandoned(const HttpTransferRequest* request) const {
    return request->getCanceled() || quit_.load();
}

CURLcode HttpTransferHandle::run(HttpTransferRequest* request, HttpResponce* downloadRecord) {
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) return CURLE_FAILED_INIT;
    int running = 0;
    // A transfer may already end here; running is then 0, the loop is skipped and the result comes
    // from the messages.
    curl_multi_perform(multi_, &running);
    if (downloadRecord != nullptr) downloadRecord->setProgressPercent(0.0f);
    bool aborted = false;
    while (running > 0) {
        if (abandoned(request)) {
            aborted = true;
            break;
        }
        int ready = 0;
        // The wait ends early on socket activity or a wakeup of the multi handle; otherwise a
        // cancel is noticed after at most about a second.
        if (curl_multi_poll(multi_, nullptr, 0, kPollMs, &ready) != CURLM_OK) {
            aborted = true;
            break;
        }
        curl_multi_perform(multi_, &running);
    }
    CURLcode result = aborted ? CURLE_ABORTED_BY_CALLBACK : CURLE_OK;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        // After an abort the messages are still drained, but they no longer change the result.
        if (!aborted && message->msg == CURLMSG_DONE && message->easy_handle == easy_)
            result = message->data.result;
    }
    curl_multi_remove_handle(multi_, easy_);
    if (aborted) setError("Request canceled");
    return result;
}

void HttpTransferHandle::setError(const std::string& text) {
    std::snprintf(errorBuffer_, sizeof errorBuffer_, "%s", text.c_str());
}

// With an empty buffer, CURLE_OK and status 404, the text becomes "HTTP status 404".
void HttpTransferHandle::fail(HttpTransferOutcome& outcome, CURLcode code, long status) const {
    outcome.succeeded = false;
    if (errorBuffer_[0] != '\0') {
        outcome.errorText = errorBuffer_;
    } else if (code != CURLE_OK) {
        outcome.errorText = curl_easy_strerror(code);
    } else {
        outcome.errorText = "HTTP status " + std::to_string(status);
    }
}

curl_slist* HttpTransferHandle::headerList(const std::vector<std::string>& lines) {
    curl_slist* list = nullptr;
    for (const std::string& line : lines) {
        curl_slist* grown = curl_slist_append(list, line.c_str());
        if (grown == nullptr) break;
        list = grown;
    }
    return list;
}
