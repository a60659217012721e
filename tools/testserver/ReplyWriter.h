// Puts a scripted reply into an HTTP response, faults included.
#pragma once

#include <httplib.h>

#include "tools/testserver/Reply.h"

namespace testserver {

// Bodies are sent as opaque bytes, which the server never compresses itself.
constexpr const char* kOpaqueType = "application/octet-stream";

void writeReply(const Reply& reply, httplib::Response& response);

// The server keeps the Range header for its handlers to read, but answers
// ranges only where a handler does so itself.
void keepRangesToHandlers(httplib::Server& server);

}  // namespace testserver
