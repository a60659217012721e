// Seeds of the HTTP reply target: the replies of a call (with a length,
// chunked, gzip, a redirect, an error) and of a download (probe and body,
// fresh and resumed), framed as the harness reads them.
#include <cstdio>
#include <string>

#include "fuzz/seeds/Seeds.h"
#include "getUserBase_types.h"
#include "idl/records/Thriftserialize.h"
#include "tools/testserver/Reply.h"

namespace seeds {

namespace {

// Mode byte, the first reply's length, the first reply, the second reply.
std::string framed(int mode, const std::string& first, const std::string& second = "") {
    std::string out;
    out += static_cast<char>(mode);
    // The length goes high byte first: 300 bytes give 1 and 44. Two bytes reach up to 65535, so
    // the first reply must stay within that. The second reply has no length of its own and runs to
    // the end of the input.
    out += static_cast<char>(first.size() >> 8);
    out += static_cast<char>(first.size() & 0xFF);
    return out + first + second;
}

// Extra headers must each bring their own line end, because the "\r\n" after them is the blank
// line that closes the header block.
std::string withLength(const std::string& status, const std::string& body,
                       const std::string& headers = "") {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
           headers + "\r\n" + body;
}

std::string chunked(const std::string& body, const std::string& headers = "") {
    std::string out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n" + headers + "\r\n";
    // Pieces of 16 bytes, the last one shorter, each led by its size in hex: a body of 20 bytes
    // becomes chunks of "10" and "4".
    for (size_t at = 0; at < body.size(); at += 16) {
        const std::string piece = body.substr(at, 16);
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        out += size + piece + "\r\n";
    }
    // The chunk of size zero ends the body. An empty body skips the loop and consists of this
    // alone.
    return out + "0\r\n\r\n";
}

}  // namespace

void writeHttpSeeds(Corpus& corpus) {
    kickvale::transport::getUserBase::Response reply;
    reply.Result = 1;
    reply.Message = "ok";
    const std::string body = Thriftserialize::serializeBinary(reply);
    const std::string gzipped = testserver::gzipBytes(body);
    // The download seeds below rely on this length: 900 is written out again in their headers.
    const std::string file(900, 'f');

    corpus.add("call-length", framed(0, withLength("200 OK", body)));
    corpus.add("call-chunked", framed(0, chunked(body)));
    // The length is that of the compressed bytes, since those are what is sent.
    corpus.add("call-gzip", framed(0, withLength("200 OK", gzipped, "Content-Encoding: gzip\r\n")));
    // Compression comes first and chunking is put around it, so a reader has to undo the chunks
    // before the gzip.
    corpus.add("call-gzip-chunked", framed(0, chunked(gzipped, "Content-Encoding: gzip\r\n")));
    corpus.add("call-error", framed(0, withLength("500 Internal Server Error", "oops")));
    // The interim reply has no body, and both it and the final reply count as the first reply of
    // the frame.
    corpus.add("call-continue",
               framed(0, "HTTP/1.1 100 Continue\r\n\r\n" + withLength("200 OK", body)));
    corpus.add("get-redirect", framed(1, withLength("302 Found", "", "Location: /other.php\r\n"),
                                      withLength("200 OK", body)));
    corpus.add("download-fresh", framed(2, withLength("200 OK", "", "Accept-Ranges: bytes\r\n"),
                                        withLength("200 OK", file)));
    corpus.add("download-no-length",
               framed(2, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", chunked(file)));
    // The mode byte is 43: 3 in the low two bits and 10 above them. The first reply is written by
    // hand because withLength would announce the length of the empty body, not 900. The second
    // carries bytes 170 to 899, which is 730 bytes, so the offset in substr and the range header
    // must change together.
    corpus.add("download-resumed",
               framed(3 + (10 << 2), "HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n",
                      withLength("206 Partial Content", file.substr(170),
                                 "Content-Range: bytes 170-899/900\r\n")));
    corpus.add("download-redirect",
               framed(2, withLength("301 Moved", "", "Location: http://other.example/f\r\n")));
    corpus.add("download-not-found", framed(2, withLength("404 Not Found", "no")));
    corpus.dictionary({"HTTP/1.1 ", "HTTP/1.0 ", "200 OK", "206 ", "302 ", "\r\n", "\r\n\r\n",
                       "Content-Length: ", "Transfer-Encoding: chunked", "Content-Encoding: gzip",
                       "Content-Encoding: deflate", "Content-Range: bytes ",
                       "Location: ", "Connection: close", "0\r\n\r\n", "\x1f\x8b\x08",
                       "Set-Cookie: ", "Trailer: "});
}

}  // namespace seeds
