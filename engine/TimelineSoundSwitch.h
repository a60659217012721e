// The switch for the sounds that layout timelines play. The game's sound
// settings turn it off together with its other sound effects; the timelines'
// sound channel reads it each time a sound keyframe comes due.
#pragma once

namespace engine {

class TimelineSoundSwitch {
public:
    static void setEnabled(bool on);
    static bool isEnabled();
};

}  // namespace engine
