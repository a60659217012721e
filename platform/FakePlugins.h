// Scriptable plug-ins for tests and the play-through: they record every
// call with its values and, for the account plug-in, answer an operation
// with the results the script holds for it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/AccountOperateListener.h"
#include "platform/PluginManager.h"

namespace platform {

struct PluginCall {
    std::string operation;
    StringMap values;  // the map or options passed; empty for none
};

class FakeAnalyticsPlugin : public AnalyticsPlugin {
public:
    explicit FakeAnalyticsPlugin(std::string name) : AnalyticsPlugin(std::move(name)) {}

    void AppCpaInit(const StringMap& values) override { calls_.push_back({"AppCpaInit", values}); }
    void AppCpaLogin(const StringMap& values) override {
        calls_.push_back({"AppCpaLogin", values});
    }
    void AppCpaRegister(const StringMap& values) override {
        calls_.push_back({"AppCpaRegister", values});
    }

    const std::vector<PluginCall>& calls() const { return calls_; }

private:
    std::vector<PluginCall> calls_;
};

class FakeAccountPlugin : public AccountPlugin {
public:
    struct Result {
        int type = 0;
        int code = 0;
        std::optional<StringMap> info;  // none: the listener gets a null map
    };

    explicit FakeAccountPlugin(std::string name) : AccountPlugin(std::move(name)) {}

    // After each call of operation ("login", "logout", "enterUserCenter",
    // "configDeveloperInfo", "enterBackground", "leaveBackground") the
    // listener set at that moment receives these results, in order.
    void script(const std::string& operation, std::vector<Result> results) {
        script_[operation] = std::move(results);
    }
    // Sends one result to the current listener now.
    void deliver(const Result& result);
    void setLogined(bool logined) { logined_ = logined; }
    AccountOperateListener* listener() const { return listener_; }

    const std::vector<PluginCall>& calls() const { return calls_; }
    std::size_t count(const std::string& operation) const;

    void configDeveloperInfo(const StringMap& info) override;
    void setResultListener(AccountOperateListener* listener) override;
    void login(const StringMap& options) override;
    void logout(const StringMap& options) override;
    void enterUserCenter() override;
    bool isLogined() override;
    void enterBackground() override;
    void leaveBackground() override;

private:
    void called(const std::string& operation, const StringMap& values);

    AccountOperateListener* listener_ = nullptr;
    bool logined_ = false;
    std::map<std::string, std::vector<Result>> script_;
    std::vector<PluginCall> calls_;
};

}  // namespace platform
