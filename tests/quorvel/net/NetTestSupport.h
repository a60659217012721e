// Frame pumping and small fixtures for the HTTP/RPC tests.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/Director.h"
#include "quorvel/net/HttpManager.h"

namespace nettest {

using Clock = std::chrono::steady_clock;

// Steps a manager of its own (not on the engine's scheduler) until the
// predicate holds or the time is up.
inline bool pumpManager(QuorvelLib::HttpManager& manager, const std::function<bool()>& done,
                        std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) return false;
        manager.dispatchFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// One engine frame: the shared manager's clients deliver, then the rest.
inline void frame() {
    QuorvelLib::HttpManager::sharedHttpManager()->attachToScheduler();
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

inline bool pumpFrames(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) return false;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline bool waitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A fresh folder below the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/kvnet-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_path = made == nullptr ? std::string("/tmp") : std::string(made);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool fileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A URL on which nothing listens: a port just given up by a server.
std::string deadUrl();

}  // namespace nettest
