// The library alone, no code of ours: a plain cpp-httplib server on its own
// thread pool and four clients whose first requests arrive at once. Built
// with ThreadSanitizer (KV_TSAN) and without our suppressions, it reports a
// "data race" between two of the library's threads on a 64-byte block the
// library allocates, on the first requests only:
//   build/tsan/tools/testserver/kv-tsan-httplib-first-requests
//       most runs: a race report (memcpy, then memcmp, both in the library)
//   build/tsan/tools/testserver/kv-tsan-httplib-first-requests --one-first
//       one request alone first, then the same four at once: never a report
// Once one request has been parsed, the one-time static the parser keeps is
// set up and the later requests only read it: the report is ThreadSanitizer
// missing the uninstrumented library's guard check, not a race.
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <httplib.h>

int main(int argc, char** argv) {
    const bool oneFirst = argc > 1 && std::strcmp(argv[1], "--one-first") == 0;
    httplib::Server server;
    server.Post(".*", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return 2;
    std::thread serving([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto post = [port] {
        httplib::Client client("127.0.0.1", port);
        auto result = client.Post("/x", "body", "text/plain");
        return result && result->status == 200;
    };
    bool ok = true;
    if (oneFirst) ok = post();
    std::vector<std::thread> clients;
    for (int i = 0; i < 4; ++i) clients.emplace_back([&post] { post(); });
    for (std::thread& client : clients) client.join();
    server.stop();
    serving.join();
    return ok ? 0 : 1;
}
