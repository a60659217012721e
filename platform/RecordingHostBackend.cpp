/*
 * Answers host calls from fields that a test can change, with serve as the gate in front of each:
 * it looks the method up in the missing set, records the call and tells whether to answer. The
 * fields are read at call time, so a new value shows at the next query.
 */
#include "platform/RecordingHostBackend.h"

namespace platform {

void RecordingHostBackend::setMissing(Method method, bool missing) {
    // The set holds a method once, so marking it missing twice is undone by one call with false.
    if (missing)
        missing_.insert(method);
    else
        missing_.erase(method);
}

void RecordingHostBackend::setAllMissing() {
    // The enum's values are listed by hand: one added to the enum must be added here too, or it
    // would stay present.
    for (Method m : {Method::DeviceModelAndOs, Method::MacAddress, Method::DeviceUDID,
                     Method::ScreenInchSize, Method::TotalMemory, Method::OpenUrl,
                     Method::InstallPack, Method::ExitApp, Method::IdleTimer})
        missing_.insert(m);
}

std::size_t RecordingHostBackend::count(Method method) const {
    std::size_t n = 0;
    for (const Call& call : calls_)
        if (call.method == method) ++n;
    return n;
}

std::string RecordingHostBackend::lastArgument(Method method) const {
    // Searches from the newest call back. An empty result can also come from a served call that
    // had no argument; count tells the two cases apart.
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->method == method) return it->argument;
    return std::string();
}

bool RecordingHostBackend::serve(Method method, const std::string& argument) {
    if (missing_.count(method) != 0) return false;
    calls_.push_back({method, argument});
    return true;
}

std::optional<std::string> RecordingHostBackend::getDeviceModelAndOs() {
    // nullopt is kept for a missing method; an empty modelAndOs is still returned as an answer.
    if (!serve(Method::DeviceModelAndOs)) return std::nullopt;
    return modelAndOs;
}

std::optional<std::string> RecordingHostBackend::getMacAddress() {
    if (!serve(Method::MacAddress)) return std::nullopt;
    return macAddress;
}

std::optional<std::string> RecordingHostBackend::getDeviceUDID() {
    if (!serve(Method::DeviceUDID)) return std::nullopt;
    return deviceUdid;
}

std::optional<float> RecordingHostBackend::getScreenInchSize() {
    if (!serve(Method::ScreenInchSize)) return std::nullopt;
    return screenInches;
}

std::optional<int32_t> RecordingHostBackend::getTotalMemory() {
    if (!serve(Method::TotalMemory)) return std::nullopt;
    return totalMemory;
}

bool RecordingHostBackend::openUrl(const std::string& url) { return serve(Method::OpenUrl, url); }

bool RecordingHostBackend::installPack(const std::string& path) {
    return serve(Method::InstallPack, path);
}

bool RecordingHostBackend::exitApp() { return serve(Method::ExitApp); }

bool RecordingHostBackend::setIdleTimerDisabled(bool disabled) {
    return serve(Method::IdleTimer, disabled ? "true" : "false");
}

}  // namespace platform
