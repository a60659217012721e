/*
 * Turns a scripted reply into an HTTP response, with its fault if it has one. Status and headers
 * are set first and apply to each kind of reply; the fault then decides how the body is delivered.
 * Whole bodies are handed over at once, while cut and endless ones are produced by callbacks as
 * the server sends.
 */
#include "tools/testserver/ReplyWriter.h"

#include <algorithm>
#include <memory>

namespace testserver {

void writeReply(const Reply& reply, httplib::Response& response) {
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    switch (reply.fault) {
        case Reply::Fault::EmptyBody:
            response.set_content("", kOpaqueType);
            return;
        case Reply::Fault::Garbage:
            response.set_content(garbageBytes(), kOpaqueType);
            return;
        case Reply::Fault::Gzip:
            response.set_header("Content-Encoding", "gzip");
            response.set_content(gzipBytes(reply.body), kOpaqueType);
            return;
        case Reply::Fault::CloseMidBody: {
            // The provider runs after this function has returned, so it shares ownership of a copy
            // instead of referring to the reply.
            auto body = std::make_shared<std::string>(reply.body);
            // A cut beyond the body is limited to its size, and the body then goes out whole.
            size_t cut = std::min(reply.cutAfter, body->size());
            // The full size is announced whatever the cut. With 100 bytes and a cut at 40, the
            // client is told 100, gets 40, and the call at offset 40 ends the connection.
            response.set_content_provider(
                body->size(), kOpaqueType,
                [body, cut](size_t offset, size_t length, httplib::DataSink& sink) {
                    if (offset >= cut) return false;  // closes the connection
                    size_t n = std::min(length, cut - offset);
                    sink.write(body->data() + offset, n);
                    return true;
                });
            return;
        }
        case Reply::Fault::Endless: {
            // One 64 KiB block is shared by all the writes, so an endless body does not use more
            // memory as it grows.
            auto block = std::make_shared<std::string>(64 * 1024, 'e');
            response.set_chunked_content_provider(
                kOpaqueType, [block](size_t, httplib::DataSink& sink) {
                    // A failed write is the client gone: the connection closes.
                    return sink.write(block->data(), block->size());
                });
            return;
        }
        case Reply::Fault::None:
            response.set_content(reply.body, kOpaqueType);
            return;
    }
}

void keepRangesToHandlers(httplib::Server& server) {
    server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        // The request object is the server's own, non-const one; clearing its
        // parsed ranges stops the library from cutting bodies on its own.
        const_cast<httplib::Request&>(request).ranges.clear();
        // Unhandled lets the request go on to its normal route; this hook only alters it on the
        // way.
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

}  // namespace testserver
