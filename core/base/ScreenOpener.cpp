/*
 * Makes screens by name and puts them on the scene stack, and answers whether a scene is of a
 * named class. Pushing and replacing go through create without arguments, so they find just the
 * registrations made with no argument types.
 */
#include "core/base/ScreenOpener.h"

#include "engine/Log.h"
#include "quorvel/scene/Director.h"

namespace ferv {

namespace {

std::map<std::string, ScreenOpener::Kind>& kinds() {
    static std::map<std::string, ScreenOpener::Kind> table;
    return table;
}

}  // namespace

bool ScreenOpener::push(const std::string& name) {
    QuorvelLib::Scene* screen = create(name);
    // Leaving here keeps the stack as it was.
    if (screen == nullptr) return false;
    QuorvelLib::Director::pushScene(screen);
    return true;
}

bool ScreenOpener::replace(const std::string& name) {
    QuorvelLib::Scene* screen = create(name);
    if (screen == nullptr) return false;
    QuorvelLib::Director::replaceScene(screen);
    return true;
}

void ScreenOpener::addKind(const std::string& name, Kind test) { kinds()[name] = std::move(test); }

bool ScreenOpener::isA(const std::string& name, const QuorvelLib::Scene* scene) {
    if (scene == nullptr) return false;
    auto found = kinds().find(name);
    // An empty function counts as unregistered, because calling it would throw.
    if (found == kinds().end() || !found->second) {
        unknown(name);
        return false;
    }
    return found->second(scene);
}

void ScreenOpener::unknown(const std::string& name) {
    engine::log("screen opener: no screen %s is registered; nothing opens", name.c_str());
}

}  // namespace ferv
