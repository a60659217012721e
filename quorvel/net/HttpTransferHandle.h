// The worker's libcurl handle. One serves every transfer of a client, so the
// connections that the client's multi handle keeps are reused from call to
// call. It gives each transfer the options all of them share, runs it until
// it ends, is canceled or the client quits, and words a failure.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "quorvel/net/HttpTransfer.h"

// The client's settings, taken at the start of each transfer.
struct HttpTransferSettings {
    long connectTimeoutMs = 30000;
    long totalTimeoutMs = 60000;
    // libcurl's CONNECT_TO form; empty for none.
    std::string connectTo;
    long long downloadSizeLimit = 0;
};

class HttpTransferHandle {
public:
    HttpTransferHandle(CURLM* multi, const std::atomic<bool>& quit);
    ~HttpTransferHandle();
    HttpTransferHandle(const HttpTransferHandle&) = delete;
    HttpTransferHandle& operator=(const HttpTransferHandle&) = delete;

    // False when libcurl could not make the handle.
    bool valid() const { return easy_ != nullptr; }
    CURL* easy() const { return easy_; }

    void setSettings(const HttpTransferSettings& settings) { settings_ = settings; }
    const HttpTransferSettings& settings() const { return settings_; }

    // Resets the handle and gives it the options every transfer has.
    void prepare();
    // Runs the prepared transfer in the client's multi handle until it ends,
    // is canceled, or the client quits. A download's record hears its
    // progress start at 0.
    CURLcode run(HttpTransferRequest* request, HttpResponce* downloadRecord);
    // Whether the request is canceled or the client is quitting.
    bool abandoned(const HttpTransferRequest* request) const;

    // The text a failure reports, in place of libcurl's own.
    void setError(const std::string& text);
    // Marks the outcome failed, with the text set for it, else libcurl's,
    // else the status.
    void fail(HttpTransferOutcome& outcome, CURLcode code, long status) const;

    // The request's header lines in libcurl's list; freed by the caller.
    static curl_slist* headerList(const std::vector<std::string>& lines);

private:
    CURLM* multi_;
    const std::atomic<bool>& quit_;
    CURL* easy_;
    char errorBuffer_[CURL_ERROR_SIZE];
    HttpTransferSettings settings_;
    curl_slist* connectTo_ = nullptr;
};
