// A download into a partial file beside its destination (the local path and
// ".tmp") that a later download continues: a size probe, a byte-range
// continuation of what the partial file holds, writes that never pass the
// size the file can have, a final size check, and the move into place.
#pragma once

#include <memory>
#include <string>

#include <curl/curl.h>

#include "quorvel/net/HttpTransfer.h"

class HttpTransferHandle;

class HttpResumableDownload {
public:
    HttpResumableDownload(HttpTransferHandle& handle, HttpTransferRequest* request)
        : handle_(handle), request_(request) {}
    HttpTransferOutcome run();

private:
    // Header-only request: the size of the remote file, or -1.
    long long probe();
    // The size the whole file will have, as far as anything says it.
    long long expectedSize() const;
    // The partial file is whole: it takes the local path's place.
    HttpTransferOutcome& complete(HttpTransferOutcome& outcome);

    static size_t onHeader(char* data, size_t size, size_t count, void* user);
    static size_t onWrite(char* data, size_t size, size_t count, void* user);
    static int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t);
    size_t write(const char* data, size_t bytes);

    HttpTransferHandle& handle_;
    HttpTransferRequest* request_;
    std::shared_ptr<HttpResponce> record_;
    std::string tempPath_;
    int currentLength_ = -1;
    long long progressBase_ = 0;
    long long rangeStart_ = -1;  // from the reply's Content-Range
    long long rangeTotal_ = -1;  // the whole file's size, from the same
    long long probedTotal_ = -1;
    // The size the file may reach, set when the body starts: the probe's
    // length, else the reply's, else the client's cap.
    long long limit_ = -1;
    long long written_ = 0;
    bool started_ = false;
    bool overrun_ = false;
    bool discarding_ = false;
    bool rangeMismatch_ = false;
    bool writeFailed_ = false;
};
