// Rows of the camp calls.
#include "getCampInfos_codec.h"
#include "getCampLeaderBoard_codec.h"
#include "getCampRewardsCount_codec.h"
#include "idl/calls/CallRows.h"
#include "receiveCampRewards_codec.h"
#include "userCamp_codec.h"

void addCampRows(CallRows& rows) {
    // The client asks the leaderboard with a plain userCamp request; the
    // leaderboard's own request type is never sent.
    KV_GAME_CALL(rows, 22000, getCampInfos);
    KV_GAME_CALL(rows, 22001, userCamp);
    rows.game(22002, "getCampLeaderBoard", KV_CALL_REQUEST(userCamp),
              KV_CALL_RESPONSE(getCampLeaderBoard));
    KV_GAME_CALL(rows, 22003, getCampRewardsCount);
    KV_GAME_CALL(rows, 22004, receiveCampRewards);
}
