// A GET or POST whose reply body is kept in memory, up to the client's call
// cap, and checked against the length the reply announces.
#pragma once

#include "quorvel/net/HttpTransfer.h"

class HttpTransferHandle;

class HttpCallTransfer {
public:
    explicit HttpCallTransfer(HttpTransferHandle& handle) : handle_(handle) {}
    HttpTransferOutcome run(HttpTransferRequest* request);

private:
    HttpTransferHandle& handle_;
};
