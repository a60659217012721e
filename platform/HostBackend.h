// The host application's helper calls that the client makes: device facts
// and a few actions. A host may lack any of them (an older host build, the
// desktop runner): a missing method answers std::nullopt, or false for an
// action, and DeviceServices then uses its fallback.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class HostBackend {
public:
    virtual ~HostBackend() = default;

    virtual std::optional<std::string> getDeviceModelAndOs() = 0;
    virtual std::optional<std::string> getMacAddress() = 0;
    virtual std::optional<std::string> getDeviceUDID() = 0;
    virtual std::optional<float> getScreenInchSize() = 0;
    // Total memory in kilobytes.
    virtual std::optional<int32_t> getTotalMemory() = 0;

    // Each answers false when the host has no such method.
    virtual bool openUrl(const std::string& url) = 0;
    virtual bool installPack(const std::string& path) = 0;
    virtual bool exitApp() = 0;
    virtual bool setIdleTimerDisabled(bool disabled) = 0;
};

}  // namespace platform
