// One transfer client: its own worker thread, its own queue of waiting
// requests and of finished ones, and its own libcurl handles, so a long
// download on one client never delays a call on another.
//
// send(), cancelQueued() and dispatchStep() belong to the main thread. The
// worker never touches the engine: finished transfers wait in a locked queue
// that the main thread's per-frame step drains, one response per frame.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "quorvel/net/HttpTransfer.h"

class HttpTransferHandle;

class HttpWorkerClient {
public:
    // What a transfer came to, as the worker saw it.
    using Outcome = HttpTransferOutcome;

    // Largest reply body kept for a call; a larger one fails the transfer.
    // The largest real reply (the global values) is about 1.3 MB.
    static constexpr size_t kMaxBodySize = 16u * 1024u * 1024u;
    // Largest download when neither the probe nor the reply says its size; a
    // download never writes past the size it expects.
    static constexpr long long kMaxDownloadSize = 256ll * 1024 * 1024;

    HttpWorkerClient();
    // Stops the worker (an unfinished transfer is abandoned) and releases
    // every request still held.
    ~HttpWorkerClient();

    // Initialises libcurl for the whole process; done once, before any worker.
    static void initTransferLibrary();

    // Queues a request, starting the worker on the first one. The queue holds
    // the request until it is delivered or skipped. False when the request
    // could not be queued (the worker cannot start, or the client has been
    // stopped); the caller keeps its own hold then.
    bool send(HttpTransferRequest* request);

    // Requests waiting for the worker (0 before the first request).
    int getQueueSize();
    // The waiting requests themselves, oldest first, as they stand now. The
    // client keeps its hold on each; a request stays valid until the next
    // dispatch step, since only that step (or stop()) lets go of one.
    std::vector<HttpTransferRequest*> getQueue();
    // Marks the newest waiting request with this id canceled, so the worker
    // skips it. True when one was found.
    bool cancelQueued(long long guid);

    // Finished transfers waiting for the per-frame step.
    int getFinishedCount();

    // Per-frame step on the main thread: delivers at most one finished
    // response to its request's completion, and releases skipped requests.
    void dispatchStep();
    // From the first call on, the steps deliver only the transfers that had
    // finished at the last call: a run that calls it before each frame gets
    // a transfer ending during a frame in the next one, however fast the
    // worker was, instead of in this frame on a quick machine and the next
    // on a busy one.
    void fenceFinished();
    // The step has nothing to do while no request is outstanding.
    bool isDispatchPaused() const { return m_outstanding == 0; }
    // Requests handed to send() and not yet delivered or skipped.
    int getOutstandingCount() const { return m_outstanding; }
    // Outstanding requests the worker has not finished or skipped yet: still
    // queued or in transfer. Main thread.
    int getRunningCount();

    // Time-outs of the following transfers; 30 s and 60 s by default.
    void setTimeouts(long connectSeconds, long totalSeconds);
    void setTimeoutsMs(long connectMs, long totalMs);
    long getConnectTimeoutMs();
    long getTotalTimeoutMs();

    // Sends every connection of the following transfers to another address
    // than the URL's host, in libcurl's CONNECT_TO form ("::127.0.0.1:8080"
    // takes any host and port there, with no name lookup, a redirect's
    // included); connections are then never kept for reuse. Empty for none.
    // Tests and the fuzz harness point a client at replies played raw from
    // memory this way.
    void setConnectTo(const std::string& route);
    // The size a download may reach when nothing tells its size.
    void setDownloadSizeLimit(long long bytes);
    long long getDownloadSizeLimit();

    // Makes the worker leave its loop and waits for it. Later sends fail.
    void stop();

private:
    HttpWorkerClient(const HttpWorkerClient&) = delete;
    HttpWorkerClient& operator=(const HttpWorkerClient&) = delete;

    struct Finished {
        HttpTransferRequest* request;
        bool skipped;
        Outcome outcome;
    };

    bool start();
    void workerLoop();
    // Runs one request on the worker with the settings as they are now.
    Outcome perform(HttpTransferHandle& handle, HttpTransferRequest* request);

    std::thread m_thread;
    bool m_started = false;
    bool m_stopped = false;
    int m_outstanding = 0;

    std::mutex m_requestMutex;
    std::condition_variable m_requestSignal;
    int m_signalCount = 0;  // the semaphore: one post per queued request
    std::atomic<bool> m_quit{false};
    std::deque<HttpTransferRequest*> m_requestQueue;

    std::mutex m_responseMutex;
    std::deque<Finished> m_responseQueue;
    bool m_fenced = false;
    // The finished entries at the queue's front that the steps may deliver.
    size_t m_beforeFence = 0;

    // The settings the worker reads at the start of each transfer.
    std::mutex m_timeoutMutex;
    long m_connectTimeoutMs = 30000;
    long m_totalTimeoutMs = 60000;
    std::string m_connectTo;
    long long m_downloadSizeLimit = kMaxDownloadSize;

    void* m_multi = nullptr;  // CURLM*, made before the worker starts
};
