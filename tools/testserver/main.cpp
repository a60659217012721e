// Starts the loopback game server and download server for an end-to-end run
// of the client and prints their addresses. Files to download are the
// regular files of the folder given with --serve, by name.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tools/testserver/DownloadServer.h"
#include "tools/testserver/GameServer.h"

int main(int argc, char** argv) {
    long seconds = 600;
    const char* serveDir = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--serve") == 0 && i + 1 < argc) {
            serveDir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--seconds N] [--serve DIR]\n", argv[0]);
            return 2;
        }
    }
    if (seconds <= 0) seconds = 1;
    testserver::LoopbackServer::Limits limits;
    limits.overall = std::chrono::seconds(seconds);
    limits.idle = std::chrono::seconds(seconds);
    testserver::GameServer game(limits);
    testserver::DownloadServer downloads(limits);
    if (serveDir != nullptr) {
        std::error_code error;
        for (const auto& item : std::filesystem::directory_iterator(serveDir, error)) {
            if (!item.is_regular_file()) continue;
            std::ifstream in(item.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            downloads.addFile("/" + item.path().filename().string(), bytes.str());
        }
    }
    std::printf("game %s\ndownload %s\n", game.baseUrl().c_str(), downloads.baseUrl().c_str());
    std::fflush(stdout);
    while (game.isRunning() && downloads.isRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return 0;
}
