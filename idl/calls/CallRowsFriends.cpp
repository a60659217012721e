// Rows of the friend and invitation calls.
#include "boostFriend_codec.h"
#include "buySlot_codec.h"
#include "callHelp_codec.h"
#include "claimInvitationRewards_codec.h"
#include "deleteFriend_codec.h"
#include "getBoosters_codec.h"
#include "getFriendRequests_codec.h"
#include "getFriendsCallingHelp_codec.h"
#include "getFriends_codec.h"
#include "getUserBriefPlayers_codec.h"
#include "idl/calls/CallRows.h"
#include "inputInvitationCode_codec.h"
#include "recommendFriends_codec.h"
#include "requestFriend_codec.h"
#include "responceFriend_codec.h"
#include "searchFriends_codec.h"

// Row 306 is the one written with rows.game() directly, because its path differs from the
// namespace whose codecs it borrows; the others take both from a single name.
void addFriendsRows(CallRows& rows) {
    KV_GAME_CALL(rows, 300, searchFriends);
    KV_GAME_CALL(rows, 301, requestFriend);
    // This spelling is the path and the namespace at once, so changing it here alone would alter
    // the path and lose the codecs.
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
    KV_GAME_CALL(rows, 900, getUserBriefPlayers);
    KV_GAME_CALL(rows, 9000, recommendFriends);
    // The neighbouring id 20000, queryInvitationStatus, is a login-server row in addAccountRows,
    // while 20001 and 20002 are game-server rows.
    KV_GAME_CALL(rows, 20001, inputInvitationCode);
    KV_GAME_CALL(rows, 20002, claimInvitationRewards);
}
