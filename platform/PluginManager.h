// The host's plug-in framework: external services loaded by name, each of
// one kind, an install-tracking analytics plug-in or a partner account
// plug-in. Which plug-ins exist is the host's affair; here a host (or a
// test) registers a factory per name, and loading an unknown name gives
// none.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

class AccountOperateListener;

namespace platform {

using StringMap = std::map<std::string, std::string>;

class PluginProtocol {
public:
    virtual ~PluginProtocol() = default;
    const std::string& getPluginName() const { return name_; }

protected:
    explicit PluginProtocol(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

// Reports to an install-tracking service.
class AnalyticsPlugin : public PluginProtocol {
public:
    virtual void AppCpaInit(const StringMap& values) = 0;
    virtual void AppCpaLogin(const StringMap& values) = 0;
    virtual void AppCpaRegister(const StringMap& values) = 0;

protected:
    using PluginProtocol::PluginProtocol;
};

// A partner's account service. Results of its operations reach the listener
// set last, possibly later, on the main thread.
class AccountPlugin : public PluginProtocol {
public:
    virtual void configDeveloperInfo(const StringMap& info) = 0;
    // Not owned; null: results go nowhere.
    virtual void setResultListener(AccountOperateListener* listener) = 0;
    virtual void login(const StringMap& options) = 0;
    virtual void logout(const StringMap& options) = 0;
    virtual void enterUserCenter() = 0;
    virtual bool isLogined() = 0;
    virtual void enterBackground() = 0;
    virtual void leaveBackground() = 0;

protected:
    using PluginProtocol::PluginProtocol;
};

class PluginManager {
public:
    using Factory = std::function<std::unique_ptr<PluginProtocol>()>;

    static PluginManager* getInstance();

    // A later factory of the same name replaces the earlier one; a plug-in
    // already loaded under the name stays until it is unloaded.
    void registerPlugin(const std::string& name, Factory factory);
    // The plug-in of that name, made by its factory on the first load and
    // kept until unloaded; null for a name without a factory.
    PluginProtocol* loadPlugin(const std::string& name);
    void unloadPlugin(const std::string& name);
    // Forgets every plug-in and factory; pointers handed out are invalid.
    void reset();

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::unique_ptr<PluginProtocol>> loaded_;
};

}  // namespace platform
