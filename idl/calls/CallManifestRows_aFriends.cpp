// Rows of the friend and invitation calls.
#include "boostFriend_types.h"
#include "buySlot_types.h"
#include "callHelp_types.h"
#include "claimInvitationRewards_types.h"
#include "deleteFriend_types.h"
#include "getBoosters_types.h"
#include "getFriendRequests_types.h"
#include "getFriendsCallingHelp_types.h"
#include "getFriends_types.h"
#include "getUserBriefPlayers_types.h"
#include "idl/calls/CallManifestRowsA.h"
#include "inputInvitationCode_types.h"
#include "recommendFriends_types.h"
#include "requestFriend_types.h"
#include "responceFriend_types.h"
#include "searchFriends_types.h"

// The macro uses each name twice: as text for the script name and as the namespace of the Request
// and Response types. A renamed call therefore changes both its path and its message types.
void addCallRowsFriends(CallRows& rows) {
    KV_GAME_CALL(rows, 300, searchFriends);
    KV_GAME_CALL(rows, 301, requestFriend);
    // The spelling matters: it yields "/ferv/responceFriend.php" and must match the namespace in
    // the types header. Correcting it here alone would not compile.
    KV_GAME_CALL(rows, 302, responceFriend);
    KV_GAME_CALL(rows, 303, getFriendRequests);
    KV_GAME_CALL(rows, 304, getFriends);
    KV_GAME_CALL(rows, 305, callHelp);
    // Asks for the remaining waiting time with callHelp's own messages.
    rows.game(306, "getHelpRemainTime", KV_CALL_REQUEST(callHelp), KV_CALL_RESPONSE(callHelp));
    KV_GAME_CALL(rows, 307, getBoosters);
    KV_GAME_CALL(rows, 308, buySlot);
    KV_GAME_CALL(rows, 309, getFriendsCallingHelp);
    KV_GAME_CALL(rows, 310, boostFriend);
    KV_GAME_CALL(rows, 311, deleteFriend);
    // Ids need not run on from the previous row, since lookup goes through a map keyed by id.
    KV_GAME_CALL(rows, 900, getUserBriefPlayers);
    KV_GAME_CALL(rows, 9000, recommendFriends);
    KV_GAME_CALL(rows, 20001, inputInvitationCode);
    KV_GAME_CALL(rows, 20002, claimInvitationRewards);
}
