// Rows of the cup calls.
#include "getChampionTeamFormation_codec.h"
#include "getChampionshipHistory_codec.h"
#include "getChampionshipMatchLog_codec.h"
#include "getChampionshipResults_codec.h"
#include "getChampionshipRewardList_codec.h"
#include "getChampionshipSchedule_codec.h"
#include "getChampionshipStateTime_codec.h"
#include "getChampionshipVsMap_codec.h"
#include "getChampionships_codec.h"
#include "getGuildChampionNO1_codec.h"
#include "idl/calls/CallRows.h"
#include "receiveChampionshipReward_codec.h"
#include "signOutChampion_codec.h"
#include "signUpChampion_codec.h"
#include "voteGuildLeague_codec.h"

// Adds the cup rows in ascending id order, with gaps between the groups. Except for 507, each row
// takes its path and both codecs from one call name.
void addCupsRows(CallRows& rows) {
    // The client has no message for the cup formation's save script.
    KV_GAME_CALL(rows, 313, getGuildChampionNO1);
    KV_GAME_CALL(rows, 500, getChampionships);
    KV_GAME_CALL(rows, 501, getChampionshipStateTime);
    KV_GAME_CALL(rows, 502, getChampionshipVsMap);
    KV_GAME_CALL(rows, 503, getChampionshipSchedule);
    KV_GAME_CALL(rows, 504, getChampionshipMatchLog);
    KV_GAME_CALL(rows, 505, getChampionshipHistory);
    KV_GAME_CALL(rows, 506, getChampionTeamFormation);
    // Gives only an id and a path, since KV_GAME_CALL would need a setChampionFormation namespace
    // with both codecs. The row still goes into services, so the id stays in the manifest.
    rows.gameWithoutMessage(507, "setChampionFormation");
    KV_GAME_CALL(rows, 700, signUpChampion);
    KV_GAME_CALL(rows, 701, signOutChampion);
    KV_GAME_CALL(rows, 702, getChampionshipResults);
    KV_GAME_CALL(rows, 703, receiveChampionshipReward);
    // This id lies inside the run 800 to 811 that addGuildRows otherwise fills.
    KV_GAME_CALL(rows, 809, voteGuildLeague);
    KV_GAME_CALL(rows, 1204, getChampionshipRewardList);
}
