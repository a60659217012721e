// What the overlay's in-match bar reads of the match playing under it, and
// how it skips one: the match screens and their clubs sit above the screen
// base, so the game installs this at start-up. With none installed the bar
// shows no names and no clock, and offers no skip.
#pragma once

#include <string>

#include "core/state/Installable.h"

namespace ferv {

class OverlayMatch : public Installable<OverlayMatch> {
public:
    virtual ~OverlayMatch() = default;

    // The team name of the client state's current club 0 or 1; empty when
    // there is none.
    virtual std::string clubName(int side) = 0;
    // The time of the game battle's current round (0 when it has none);
    // false when no game battle plays.
    virtual bool roundTime(int* time) = 0;
    // The round index of the battle scene; false when none plays.
    virtual bool battleRound(int* round) = 0;
    // Ends the battle scene's match at once and flips back to the battle
    // scene lowest on the stack; nothing when none plays.
    virtual void skipBattle(float flipSeconds) = 0;
};

}  // namespace ferv
