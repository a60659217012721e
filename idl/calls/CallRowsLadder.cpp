// Rows of the ladder, attack and leaderboard calls.
#include "buyShield_codec.h"
#include "changeReputation_codec.h"
#include "getLeaderBoard_codec.h"
#include "getPvPCredit_codec.h"
#include "getPvPMatchDetail_codec.h"
#include "getPvPMatchLog_codec.h"
#include "getRCHistory_codec.h"
#include "getRank_codec.h"
#include "getReputationChangeList_codec.h"
#include "getReputationHistory_codec.h"
#include "getReputationNO1_codec.h"
#include "getReputationOpList_codec.h"
#include "idl/calls/CallRows.h"
#include "readPvPMatchLog_codec.h"
#include "receiveCreditRewards_codec.h"
#include "receiveReputation_codec.h"
#include "searchOpConfirm_codec.h"
#include "searchOpponent_codec.h"

// Fills the caller's table with one row per ladder, attack, match log, reputation and leaderboard
// call, tying a numeric service id to a script name and its message codecs. The name given to the
// macro also selects the generated codec, so a new row needs the matching _codec.h include above.
void addLadderRows(CallRows& rows) {
    // The opponent confirmation's reply is never read, and the call declares
    // no Response.
    KV_GAME_CALL(rows, 100, searchOpponent);
    // Spelled out because the two directions differ: the request has a codec, while a
    // default-constructed MessageCodec takes the reply's place.
    rows.game(101, "searchOpConfirm", KV_CALL_REQUEST(searchOpConfirm), MessageCodec());
    KV_GAME_CALL(rows, 102, buyShield);
    KV_GAME_CALL(rows, 103, getPvPCredit);
    KV_GAME_CALL(rows, 312, getReputationNO1);
    KV_GAME_CALL(rows, 400, getLeaderBoard);
    KV_GAME_CALL(rows, 600, getPvPMatchLog);
    KV_GAME_CALL(rows, 601, getPvPMatchDetail);
    KV_GAME_CALL(rows, 1201, readPvPMatchLog);
    KV_GAME_CALL(rows, 1400, getReputationOpList);
    KV_GAME_CALL(rows, 1401, receiveReputation);
    KV_GAME_CALL(rows, 1402, getReputationChangeList);
    KV_GAME_CALL(rows, 1403, changeReputation);
    KV_GAME_CALL(rows, 1404, getReputationHistory);
    KV_GAME_CALL(rows, 1405, getRCHistory);
    KV_GAME_CALL(rows, 14000, receiveCreditRewards);
    // This form takes no id, so getRank's messages are registered by name alone.
    KV_UNLISTED_CALL(rows, getRank);
}
