// The application delegate of the client: the launch brings up the client
// state, the endpoint table, the HTTP manager, analytics, the partner
// account service, the overlay and the first screen, in that order; the
// background and foreground handlers pause and resume the client.
#pragma once

#include "engine/Application.h"

namespace kickvale {

class GameApplication : public engine::ApplicationDelegate {
public:
    // The package settings of the build.
    static constexpr const char* kPackageSettingsFile = "res/datas/sp.dat";
    // Low-definition pictures are drawn at this content scale.
    static constexpr float kLowDefinitionScale = 0.625f;
    // Devices with at most this much memory (kilobytes) get 16-bit textures.
    static constexpr int kLowMemoryKilobytes = 409599;
    // The finger may move 20 points on a 1-inch screen before a press is
    // cancelled; the allowance shrinks on larger screens.
    static constexpr float kButtonCancelInches = 20.0f;
    static constexpr int kVisitLogService = 80000;
    static constexpr int kVisitLogClient = 2;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    static void sendStartUpVisitLog();
};

}  // namespace kickvale
