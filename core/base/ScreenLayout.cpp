/*
 * Loads a layout into a screen and turns a loader error into a logged refusal.
 */
#include "core/base/ScreenLayout.h"

#include "engine/Log.h"
#include "quorvel/scene/LayoutLoader.h"
#include "quorvel/scene/Scene.h"

namespace ferv {

bool loadScreenLayout(QuorvelLib::Scene* screen, const char* path, const char* screenName) {
    screen->loadCCB(path);
    // The outcome is taken from the loader's last error, so read it right after the load.
    const std::string& error = QuorvelLib::LayoutLoader::getLastError();
    if (error.empty()) return true;
    engine::log("%s: the layout %s cannot be read (%s); the screen is not shown", screenName, path,
                error.c_str());
    return false;
}

}  // namespace ferv
