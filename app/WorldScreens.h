// The scene classes of the client, listed from its headers at build time,
// and the check that a world names only those: a tap or a goal on a screen
// that does not exist could only end the run at its time limit.
#pragma once

#include <string>
#include <vector>

#include "tools/world/WorldFile.h"

namespace kickvale {

// Every class that derives from a scene, by its bare name ("MenuChat").
const std::vector<std::string>& screenClassNames();

// False when a tap or the goal names a screen class the client does not
// have; error is then "<field path>: no screen class \"Name\"".
bool checkWorldScreens(const world::WorldFile& w, std::string& error);

}  // namespace kickvale
