// The host of the desktop and headless runner. It has no phone to ask, so it
// reports what a desktop can honestly tell and logs the actions a phone
// would hand to the system.
#pragma once

#include "platform/HostBackend.h"

namespace platform {

class DesktopHostBackend : public HostBackend {
public:
    // The kernel's name, release and machine.
    std::optional<std::string> getDeviceModelAndOs() override;
    // Not reported: nothing needs the network address, and it is personal data.
    std::optional<std::string> getMacAddress() override { return std::nullopt; }
    // The machine id, marked with this application's name so that the digest
    // the library makes of it is ours alone; missing without a machine id.
    std::optional<std::string> getDeviceUDID() override;
    // Not reported: a desktop window has no fixed physical size.
    std::optional<float> getScreenInchSize() override { return std::nullopt; }
    std::optional<int32_t> getTotalMemory() override;

    // Logged: the runner has no browser and installs nothing.
    bool openUrl(const std::string& url) override;
    bool installPack(const std::string& path) override;
    // Asks the engine to end its main loop.
    bool exitApp() override;
    // A desktop does not dim the screen under the runner.
    bool setIdleTimerDisabled(bool) override { return true; }
};

}  // namespace platform
