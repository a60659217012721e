/*
 * Turns calls and downloads into requests for a fixed set of worker clients and keeps a record of
 * each until it is popped. createRequest files the record under a new guid, counts it under its
 * name key and queues the request. Once per frame dispatchFrame steps the clients, and a completed
 * request comes back through onHttpRequestCompleted, which marks its record finished or failed.
 * The record then waits for popResponce, which also lowers the count; records that nobody will
 * solve are popped by the manager itself.
 */
#include "quorvel/net/HttpManager.h"

#include <utility>

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "quorvel/base/ClientObserver.h"
#include "quorvel/net/DownloadBackoff.h"

namespace QuorvelLib {

namespace {
constexpr long kCallConnectTimeout = 20;
constexpr long kCallTotalTimeout = 40;
constexpr long kDownloadConnectTimeout = 20;
constexpr long kDownloadTotalTimeout = 1800;
}  // namespace

HttpManager* HttpManager::sharedHttpManager() {
    // Created on first use and not deleted here, so the raw pointer held by the reset hook stays
    // valid.
    static HttpManager* shared = [] {
        auto* manager = new HttpManager();
        manager->attachToScheduler();
        // A reset engine (tests) empties the scheduler; the delivery step must
        // come back at once, not only at the next send.
        engine::Director::getInstance()->addResetHook([manager] { manager->attachToScheduler(); });
        return manager;
    }();
    return shared;
}

HttpManager::HttpManager() {
    HttpWorkerClient::initTransferLibrary();
    for (int i = 0; i < kClientCount; ++i) {
        m_clients[static_cast<size_t>(i)] = std::make_unique<HttpWorkerClient>();
    }
    // Clients 0 to 2 share the call limits. Client 3 gets a total of 1800 instead of 40, so a long
    // download belongs there, but sendDownloadRequest does not pick it: the caller passes the
    // index.
    for (int i = 0; i < 3; ++i) getClient(i).setTimeouts(kCallConnectTimeout, kCallTotalTimeout);
    getClient(3).setTimeouts(kDownloadConnectTimeout, kDownloadTotalTimeout);
}

HttpManager::~HttpManager() {
    // The scheduled step holds this pointer, so it has to go before the manager does.
    if (m_attached) {
        if (engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler()) {
            scheduler->unscheduleUpdate(this);
        }
    }
    // Workers first: none may still deliver to this manager.
    for (auto& client : m_clients) client->stop();
}

std::string HttpManager::serviceNameKey(int serviceId) {
    return "service " + std::to_string(serviceId);
}

// Replaces the whole list, so a second call before a send overwrites the first line instead of
// adding to it. The line serves one createRequest only.
void HttpManager::setHeaders(const std::string& line) { m_headers.assign(1, line); }

// Ids start at 0 or above, which keeps them apart from the -1 that the send methods return for a
// refused request.
long long HttpManager::generateRequestGuid() {
    if (m_requestGuid < 0) m_requestGuid = 0;
    return m_requestGuid++;
}

HttpTransferRequest* HttpManager::sendRequest(const std::string& nameKey, int type,
                                              const std::string& url, int client,
                                              const Params* params, const Params* extras, bool skip,
                                              bool noSolve) {
    return createRequest(nameKey, type, url, client, params, extras, skip, noSolve, std::string());
}

HttpTransferRequest* HttpManager::createRequest(const std::string& nameKey, int type,
                                                const std::string& url, int client,
                                                const Params* params, const Params* extras,
                                                bool skip, bool noSolve,
                                                const std::string& localFilePath,
                                                long long maxBytes) {
    // A name key counts as existing until its record is popped, so a reply that has arrived but
    // was not collected still refuses a new request with skip set.
    if (skip && checkExists(nameKey)) {
        // Headers belong to the request they were set for; a refused one must
        // not hand them to whatever is sent next.
        m_headers.clear();
        return nullptr;
    }
    auto* request = new HttpTransferRequest();
    request->setUrl(url);
    request->setRequestType(type);
    request->setHeaders(m_headers);
    m_headers.clear();
    request->setCompletion([this](HttpWorkerClient* sender, HttpTransferResponse* response) {
        onHttpRequestCompleted(sender, response);
    });
    request->setGuid(generateRequestGuid());
    request->setTag(nameKey);
    ++m_pendingCounts[nameKey];

    if (params != nullptr) {
        std::string body;
        for (const auto& [key, value] : *params) {
            if (key == "binary") {
                body = value;
                break;
            }
            // Pairs are joined in the order of the container: a=1 and b=2 become a=1&b=2.
            if (!body.empty()) body += '&';
            body += key;
            body += '=';
            body += value;
        }
        // The binary parameter is the body alone, wherever it sorts.
        auto binary = params->find("binary");
        if (binary != params->end()) body = binary->second;
        request->setRequestData(body.data(), body.size());
    }

    auto record = std::make_shared<HttpResponce>(noSolve, localFilePath, nameKey, url);
    // The worker reads the path, so it is in place before the request is queued.
    request->setLocalFilePath(localFilePath);
    record->setDownloadLimit(maxBytes);
    request->setResponce(record);
    if (params != nullptr) {
        for (const auto& [key, value] : *params) record->getKeyValues()[key] = value;
    }
    // Extras are written after the parameters, so on a shared key the extra value wins in the
    // record. They are not part of the body that is sent.
    if (extras != nullptr) {
        for (const auto& [key, value] : *extras) record->getKeyValues()[key] = value;
    }
    // Filed before append2Queue, because failUnqueued looks the record up by guid when no client
    // accepts the request.
    m_responces[request->getGuid()] = record;
    request->autorelease();
    // Puts the delivery step back if the scheduler has lost it. A manager that was never attached
    // stays off the scheduler.
    if (m_attached) attachToScheduler();
    const std::vector<char>& sent = request->getRequestData();
    // Reported before queueing, so a request that its client then refuses has been reported too.
    ClientObserver::current()->callSent(nameKey, url, client, request->getGuid(),
                                        std::string(sent.begin(), sent.end()));
    append2Queue(request, client);
    return request;
}

long long HttpManager::sendGetRequest(const std::string& nameKey, const std::string& url,
                                      int client, const Params* params, const Params* extras,
                                      bool skip) {
    HttpTransferRequest* request =
        sendRequest(nameKey, 0, url, client, params, extras, skip, false);
    return request == nullptr ? -1 : request->getGuid();
}

long long HttpManager::sendPostRequest(const std::string& nameKey, const std::string& url,
                                       int client, const Params* params, const Params* extras,
                                       bool skip) {
    HttpTransferRequest* request =
        sendRequest(nameKey, 1, url, client, params, extras, skip, false);
    return request == nullptr ? -1 : request->getGuid();
}

long long HttpManager::sendDownloadRequest(const std::string& nameKey, const std::string& url,
                                           const std::string& localFilePath, int client,
                                           const Params* params, const Params* extras, bool skip,
                                           long long maxBytes) {
    HttpTransferRequest* request = createRequest(nameKey, 2, url, client, params, extras, skip,
                                                 false, localFilePath, maxBytes);
    return request == nullptr ? -1 : request->getGuid();
}

bool HttpManager::checkExists(const std::string& nameKey) const {
    return getPendingCount(nameKey) >= 1;
}

int HttpManager::getPendingCount(const std::string& nameKey) const {
    auto it = m_pendingCounts.find(nameKey);
    return it == m_pendingCounts.end() ? 0 : it->second;
}

std::shared_ptr<HttpResponce> HttpManager::peekResponce(long long id) const {
    auto it = m_responces.find(id);
    return it == m_responces.end() ? std::shared_ptr<HttpResponce>() : it->second;
}

// Hands the record to the caller and lowers the count of its name key, erasing the key at zero so
// that checkExists turns false. An unknown or already popped id gives null and leaves the counts
// alone.
std::shared_ptr<HttpResponce> HttpManager::popResponce(long long id) {
    auto it = m_responces.find(id);
    if (it == m_responces.end()) return std::shared_ptr<HttpResponce>();
    std::shared_ptr<HttpResponce> record = it->second;
    m_responces.erase(it);
    auto count = m_pendingCounts.find(record->getNameKey());
    if (count != m_pendingCounts.end() && --count->second <= 0) m_pendingCounts.erase(count);
    return record;
}

// Counts the records that are finished or failed but have not been popped yet.
size_t HttpManager::getUnsolvedCount() const {
    size_t count = 0;
    for (const auto& entry : m_responces)
        if (entry.second->getstate() != HttpResponceStatePending) ++count;
    return count;
}

// When no client asked here takes the id off its queue, nothing changes: the record stays and the
// reply still lands in it.
void HttpManager::cancelRequest(long long id) {
    for (int i = 1; i < kClientCount; ++i) {
        if (getClient(i).cancelQueued(id)) {
            popResponce(id);
            return;
        }
    }
}

// Gives up a request at whatever stage it is. A queued one is cancelled and a solved one is popped
// at once. One still under way is not stopped: its record is marked, and onHttpRequestCompleted
// pops it when the reply comes. Until then its name key still counts as pending.
void HttpManager::abandonRequest(long long id) {
    std::shared_ptr<HttpResponce> record = peekResponce(id);
    if (!record) return;
    for (int i = 1; i < kClientCount; ++i) {
        if (getClient(i).cancelQueued(id)) {
            popResponce(id);
            return;
        }
    }
    if (record->getstate() != HttpResponceStatePending) {
        popResponce(id);
    } else {
        record->setNoSolveResponce(true);
    }
}

// A valid index is taken as it is. A negative one means the shortest queue of all clients, one
// past the end the shortest from client 1 on. With four queues of 0, 2, 1 and 1, client -1 gives 0
// and client 99 gives 2, because a tie keeps the lower index.
int HttpManager::chooseClient(int client, const std::array<int, kClientCount>& waiting) {
    if (client >= 0 && client < kClientCount) return client;
    int first = client < 0 ? 0 : 1;
    int chosen = first;
    for (int i = first + 1; i < kClientCount; ++i) {
        if (waiting[static_cast<size_t>(i)] < waiting[static_cast<size_t>(chosen)]) chosen = i;
    }
    return chosen;
}

void HttpManager::append2Queue(HttpTransferRequest* request, int client) {
    std::array<int, kClientCount> waiting{};
    // Queue sizes are read only when chooseClient will compare them; for a valid index the zeros
    // go unused.
    if (client < 0 || client >= kClientCount) {
        for (int i = 0; i < kClientCount; ++i)
            waiting[static_cast<size_t>(i)] = getClient(i).getQueueSize();
    }
    if (!getClient(chooseClient(client, waiting)).send(request)) failUnqueued(request);
}

void HttpManager::failUnqueued(HttpTransferRequest* request) {
    // A request no worker will ever run must not stay pending: its solver
    // hears of it as a failure.
    std::shared_ptr<HttpResponce> record = peekResponce(request->getGuid());
    if (!record || record != request->getResponce()) return;
    if (record->getNoSolveResponce()) {
        popResponce(request->getGuid());
    } else {
        record->setstate(HttpResponceStateFailed);
    }
}

void HttpManager::onHttpRequestCompleted(HttpWorkerClient* /*sender*/,
                                         HttpTransferResponse* response) {
    HttpTransferRequest* request = response->getHttpRequest();
    if (request == nullptr) return;
    long long id = request->getGuid();
    std::shared_ptr<HttpResponce> record = peekResponce(id);
    // A record popped in the meantime makes the reply void, and since this check comes first, such
    // a download does not reach the backoff table. An abandoned one keeps its record and does.
    if (!record || record != request->getResponce()) return;
    // Counted even when nobody waits for the file any more: the next one to
    // ask for it must know that it failed.
    if (request->getRequestType() == HttpTransferRequest::kTypeDownload) {
        if (response->isSucceed())
            DownloadBackoff::shared().succeeded(request->getUrl());
        else
            DownloadBackoff::shared().failed(request->getUrl());
    }
    if (record->getNoSolveResponce()) {
        popResponce(id);
        return;
    }
    if (response->isSucceed()) {
        // Moved, never copied: the main thread only takes the buffer over.
        record->setBody(std::move(response->getResponseData()));
        record->setstate(HttpResponceStateFinished);
    } else {
        record->setstate(HttpResponceStateFailed);
    }
}

// May be called repeatedly, as a step already scheduled is not added twice. The flag is set even
// without a scheduler, so that each later send tries again.
void HttpManager::attachToScheduler() {
    m_attached = true;
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    if (scheduler == nullptr || scheduler->isUpdateScheduled(this)) return;
    // Right after the engine's own steps, so a response delivered in a frame
    // reaches its screen's poll in the same frame.
    scheduler->scheduleUpdate(this, engine::Scheduler::kPrioritySystem + 1, false,
                              [this](float) { dispatchFrame(); });
}

void HttpManager::dispatchFrame() {
    // Clients are stepped in index order, so replies ready in the same frame need not arrive in
    // the order their requests were sent.
    for (auto& client : m_clients) client->dispatchStep();
}

}  // namespace QuorvelLib
