// The one way a computed match goes to the match screens: the reply of the
// match call is stored in the client state in a fixed order (clubs, hit
// points, the match record, stars, form, user bases, replay flags) and the
// preview is pushed. The starting screen adds its own updates through the
// hooks, each run at its place in that order.
#pragma once

#include <functional>

#include "calcMatch_types.h"

namespace ferv {

class GlobalData;

class MatchHandOff {
public:
    using Reply = kickvale::transport::calcMatch::Response;

    // The reply must outlive run(); data is the client state to fill.
    explicit MatchHandOff(Reply& reply);
    MatchHandOff(Reply& reply, GlobalData& data);

    // Whether the reply holds what a match needs: the match record and the
    // user base. Without them nothing is stored and no match starts.
    static bool isPlayable(const Reply& reply);

    // The opponent the starting screen stored before the call (the
    // campaign); otherwise the opponent is built from the reply's opTeam.
    bool useStoredOpponent = false;
    // After the players' form is copied into the team.
    std::function<void()> afterForm;
    // The starting screen's own updates: stars, drops, counters.
    std::function<void()> ownUpdates;
    // After the user bases, before the replay flags.
    std::function<void()> beforeReplayFlags;
    // After the replay flags, right before the preview is pushed.
    std::function<void()> lastUpdates;

    // Stores the match and pushes the preview; false, with nothing changed,
    // when the reply is not playable.
    bool run();

private:
    Reply& reply_;
    GlobalData& data_;
};

}  // namespace ferv
