// The HTTP reply path of a transfer client: status line, headers, chunking,
// gzip and the body, for calls and for resumable downloads, with the replies
// played raw from memory on an in-process listener (nothing parses them but
// the client).
//
// Input: a mode byte (call by POST, call by GET with redirects followed,
// fresh download, download resuming a partial file), a two-byte length, the
// first reply (a download's probe) of that length, then the second reply.
// Besides a crash or a sanitizer report it fails when a request takes more
// memory than its cap allows, or a download leaves a file larger than its
// size limit.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "fuzz/FuzzSupport.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/net/HttpTransfer.h"
#include "quorvel/net/HttpWorkerClient.h"
#include "tools/testserver/CannedConnections.h"

namespace {

// Small enough for the fuzzer to reach; the code path is the one of 256 MiB.
constexpr long long kDownloadLimit = 1024 * 1024;
// A resumed download's partial file holds a multiple of this.
constexpr long long kPartialUnit = 17;

HttpWorkerClient* g_client = nullptr;
testserver::CannedConnections* g_replies = nullptr;

long long fileSize(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Both live for the whole run: the worker thread and the listener are
    // made once.
    g_replies = new testserver::CannedConnections();
    g_client = new HttpWorkerClient();
    g_client->setConnectTo(g_replies->route());
    g_client->setTimeoutsMs(2000, 4000);
    g_client->setDownloadSizeLimit(kDownloadLimit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int mode = data[0] % 4;
    const size_t firstLength = std::min<size_t>((size_t(data[1]) << 8) | data[2], size - 3);
    const char* text = reinterpret_cast<const char*>(data + 3);
    g_replies->play(
        {std::string(text, firstLength), std::string(text + firstLength, size - 3 - firstLength)});

    fuzz::clearScratch();
    const std::string local = fuzz::scratchFolder() + "download.bin";
    auto* request = new HttpTransferRequest();
    request->setUrl("http://game.example/ferv/getUserBase.php");
    std::shared_ptr<HttpResponce> record;
    if (mode >= 2) {
        request->setRequestType(HttpTransferRequest::kTypeDownload);
        record = std::make_shared<HttpResponce>(false, local, "download", request->getUrl());
        request->setResponce(record);
        request->setLocalFilePath(local);
        // A partial file of as many bytes as the mode byte's upper bits say.
        if (mode == 3) {
            const std::string partial(size_t(data[0] >> 2) * kPartialUnit, 'p');
            fuzz::writeFile(record->getDownloadTempFile(),
                            reinterpret_cast<const uint8_t*>(partial.data()), partial.size());
        }
    } else {
        request->setRequestType(mode == 0 ? HttpTransferRequest::kTypePost
                                          : HttpTransferRequest::kTypeGet);
        request->setRequestData("body", 4);
    }
    bool done = false;
    bool succeeded = false;
    size_t bodySize = 0;
    request->setCompletion([&](HttpWorkerClient*, HttpTransferResponse* response) {
        done = true;
        succeeded = response->isSucceed();
        bodySize = response->getResponseData().size();
    });
    {
        // One call cap while a body arrives, twice its size for the moment a
        // body of unknown length is joined, and what libcurl keeps for a
        // transfer.
        fuzz::MemoryWatch watch(
            "HTTP reply path",
            2 * HttpWorkerClient::kMaxBodySize + 4 * static_cast<uint64_t>(size) + 8 * 1024 * 1024);
        g_client->send(request);
        request->release();
        while (!done) {
            g_client->dispatchStep();
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    if (succeeded && bodySize > HttpWorkerClient::kMaxBodySize) {
        std::fprintf(stderr, "HTTP reply path: a body of %zu bytes was accepted\n", bodySize);
        std::abort();
    }
    for (const std::string& path : {local, local + ".tmp"}) {
        if (fileSize(path) > kDownloadLimit + kPartialUnit * 63) {
            std::fprintf(stderr, "HTTP reply path: a download left %lld bytes in %s\n",
                         fileSize(path), path.c_str());
            std::abort();
        }
    }
    return 0;
}
