#include "app/HeadlessRunner.h"

#include <chrono>
#include <memory>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

#include <cxxabi.h>

#include "app/NativeEntry.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "idl/calls/CallManifest.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/scene/Scene.h"
#include "quorvel/util/FileManager.h"
#include "screens/account/MenuIntro.h"
#include "tools/testserver/GameWorld.h"
#include "userVisitLog_types.h"

namespace kickvale {

namespace {

// "ferv::MenuIntro" becomes "MenuIntro".
std::string screenName(const engine::Scene* scene) {
    const char* mangled = typeid(*scene).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string callLine(const testserver::RecordedCall& call) {
    std::string line = "call " + std::to_string(call.serviceId);
    if (const CallEntry* entry = CallManifest::shared().find(call.serviceId))
        line += " " + entry->pathName;
    else
        line += " " + call.path;
    if (call.request != nullptr) {
        using VisitLog = kickvale::transport::userVisitLog::Request;
        if (const VisitLog* visit = call.request->as<VisitLog>())
            line += " step=" + std::to_string(visit->Step);
    }
    return line;
}

bool httpIdle() {
    QuorvelLib::HttpManager* manager = QuorvelLib::HttpManager::sharedHttpManager();
    for (int c = 0; c < QuorvelLib::HttpManager::kClientCount; ++c)
        if (!manager->getClient(c).isDispatchPaused()) return false;
    return true;
}

}  // namespace

HeadlessRunner::HeadlessRunner(RunnerOptions options, std::string writable, LineSink sink)
    : options_(std::move(options)), writable_(std::move(writable)), sink_(std::move(sink)) {}

bool HeadlessRunner::writeServerConfig(const std::string& baseUrl) {
    // The cache's "datas" is the first search path, so this copy wins over
    // the packaged default.
    const std::string folder = QuorvelLib::FileManager::getPathInCache("datas") + "res/datas";
    if (!QuorvelLib::FileManager::makeDir(folder)) return false;
    const std::string json = "{\"login\": \"" + baseUrl + "\", \"login_backup\": \"" + baseUrl +
                             "\", \"vrx_account\": \"" + baseUrl + "\"}\n";
    return QuorvelLib::FileManager::saveFileWithString(folder + "/config.json", json.data(),
                                                       json.size());
}

int HeadlessRunner::run() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(writable_);
    if (!options_.resources.empty()) files->setDefaultResourceRootPath(options_.resources);

    testserver::GameWorld world;
    if (!writeServerConfig(world.baseUrl())) {
        sink_("kickvale-client: the server configuration cannot be written");
        return 1;
    }
    if (!nativeInit(kWindowWidth, kWindowHeight)) {
        sink_("kickvale-client: start-up failed");
        return 1;
    }
    engine::Application* app = nativeApplication();
    engine::Director* director = engine::Director::getInstance();
    const float dt = static_cast<float>(director->getAnimationInterval());

    size_t callsShown = 0;
    auto showCalls = [&] {
        const std::vector<testserver::RecordedCall> calls = world.calls();
        for (; callsShown < calls.size(); ++callsShown) sink_(callLine(calls[callsShown]));
    };
    // The calls of the launch reach the world before the first screen enters.
    for (int i = 0; i < 400 && !httpIdle(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    showCalls();

    const engine::Scene* shown = nullptr;
    bool atIntro = false;
    long frames = 0;
    while (frames < options_.frames && !atIntro) {
        app->runFixed(1, dt);
        ++frames;
        showCalls();
        const engine::Scene* running = director->getRunningScene();
        if (running != shown && dynamic_cast<const QuorvelLib::Scene*>(running) != nullptr) {
            shown = running;
            sink_("scene " + screenName(running));
            atIntro = dynamic_cast<const ferv::MenuIntro*>(running) != nullptr;
        }
    }
    // What the intro sent on entering has its reply delivered before the end.
    for (int i = 0; i < 400 && atIntro && !httpIdle(); ++i) {
        app->runFixed(1, dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    showCalls();
    if (!atIntro) {
        sink_("kickvale-client: the intro screen was not reached in " + std::to_string(frames) +
              " frames");
        return 1;
    }
    sink_("kickvale-client: intro screen reached after " + std::to_string(frames) + " frames, ok");
    return 0;
}

}  // namespace kickvale
