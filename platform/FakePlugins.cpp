/*
 * Keeps one log of calls and plays scripted answers back at once: an operation is logged first,
 * then its results reach the listener before the operation returns. Setting the listener and
 * asking for the login state are logged too, but the script is not consulted for them.
 */
#include "platform/FakePlugins.h"

namespace platform {

void FakeAccountPlugin::deliver(const Result& result) {
    if (listener_ == nullptr) return;
    // The listener takes a pointer, so the map needs a local that lives through the call. A result
    // without info still passes null, not an empty map.
    StringMap info = result.info.value_or(StringMap());
    listener_->onOperateResult(result.type, result.code, result.info ? &info : nullptr);
}

std::size_t FakeAccountPlugin::count(const std::string& operation) const {
    std::size_t n = 0;
    for (const PluginCall& call : calls_)
        if (call.operation == operation) ++n;
    return n;
}

void FakeAccountPlugin::called(const std::string& operation, const StringMap& values) {
    calls_.push_back({operation, values});
    auto scripted = script_.find(operation);
    if (scripted == script_.end()) return;
    // A copy: a listener may script the next answer while it handles this one.
    const std::vector<Result> results = scripted->second;
    // deliver reads the listener anew for each result, so a listener that clears itself on the
    // first does not get the second.
    for (const Result& result : results) deliver(result);
}

void FakeAccountPlugin::configDeveloperInfo(const StringMap& info) {
    called("configDeveloperInfo", info);
}

void FakeAccountPlugin::setResultListener(AccountOperateListener* listener) {
    listener_ = listener;
    calls_.push_back({"setResultListener", {}});
}

void FakeAccountPlugin::login(const StringMap& options) { called("login", options); }

void FakeAccountPlugin::logout(const StringMap& options) { called("logout", options); }

void FakeAccountPlugin::enterUserCenter() { called("enterUserCenter", {}); }

bool FakeAccountPlugin::isLogined() {
    calls_.push_back({"isLogined", {}});
    return logined_;
}

void FakeAccountPlugin::enterBackground() { called("enterBackground", {}); }

void FakeAccountPlugin::leaveBackground() { called("leaveBackground", {}); }

}  // namespace platform
