/*
 * Holds what is known about one request and its reply, and does the file work on a download's
 * partial file. Most members are plain accessors; the two progress values are atomics, so one
 * thread can write them while another reads. The partial file's path is derived from the local
 * path on demand, and the size check and the delete both go through that one derivation.
 */
#include "quorvel/net/HttpResponce.h"

#include <cstring>

#include <sys/stat.h>

const char* const HttpResponce::kUndecodableMessage = "网络状况不佳,请稍后再试!";

HttpResponce::HttpResponce() = default;

HttpResponce::HttpResponce(bool noSolve, const std::string& localFilePath,
                           const std::string& nameKey, const std::string& url)
    : m_nameKey(nameKey), m_url(url), m_localFilePath(localFilePath), m_noSolveResponce(noSolve) {}

HttpResponce::~HttpResponce() {
    // A download normally closes its own file; this only covers a record
    // dropped while it still held one.
    if (m_fileStream != nullptr) {
        std::fclose(m_fileStream);
        m_fileStream = nullptr;
    }
}

HttpResponceState HttpResponce::getstate() const { return m_state; }
void HttpResponce::setstate(HttpResponceState state) { m_state = state; }
std::map<std::string, std::string>& HttpResponce::getKeyValues() { return m_keyValues; }
const std::string& HttpResponce::getNameKey() const { return m_nameKey; }
void HttpResponce::setNameKey(const std::string& nameKey) { m_nameKey = nameKey; }
const std::string& HttpResponce::getUrl() const { return m_url; }
void HttpResponce::setUrl(const std::string& url) { m_url = url; }
const std::string& HttpResponce::getLocalFilePath() const { return m_localFilePath; }
void HttpResponce::setLocalFilePath(const std::string& path) { m_localFilePath = path; }
// Load and store are each atomic by themselves; the length and the percent are separate values and
// may be seen from different moments.
int HttpResponce::getCurrentDownloadingLength() const { return m_currentDownloadingLength.load(); }
void HttpResponce::setCurrentDownloadingLength(int length) {
    m_currentDownloadingLength.store(length);
}
FILE* HttpResponce::getFileStream() const { return m_fileStream; }
// The stream held before is not closed here. Whoever closes the file must set null afterwards, or
// the destructor closes it a second time.
void HttpResponce::setFileStream(FILE* file) { m_fileStream = file; }
float HttpResponce::getProgressPercent() const { return m_progressPercent.load(); }
void HttpResponce::setProgressPercent(float percent) { m_progressPercent.store(percent); }
bool HttpResponce::getNoSolveResponce() const { return m_noSolveResponce; }
void HttpResponce::setNoSolveResponce(bool noSolve) { m_noSolveResponce = noSolve; }

void HttpResponce::setVectorData(const std::vector<char>& data, size_t size) {
    // Clamped so the copy cannot run past the source: size 10 over a 4-byte vector copies 4 bytes.
    if (size > data.size()) size = data.size();
    m_body.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size));
}

void HttpResponce::setVectorData(const std::vector<unsigned char>& data, size_t size) {
    if (size > data.size()) size = data.size();
    m_body.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size));
}

void HttpResponce::markUndecodable() {
    m_keyValues["errorurl"] = m_url;
    // The body as text, up to its first zero byte.
    const char* text = reinterpret_cast<const char*>(m_body.data());
    // The body carries no terminator, so the scan is bounded by its size: the bytes a, b, 0, c
    // give "ab". An empty body may have a null data pointer, which is neither scanned nor passed
    // on.
    size_t length = m_body.empty() ? 0 : strnlen(text, m_body.size());
    m_keyValues["errorresponce"] = std::string(text == nullptr ? "" : text, length);
}

// Rebuilt on each call, so it follows a changed local path. The reference points into the record,
// and a later call rewrites the text behind it.
const std::string& HttpResponce::getDownloadTempFile() {
    m_tempPath = m_localFilePath + ".tmp";
    return m_tempPath;
}

void HttpResponce::updateCurrentDownloadingLength() {
    const std::string& path = getDownloadTempFile();
    struct stat info;
    // The earlier length stays, which is -1 on a record that has not had one set.
    if (::stat(path.c_str(), &info) != 0) return;
    // Opened only to learn whether the file can be read; the size comes from the stat above.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        setCurrentDownloadingLength(-1);
        return;
    }
    std::fclose(file);
    // Partial files beyond 2 GiB do not fit the record's length; such a file is
    // treated as unusable and the download starts again.
    setCurrentDownloadingLength(info.st_size > INT32_MAX ? -1 : static_cast<int>(info.st_size));
}

// The result is ignored, so calling this with no partial file present is harmless.
void HttpResponce::deleteTmpFile() { std::remove(getDownloadTempFile().c_str()); }
