// Loading a screen's layout as part of its initialisation: a screen whose
// layout cannot be read fails to initialise, so it is never shown, and the
// log says which file it was.
#pragma once

namespace QuorvelLib {
class Scene;
}

namespace ferv {

// Loads path into screen; false, with a log line naming the screen, when
// the file cannot be read.
bool loadScreenLayout(QuorvelLib::Scene* screen, const char* path, const char* screenName);

}  // namespace ferv
