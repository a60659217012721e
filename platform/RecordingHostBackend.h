// A host for tests: answers set by the test, any method can be made
// missing, and every call the host served is recorded with its argument.
// A call to a missing method is not recorded, as it never reaches a host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/HostBackend.h"

namespace platform {

class RecordingHostBackend : public HostBackend {
public:
    enum class Method {
        DeviceModelAndOs,
        MacAddress,
        DeviceUDID,
        ScreenInchSize,
        TotalMemory,
        OpenUrl,
        InstallPack,
        ExitApp,
        IdleTimer,
    };
    struct Call {
        Method method;
        std::string argument;  // the text, path or flag passed; "" for queries
    };

    // The answers; every method is present until made missing.
    std::string modelAndOs = "FakePhone 1 / Android 4.4";
    std::string macAddress = "02:00:00:00:00:00";
    std::string deviceUdid = "fake-device-udid";
    float screenInches = 5.0f;
    int32_t totalMemory = 2097152;

    void setMissing(Method method, bool missing = true);
    // Every method missing, as on a host without the helper class.
    void setAllMissing();

    const std::vector<Call>& calls() const { return calls_; }
    std::size_t count(Method method) const;
    // The argument of the last served call of that method; "" when none.
    std::string lastArgument(Method method) const;
    void clear() { calls_.clear(); }

    std::optional<std::string> getDeviceModelAndOs() override;
    std::optional<std::string> getMacAddress() override;
    std::optional<std::string> getDeviceUDID() override;
    std::optional<float> getScreenInchSize() override;
    std::optional<int32_t> getTotalMemory() override;
    bool openUrl(const std::string& url) override;
    bool installPack(const std::string& path) override;
    bool exitApp() override;
    bool setIdleTimerDisabled(bool disabled) override;

private:
    // False, recording nothing, when the method is missing.
    bool serve(Method method, const std::string& argument = std::string());

    std::set<Method> missing_;
    std::vector<Call> calls_;
};

}  // namespace platform
