/*
 * Moves requests from the main thread through a single worker and back. send() queues a request,
 * workerLoop() takes it and runs it with perform(), and the result waits in a second queue until
 * dispatchStep() hands it to the completion. Each queue has its own mutex, while m_outstanding is
 * kept by the main-thread calls alone. A canceled request takes the same way back without being
 * run, so that its hold is released on the main thread. stop() joins the worker before it frees
 * what is left.
 */
#include "quorvel/net/HttpWorkerClient.h"

#include <cstdio>
#include <system_error>
#include <utility>

#include <curl/curl.h>

#include "quorvel/net/HttpCallTransfer.h"
#include "quorvel/net/HttpResumableDownload.h"
#include "quorvel/net/HttpTransfer.h"
#include "quorvel/net/HttpTransferHandle.h"

namespace {

void logLine(const char* text) { std::fprintf(stderr, "%s\n", text); }

}  // namespace

HttpWorkerClient::Outcome HttpWorkerClient::perform(HttpTransferHandle& handle,
                                                    HttpTransferRequest* request) {
    Outcome outcome;
    if (!handle.valid()) {
        outcome.errorText = "No transfer handle";
        return outcome;
    }
    HttpTransferSettings settings;
    {
        // Copied as one set under the lock, so a setter called during a transfer affects the next
        // one only.
        std::lock_guard<std::mutex> lock(m_timeoutMutex);
        settings.connectTimeoutMs = m_connectTimeoutMs;
        settings.totalTimeoutMs = m_totalTimeoutMs;
        settings.connectTo = m_connectTo;
        settings.downloadSizeLimit = m_downloadSizeLimit;
    }
    handle.setSettings(settings);
    switch (request->getRequestType()) {
        case HttpTransferRequest::kTypeGet:
        case HttpTransferRequest::kTypePost:
            return HttpCallTransfer(handle).run(request);
        case HttpTransferRequest::kTypeDownload:
            return HttpResumableDownload(handle, request).run();
        default:
            outcome.errorText = "Unknown request type";
            return outcome;
    }
}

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

// The multi handle must exist before the thread, since workerLoop() builds its transfer handle on
// it. After a failure m_started stays false and m_multi is null again, so a later send() can try
// anew.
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
    // Taken before the request is visible to the worker; dispatchStep() or stop() gives this hold
    // back.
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
    // Skipped entries are left out because they only need releasing and are never delivered.
    for (const Finished& each : m_responseQueue) count += each.skipped ? 0 : 1;
    return count;
}

int HttpWorkerClient::getRunningCount() {
    std::lock_guard<std::mutex> lock(m_responseMutex);
    // Skipped entries count as done here: with 5 outstanding and 2 entries waiting, one of them
    // skipped, the result is 3.
    return m_outstanding - static_cast<int>(m_responseQueue.size());
}

bool HttpWorkerClient::cancelQueued(long long guid) {
    std::lock_guard<std::mutex> lock(m_requestMutex);
    // Searches from the back, so of two waiting requests with the same id the later one is marked.
    // The request stays queued for the worker to skip; one already in transfer has left the queue
    // and is not found.
    for (auto it = m_requestQueue.rbegin(); it != m_requestQueue.rend(); ++it) {
        if ((*it)->getGuid() == guid && !(*it)->getCanceled()) {
            (*it)->setCanceled(true);
            return true;
        }
    }
    return false;
}

void HttpWorkerClient::workerLoop() {
    // One handle for the client's life, so connections are reused.
    HttpTransferHandle handle(static_cast<CURLM*>(m_multi), m_quit);
    for (;;) {
        HttpTransferRequest* request = nullptr;
        std::vector<HttpTransferRequest*> skipped;
        {
            // The lock covers only the taking of a request, so send() never waits for a running
            // transfer.
            std::unique_lock<std::mutex> lock(m_requestMutex);
            m_requestSignal.wait(lock, [this] { return m_quit.load() || m_signalCount > 0; });
            if (m_quit.load()) break;
            --m_signalCount;
            // One signal may take several requests. With A and B canceled and C waiting, the first
            // signal skips A and B and runs C; the two signals left over find an empty queue and
            // do nothing.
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
        // The transfer runs without a lock; the response mutex is taken only to store its outcome.
        if (request != nullptr) {
            Outcome outcome = perform(handle, request);
            std::lock_guard<std::mutex> lock(m_responseMutex);
            m_responseQueue.push_back(Finished{request, false, std::move(outcome)});
        }
    }
}

void HttpWorkerClient::fenceFinished() {
    std::lock_guard<std::mutex> lock(m_responseMutex);
    m_fenced = true;
    // With 3 entries waiting, the steps may take those 3; a fourth that arrives later waits for
    // the next call. Entries not taken by then are counted again.
    m_beforeFence = m_responseQueue.size();
}

// Loops over skipped requests until one response is delivered, the queue is empty or the fence is
// reached. Skipped entries use up the fence count too.
void HttpWorkerClient::dispatchStep() {
    while (m_outstanding > 0) {
        Finished finished{nullptr, true, Outcome()};
        {
            std::lock_guard<std::mutex> lock(m_responseMutex);
            if (m_responseQueue.empty()) return;
            if (m_fenced) {
                if (m_beforeFence == 0) return;
                --m_beforeFence;
            }
            finished = std::move(m_responseQueue.front());
            m_responseQueue.pop_front();
        }
        // Counted down before the completion runs, so a completion that asks for the counts no
        // longer finds its own request in them.
        --m_outstanding;
        if (finished.skipped) {
            finished.request->release();
            continue;
        }
        // The response takes over the queue's hold, so no separate release of the request follows.
        auto* response = new HttpTransferResponse(finished.request);
        response->setSucceed(finished.outcome.succeeded);
        response->getResponseData() = std::move(finished.outcome.body);
        response->setResponseCode(finished.outcome.statusCode);
        response->setErrorBuffer(finished.outcome.errorText);
        const HttpTransferRequest::Completion& completion = finished.request->getCompletion();
        if (completion) completion(this, response);
        // Must come after the call: the completion is stored in the request, which this release
        // may destroy. No member of the client is used after the completion returns.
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
        // Set under the request mutex, so the worker cannot check the flag, miss the change and
        // then sleep through the notification.
        m_quit.store(true);
    }
    m_requestSignal.notify_all();
    // Ends a wait inside a running transfer at once, where the notification above reaches only an
    // idle worker.
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    if (m_thread.joinable()) m_thread.join();
    // Comes after the join, because the worker's easy handle is cleaned up as workerLoop() returns
    // and must be gone before the multi handle. With the worker ended, the queues below need no
    // lock.
    curl_multi_cleanup(static_cast<CURLM*>(m_multi));
    m_multi = nullptr;
    for (HttpTransferRequest* request : m_requestQueue) request->release();
    m_requestQueue.clear();
    for (Finished& finished : m_responseQueue) finished.request->release();
    m_responseQueue.clear();
    m_beforeFence = 0;
    m_outstanding = 0;
}
