// Headless runner: brings the client up on the headless engine, steps frames
// and reports. It grows as the client does.
#include <cstdio>
#include <string>
#include <vector>

#include "app/HeadlessAppDelegate.h"
#include "app/RunnerOptions.h"
#include "engine/Application.h"
#include "engine/Director.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    kickvale::RunnerOptions options;
    std::string error;
    if (!kickvale::parseRunnerOptions(args, options, error)) {
        std::fprintf(stderr, "kickvale-client: %s\n%s\n", error.c_str(), kickvale::runnerUsage());
        return 2;
    }
    if (options.help) {
        std::printf("%s\n", kickvale::runnerUsage());
        return 0;
    }

    kickvale::HeadlessAppDelegate delegate(options.resources);
    engine::Application app(&delegate);
    app.setWindowSize(960.f, 640.f);
    if (!app.launch()) {
        std::fprintf(stderr, "kickvale-client: start-up failed\n");
        return 1;
    }
    const float dt = static_cast<float>(engine::Director::getInstance()->getAnimationInterval());
    const long frames = app.runFixed(options.frames, dt);
    const std::size_t stack = engine::Director::getInstance()->getSceneStackSize();
    std::printf("kickvale-client: %ld frames, scene stack %zu, ok\n", frames, stack);
    return 0;
}
