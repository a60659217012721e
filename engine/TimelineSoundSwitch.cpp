/*
 * Keeps one process-wide flag, on from the start, that setter and getter share.
 */
#include "engine/TimelineSoundSwitch.h"

namespace engine {

namespace {
bool g_timelineSoundsEnabled = true;
}

void TimelineSoundSwitch::setEnabled(bool on) { g_timelineSoundsEnabled = on; }
bool TimelineSoundSwitch::isEnabled() { return g_timelineSoundsEnabled; }

}  // namespace engine
