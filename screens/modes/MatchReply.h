// The first steps every screen that starts a match takes with the match
// call's reply, before its own updates and the hand-off to the match
// screens: the loading hint goes, a negative result goes to the screen
// base's failure handling, and a reply without what a match needs shows the
// server's message instead of starting one.
#pragma once

#include "core/home/MatchHandOff.h"

class HttpResponce;

namespace ferv {

class MenuCommon;

enum class MatchReplyOutcome { Failed, NotPlayable, Playable };

// Decodes the reply into reply and takes those steps. result gets the
// reply's result without the achievement bit, which the match call drops
// without the check.
MatchReplyOutcome readMatchReply(MenuCommon& screen, HttpResponce* record,
                                 MatchHandOff::Reply& reply, int& result);

}  // namespace ferv
