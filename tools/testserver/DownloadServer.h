// The loopback download server: files by path, HEAD for their size, byte
// ranges ("bytes=N-" and "bytes=N-M"), and the faults a resumable download
// must survive.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tools/testserver/LoopbackServer.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace testserver {

struct DownloadBehaviour {
    // Answers a range request with 200 and the whole file.
    bool ignoreRange = false;
    // Answers 404 (HEAD included).
    bool notFound = false;
    // Sends this many bytes of the reply's body, then closes; -1 sends all.
    long long cutAfter = -1;
    // The GET reply carries no length (chunked).
    bool noLength = false;
    // The HEAD reply carries no length either.
    bool noLengthOnHead = false;
    // The GET reply's body never ends: chunked, the file over and over,
    // until the client goes away.
    bool endless = false;
    // Sends the body in pieces of this size with a pause after each; 0 off.
    size_t trickleBytes = 0;
    int trickleDelayMs = 0;
};

struct RecordedDownload {
    std::string method;
    std::string path;
    std::string range;  // the Range header, empty when none
    int remotePort = 0;
};

class DownloadServer : public LoopbackServer {
public:
    DownloadServer();
    explicit DownloadServer(Limits limits);
    ~DownloadServer() override;

    void addFile(const std::string& path, std::string bytes);
    // Applies to the following requests for that path.
    void setBehaviour(const std::string& path, DownloadBehaviour behaviour);
    std::string urlFor(const std::string& path) const { return baseUrl() + path; }

    std::vector<RecordedDownload> requests() const;
    // GET requests only.
    std::vector<RecordedDownload> transfers() const;

    // A file of the given size whose bytes tell their own offset apart.
    static std::string patternBytes(size_t size);

private:
    void handle(const httplib::Request& request, httplib::Response& response);

    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_files;
    std::map<std::string, DownloadBehaviour> m_behaviours;
    std::vector<RecordedDownload> m_requests;
};

}  // namespace testserver
