/*
 * Keeps factories and loaded plug-ins in two tables under the same names. A load turns to the
 * factory only when the loaded table has no entry, so unloading a name makes the next load build a
 * new object.
 */
#include "platform/PluginManager.h"

namespace platform {

PluginManager* PluginManager::getInstance() {
    static PluginManager* const instance = new PluginManager();
    return instance;
}

void PluginManager::registerPlugin(const std::string& name, Factory factory) {
    factories_[name] = std::move(factory);
}

PluginProtocol* PluginManager::loadPlugin(const std::string& name) {
    auto loaded = loaded_.find(name);
    if (loaded != loaded_.end()) return loaded->second.get();
    auto factory = factories_.find(name);
    if (factory == factories_.end() || !factory->second) return nullptr;
    std::unique_ptr<PluginProtocol> plugin = factory->second();
    // A factory that yields null leaves no entry behind, so the next load calls it again.
    if (!plugin) return nullptr;
    PluginProtocol* out = plugin.get();
    loaded_[name] = std::move(plugin);
    return out;
}

void PluginManager::unloadPlugin(const std::string& name) { loaded_.erase(name); }

void PluginManager::reset() {
    loaded_.clear();
    factories_.clear();
}

}  // namespace platform
