/*
 * Checks the screen names in a world against the client's scene classes, stopping at the first
 * unknown one and naming its field in error.
 */
#include "app/WorldScreens.h"

#include <algorithm>

namespace kickvale {

namespace {

bool known(const std::string& name) {
    const std::vector<std::string>& names = screenClassNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool refuse(const std::string& path, const std::string& name, std::string& error) {
    error = path + ": no screen class \"" + name + "\"";
    return false;
}

}  // namespace

bool checkWorldScreens(const world::WorldFile& w, std::string& error) {
    // Background and typing steps are checked as well, since they also wait for their screen.
    for (size_t i = 0; i < w.taps.size(); ++i)
        if (!known(w.taps[i].screen))
            return refuse("world.taps[" + std::to_string(i) + "].screen", w.taps[i].screen, error);
    if (!known(w.goal.screen)) return refuse("world.goal.screen", w.goal.screen, error);
    // An empty after is allowed: the goal then needs no earlier screen.
    if (!w.goal.after.empty() && !known(w.goal.after))
        return refuse("world.goal.after", w.goal.after, error);
    return true;
}

}  // namespace kickvale
