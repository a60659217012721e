// Rows of the betting calls.
#include "bidGambling_codec.h"
#include "getGamblingMatchInfo_codec.h"
#include "getGamblingMatchs_codec.h"
#include "getGamblingRewardList_codec.h"
#include "idl/calls/CallRows.h"
#include "receiveGamblingReward_codec.h"
#include "userGamblingBundles_codec.h"
#include "userGamblingTransaction_codec.h"

// The macro uses one argument as both path and namespace: 8000 gets the path "getGamblingMatchs"
// and the codecs of that same namespace. Respelling a name here therefore changes the path and the
// codec lookup together.
void addBettingRows(CallRows& rows) {
    KV_GAME_CALL(rows, 8000, getGamblingMatchs);
    KV_GAME_CALL(rows, 8001, getGamblingMatchInfo);
    KV_GAME_CALL(rows, 8002, getGamblingRewardList);
    KV_GAME_CALL(rows, 8003, bidGambling);
    KV_GAME_CALL(rows, 8004, receiveGamblingReward);
    KV_GAME_CALL(rows, 8005, userGamblingBundles);
    KV_GAME_CALL(rows, 8006, userGamblingTransaction);
}
