// One frame of the client with the overlay and one screen that waits for 0,
// 10 and 100 replies still pending, and the heap allocations the main thread
// makes per frame once the frames have settled (the target is none).
//
// The pending requests go to a loopback socket that listens but never
// accepts, so they stay pending for as long as the benchmark runs.
#include <string>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "bench/quorvel/AllocationCounter.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/Scene.h"

namespace {

// A loopback port that takes connections into its backlog and never answers.
class SilentListener {
public:
    SilentListener() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_fd, 1024) != 0)
            return;
        socklen_t length = sizeof addr;
        if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
            m_port = ntohs(addr.sin_port);
    }
    ~SilentListener() {
        if (m_fd >= 0) ::close(m_fd);
    }
    std::string url() const {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/ferv/getUserBase.php";
    }
    bool ok() const { return m_port != 0; }

private:
    int m_fd = -1;
    int m_port = 0;
};

SilentListener& listener() {
    static SilentListener instance;
    return instance;
}

class Screen : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(Screen)
    bool onInit() override {
        addChild(engine::LayerColor::create(engine::Color4B{20, 40, 60, 255}, 200.f, 100.f));
        return true;
    }
    void onUpdate(float dt) override { elapsed += dt; }
    float elapsed = 0.f;

protected:
    Screen() = default;
};

void BM_SceneFrameWithOverlay(benchmark::State& state) {
    if (!listener().ok()) {
        state.SkipWithError("no loopback listener");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    QuorvelLib::Director::s_sceneStack.clear();

    Screen* overlay = Screen::create();
    QuorvelLib::Director::setNotificationScene(overlay);
    overlay->onEnter();
    Screen* screen = Screen::create();
    QuorvelLib::Director::runWithScene(screen);

    QuorvelLib::HttpManager* manager = QuorvelLib::HttpManager::sharedHttpManager();
    static unsigned long serial = 0;
    const int pending = static_cast<int>(state.range(0));
    for (int i = 0; i < pending; ++i) {
        screen->registerHttpResponce(
            manager->sendPostRequest("bench " + std::to_string(serial++), listener().url(), 4));
    }
    manager->attachToScheduler();
    // Settle: the scene switch, the first steps, the first drawings.
    for (int i = 0; i < 10; ++i) director->mainLoop(1.f / 60.f);

    unsigned long allocations = 0;
    for (auto _ : state) {
        AllocationCounter::start();
        director->mainLoop(1.f / 60.f);
        allocations += AllocationCounter::stop();
    }
    state.counters["pending"] = static_cast<double>(screen->getHttpResponceIds().size());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);

    overlay->onExit();
    director->reset();
    QuorvelLib::Director::s_sceneStack.clear();
}

BENCHMARK(BM_SceneFrameWithOverlay)->Arg(0)->Arg(10)->Arg(100);

}  // namespace
