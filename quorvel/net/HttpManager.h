// The RPC manager: builds every request (call messages, form posts, GETs and
// downloads), numbers it, counts pending requests per name key, keeps one
// response record per request id, and hands the request to one of its four
// worker clients. Everything here runs on the main thread.
#pragma once

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "idl/records/Thriftserialize.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/net/HttpTransfer.h"
#include "quorvel/net/HttpWorkerClient.h"

namespace QuorvelLib {

class HttpManager : public engine::Ref {
public:
    using Params = std::map<std::string, std::string>;

    static constexpr int kClientCount = 4;

    // The one manager of the process, created on first use, never freed.
    static HttpManager* sharedHttpManager();

    // Managers of their own serve tests; each has its own clients, table and
    // id counter starting at 0.
    HttpManager();
    ~HttpManager() override;

    // The next request's header list becomes exactly this line.
    void setHeaders(const std::string& line);

    // Builds, numbers and queues a request; none when refused (skip set and
    // the name key still pending). type: 0 GET, 1 POST, 2 download.
    HttpTransferRequest* sendRequest(const std::string& nameKey, int type, const std::string& url,
                                     int client, const Params* params, const Params* extras,
                                     bool skip, bool noSolve);

    // Encodes a call message and posts it as the raw body under the name key
    // "service <id>". Returns the request id, or -1 when refused.
    template <class Message>
    long long sendBinaryRequest(int serviceId, const std::string& url, int client,
                                const Message& message, const Params* extras = nullptr,
                                bool skip = false, bool noSolve = false) {
        setHeaders("Content-Type: text/xml");
        int length = 0;
        std::shared_ptr<uint8_t[]> bytes = Thriftserialize::serialize(&message, &length);
        Params params;
        params["binary"].assign(reinterpret_cast<const char*>(bytes.get()),
                                static_cast<size_t>(length));
        HttpTransferRequest* request =
            sendRequest(serviceNameKey(serviceId), 1, url, client, &params, extras, skip, noSolve);
        return request == nullptr ? -1 : request->getGuid();
    }
    template <class Message>
    long long sendBinaryRequest(int serviceId, const std::string& url, int client,
                                const Message* message, const Params* extras = nullptr,
                                bool skip = false, bool noSolve = false) {
        return sendBinaryRequest(serviceId, url, client, *message, extras, skip, noSolve);
    }

    long long sendGetRequest(const std::string& nameKey, const std::string& url, int client,
                             const Params* params = nullptr, const Params* extras = nullptr,
                             bool skip = false);
    // A form post: the parameters become key=value pairs joined by "&".
    long long sendPostRequest(const std::string& nameKey, const std::string& url, int client,
                              const Params* params = nullptr, const Params* extras = nullptr,
                              bool skip = false);
    // Downloads url into localFilePath, resuming localFilePath + ".tmp".
    // With maxBytes zero or more, the download fails as soon as the file
    // would pass that size, whatever the host announces or sends.
    long long sendDownloadRequest(const std::string& nameKey, const std::string& url,
                                  const std::string& localFilePath, int client,
                                  const Params* params = nullptr, const Params* extras = nullptr,
                                  bool skip = false, long long maxBytes = -1);

    // True while a request with this name key is pending.
    bool checkExists(const std::string& nameKey) const;
    // The record kept for an id, or an empty pointer.
    std::shared_ptr<HttpResponce> peekResponce(long long id) const;
    // The same, removed from the table; the name key's pending count falls.
    std::shared_ptr<HttpResponce> popResponce(long long id);
    // Cancels a request still waiting on client 1, 2 or 3 and drops its
    // record; requests on client 0 and those already running are untouched.
    void cancelRequest(long long id);
    // Gives up a request whose solver is gone: canceled when still waiting,
    // dropped at once when already ended, dropped at its end otherwise.
    void abandonRequest(long long id);

    // 0 to 3 that client; 4 or more the least busy of 1 to 3; negative the
    // least busy of 0 to 3 (ties to the lower number).
    void append2Queue(HttpTransferRequest* request, int client);
    // The choice itself, over the clients' waiting counts.
    static int chooseClient(int client, const std::array<int, kClientCount>& waiting);

    // A client's delivery of a finished transfer (main thread).
    virtual void onHttpRequestCompleted(HttpWorkerClient* sender, HttpTransferResponse* response);

    // One frame of delivery: clients 0 to 3 each hand over at most one
    // finished response. The shared manager runs this from the engine's
    // scheduler ahead of every screen.
    void dispatchFrame();
    // Has the engine's scheduler run dispatchFrame() every frame, ahead of
    // the screens; checked again at every send, so a reset engine gets the
    // step back. The shared manager does this when it is created.
    void attachToScheduler();

    HttpWorkerClient& getClient(int index) { return *m_clients[static_cast<size_t>(index)]; }
    int getPendingCount(const std::string& nameKey) const;
    size_t getResponceCount() const { return m_responces.size(); }
    // Records whose reply has come in (finished, failed or canceled) and
    // that no solver has taken yet.
    size_t getUnsolvedCount() const;

    static std::string serviceNameKey(int serviceId);

private:
    HttpManager(const HttpManager&) = delete;
    HttpManager& operator=(const HttpManager&) = delete;

    long long generateRequestGuid();
    HttpTransferRequest* createRequest(const std::string& nameKey, int type, const std::string& url,
                                       int client, const Params* params, const Params* extras,
                                       bool skip, bool noSolve, const std::string& localFilePath,
                                       long long maxBytes = -1);
    void failUnqueued(HttpTransferRequest* request);

    std::vector<std::string> m_headers;
    std::map<std::string, int> m_pendingCounts;
    std::map<long long, std::shared_ptr<HttpResponce>> m_responces;
    std::array<std::unique_ptr<HttpWorkerClient>, kClientCount> m_clients;
    long long m_requestGuid = 0;
    bool m_attached = false;
};

}  // namespace QuorvelLib
