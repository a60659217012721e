/*
 * Fetches a file through libcurl into a partial file and renames it into place once its size is
 * right. The run first asks for the size with a body-less request, then compares it with what is
 * already on disk and either finishes, starts over or continues from there. During the transfer
 * libcurl calls back for headers, body and progress; the header callback records the range that
 * the first body block is checked against. The callbacks can only stop a transfer, so they leave
 * flags that the run reads afterwards to pick the outcome. Those flags are not reset, so one
 * object serves one run.
 */
#include "quorvel/net/HttpResumableDownload.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <strings.h>
#include <sys/stat.h>

#include "engine/FileUtils.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/net/HttpTransferHandle.h"

namespace {

// 200 carries the whole file, 206 the part that was asked for.
bool isSuccessStatus(long status) { return status == 200 || status == 206; }

// Gives -1 when the file cannot be examined, which keeps a missing file apart from an empty one of
// size 0.
long long fileSize(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return -1;
    return static_cast<long long>(info.st_size);
}

}  // namespace

long long HttpResumableDownload::probe() {
    CURL* easy = handle_.easy();
    handle_.prepare();
    curl_slist* headers = HttpTransferHandle::headerList(request_->getHeaders());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_URL, request_->getUrl().c_str());
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    CURLcode code = handle_.run(request_, nullptr);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // libcurl reports -1 when the reply gave no length, so a successful probe can still return
    // "unknown".
    curl_off_t length = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_slist_free_all(headers);
    // The length of an error page says nothing about the file.
    if (code != CURLE_OK || status != 200) return -1;
    return static_cast<long long>(length);
}

size_t HttpResumableDownload::onHeader(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<HttpResumableDownload*>(user);
    size_t bytes = size * count;
    // The data has no terminating zero, and the string functions below need one.
    std::string line(data, bytes);
    if (line.compare(0, 5, "HTTP/") == 0) {
        // A new reply (after a redirect): forget what the last one said.
        self->rangeStart_ = -1;
        self->rangeTotal_ = -1;
    } else if (line.size() > 14 && strncasecmp(line.c_str(), "Content-Range:", 14) == 0) {
        const char* value = line.c_str() + 14;
        while (*value == ' ' || *value == '\t') ++value;
        if (strncasecmp(value, "bytes ", 6) == 0) {
            char* end = nullptr;
            long long start = std::strtoll(value + 6, &end, 10);
            // No digits consumed means no start was given, so the -1 stays.
            if (end != value + 6 && *end == '-' && start >= 0) self->rangeStart_ = start;
            // "bytes first-last/total"; "*" when the total is unknown.
            const char* slash = std::strchr(value, '/');
            if (slash != nullptr && slash[1] >= '0' && slash[1] <= '9') {
                long long total = std::strtoll(slash + 1, &end, 10);
                if (total >= 0) self->rangeTotal_ = total;
            }
        }
    }
    // Any other count would make libcurl abort the transfer, so unusable headers are passed over
    // rather than refused.
    return bytes;
}

size_t HttpResumableDownload::onWrite(char* data, size_t size, size_t count, void* user) {
    return static_cast<HttpResumableDownload*>(user)->write(data, size * count);
}

// The first block decides what happens to the whole body, since the status and headers are known
// by then. Returning 0 for a block makes libcurl stop with a write error; the flag set beforehand
// tells run() the reason.
size_t HttpResumableDownload::write(const char* data, size_t bytes) {
    if (!started_) {
        started_ = true;
        long status = 0;
        curl_easy_getinfo(handle_.easy(), CURLINFO_RESPONSE_CODE, &status);
        if (!isSuccessStatus(status)) {
            // An error page is not part of the file.
            discarding_ = true;
        } else {
            // A range was asked for only when a partial file was found, even an empty one, hence
            // zero counts as resumed. A 200 means the host ignored the range and sends the file
            // from its first byte.
            bool resumed = currentLength_ >= 0 && status == 206;
            long long expectedStart = resumed ? currentLength_ : 0;
            // Appending bytes from another offset would corrupt the file. With 400 bytes on disk
            // the reply must start at 400; a 206 without a usable Content-Range still has -1 here
            // and is refused too.
            if (status == 206 && rangeStart_ != expectedStart) {
                rangeMismatch_ = true;
                return 0;
            }
            // A whole file (200) replaces whatever the partial file held.
            FILE* file = std::fopen(tempPath_.c_str(), resumed ? "ab+" : "wb");
            if (file == nullptr) {
                writeFailed_ = true;
                return 0;
            }
            std::fseek(file, 0, SEEK_END);
            record_->setFileStream(file);
            // Set before expectedSize(), which adds it to the reply's length. It falls back to 0
            // when a 200 replaces a partial file, so that the old bytes are not counted.
            progressBase_ = resumed ? currentLength_ : 0;
            limit_ = expectedSize();
            // The caller's bound holds whatever the host says.
            const long long bound = record_->getDownloadLimit();
            // The smaller size wins: an expected 1000 with a bound of 800 gives 800. A negative
            // limit means no size is known, so the bound is taken as it is.
            if (bound >= 0 && (limit_ < 0 || bound < limit_)) limit_ = bound;
        }
    }
    // Reported as consumed so that the transfer ends normally and its status can still be read.
    if (discarding_) return bytes;
    // What is left is the limit less the bytes kept from before and those written now. With a
    // limit of 1000, 400 kept and 500 written, a block of 100 fits and one of 101 is refused
    // whole.
    if (static_cast<long long>(bytes) > limit_ - progressBase_ - written_) {
        // The body runs past the size the file can have: nothing more of it
        // reaches the disk.
        overrun_ = true;
        return 0;
    }
    FILE* file = record_->getFileStream();
    if (file == nullptr || std::fwrite(data, 1, bytes, file) != bytes) {
        writeFailed_ = true;
        return 0;
    }
    written_ += static_cast<long long>(bytes);
    return bytes;
}

// Sources are tried in order: the probe, the total in Content-Range, then the reply's own length.
// That last one covers only this reply, so 600 announced after 400 kept bytes means 1000. With
// none of them, the configured cap stands in.
long long HttpResumableDownload::expectedSize() const {
    if (probedTotal_ >= 0) return probedTotal_;
    if (rangeTotal_ >= 0) return rangeTotal_;
    curl_off_t announced = -1;
    curl_easy_getinfo(handle_.easy(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced >= 0) return progressBase_ + static_cast<long long>(announced);
    return handle_.settings().downloadSizeLimit;
}

// A nonzero return makes libcurl abort, which is how an abandoned request stops in the middle of a
// transfer.
int HttpResumableDownload::onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t,
                                      curl_off_t) {
    auto* self = static_cast<HttpResumableDownload*>(user);
    if (self->handle_.abandoned(self->request_)) return 1;
    // The total is 0 until the reply's length is known, and an error page must not move the
    // progress. Both counts cover this reply only, so the kept bytes are added to each: 150 of 600
    // after 400 kept is 550 of 1000, or 55 percent.
    if (total != 0 && !self->discarding_) {
        double base = static_cast<double>(self->progressBase_);
        double percent =
            (static_cast<double>(now) + base) * 100.0 / (static_cast<double>(total) + base);
        self->record_->setProgressPercent(static_cast<float>(percent));
    }
    return 0;
}

HttpTransferOutcome HttpResumableDownload::run() {
    HttpTransferOutcome outcome;
    record_ = request_->getResponce();
    if (!record_ || record_->getLocalFilePath().empty()) {
        outcome.errorText = "No local file path";
        return outcome;
    }
    tempPath_ = record_->getDownloadTempFile();

    record_->updateCurrentDownloadingLength();
    int current = record_->getCurrentDownloadingLength();
    long long total = probe();
    const long long bound = record_->getDownloadLimit();
    // A partial file already past the bound ends the download too, even when the probe learned no
    // size.
    if (bound >= 0 && (total > bound || current > bound)) {
        // Announced larger than the caller allows: nothing of it is fetched.
        record_->deleteTmpFile();
        handle_.setError("Download is announced at " + std::to_string(total) +
                         " bytes, past its bound of " + std::to_string(bound));
        handle_.fail(outcome, CURLE_OK, 200);
        return outcome;
    }
    // A partial file longer than the remote one cannot be its beginning: 1200 bytes on disk
    // against 1000 announced are deleted and the download starts from nothing.
    if (total >= 0 && total < current) {
        record_->deleteTmpFile();
        current = -1;
        record_->setCurrentDownloadingLength(-1);
    }
    // Everything is already on disk, for instance when an earlier move into place failed, so only
    // the move remains. The status is set by hand because complete() passes it on if that move
    // fails.
    if (total >= 0 && total == current) {
        outcome.statusCode = 200;
        return complete(outcome);
    }

    // Keeps -1 for "no partial file", while the progress base turns it into 0 so that it can be
    // used in sums.
    currentLength_ = current;
    progressBase_ = current > 0 ? current : 0;
    probedTotal_ = total;
    CURL* easy = handle_.easy();
    handle_.prepare();
    // libcurl does not copy a header list, so it has to outlive the transfer and is freed only
    // after it.
    curl_slist* headers = HttpTransferHandle::headerList(request_->getHeaders());
    char range[32];
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_URL, request_->getUrl().c_str());
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    // An open-ended range: 400 bytes on disk ask for "400-". An empty partial file asks for "0-",
    // which a 206 starting at 0 satisfies.
    if (current >= 0) {
        std::snprintf(range, sizeof range, "%d-", current);
        curl_easy_setopt(easy, CURLOPT_RANGE, range);
    }
    CURLcode code = handle_.run(request_, record_.get());
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t announced = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    curl_slist_free_all(headers);
    outcome.statusCode = status != 0 ? static_cast<int>(status) : -1;

    // The partial file is closed once, whatever the outcome.
    if (FILE* file = record_->getFileStream()) {
        std::fclose(file);
        record_->setFileStream(nullptr);
    }

    // The remote file is gone, so bytes kept from an earlier attempt have nothing left to
    // continue.
    if (status == 404) {
        record_->deleteTmpFile();
        handle_.fail(outcome, code, status);
        return outcome;
    }
    if (overrun_) {
        // What was written cannot be the file; it is not kept for a resume.
        record_->deleteTmpFile();
        handle_.setError("Download runs past its expected size of " + std::to_string(limit_) +
                         " bytes");
        handle_.fail(outcome, code, status);
        return outcome;
    }
    // The status is tested as well as the code, because libcurl can report success for a reply
    // that carried an error page.
    bool transferred =
        code == CURLE_OK && isSuccessStatus(status) && !rangeMismatch_ && !writeFailed_;
    long long size = fileSize(tempPath_);
    if (transferred) {
        if (size < 0 && progressBase_ == 0) {
            // An empty file never reaches the write callback.
            if (FILE* file = std::fopen(tempPath_.c_str(), "wb")) {
                std::fclose(file);
                size = 0;
            }
        }
        // The probe's size is preferred, else the kept bytes plus this reply's length, such as 400
        // + 600. When neither is known, the size goes unchecked and the end of the transfer is
        // taken as the end of the file.
        long long expected = total;
        if (expected < 0 && announced >= 0) expected = progressBase_ + announced;
        if (expected >= 0 && size != expected) {
            record_->deleteTmpFile();
            handle_.setError("Downloaded size " + std::to_string(size) + " differs from " +
                             std::to_string(expected));
            handle_.fail(outcome, code, status);
            return outcome;
        }
        return complete(outcome);
    }
    // A failed transfer keeps its partial file for a later resume only when
    // the length of the reply was never learned.
    if (announced >= 0 && size != total) record_->deleteTmpFile();
    if (rangeMismatch_) handle_.setError("Reply range does not continue the partial file");
    handle_.fail(outcome, code, status);
    return outcome;
}

// Expects the partial file to be closed and the status code already set in the outcome. The
// progress is set here because a file found whole on disk never ran the progress callback.
HttpTransferOutcome& HttpResumableDownload::complete(HttpTransferOutcome& outcome) {
    record_->setProgressPercent(100.0f);
    const std::string& tempPath = record_->getDownloadTempFile();
    // The partial file lies in the same directory as its destination, so the move is a plain
    // rename and the local path does not show a half-written file.
    if (std::rename(tempPath.c_str(), record_->getLocalFilePath().c_str()) != 0) {
        handle_.setError("Cannot move the download into place");
        handle_.fail(outcome, CURLE_OK, outcome.statusCode);
        return outcome;
    }
    // The download may land under a search path.
    engine::FileUtils::getInstance()->filesChanged();
    outcome.succeeded = true;
    return outcome;
}
