// Rows of the guild calls.
#include "buyFormation_types.h"
#include "confirmJoinGuild_types.h"
#include "createGuild_types.h"
#include "getGuildDetail_types.h"
#include "getGuildList_types.h"
#include "idl/calls/CallManifestRowsA.h"
#include "joinGuild_types.h"
#include "promoteGuildManager_types.h"
#include "quitGuild_types.h"
#include "recommendGuildPlayer_types.h"
#include "setGuildTeamLeader_types.h"
#include "updateGuildBase_types.h"
#include "voteGuildFormation_types.h"

// Each row needs its call's types header included above, because the macro names the Request and
// Response types directly.
void addCallRowsGuild(CallRows& rows) {
    // This id lies outside the 800 range of the other guild calls; the grouping decides only which
    // file holds a row, not how it is found.
    KV_GAME_CALL(rows, 93, buyFormation);
    KV_GAME_CALL(rows, 800, getGuildDetail);
    KV_GAME_CALL(rows, 801, getGuildList);
    KV_GAME_CALL(rows, 802, createGuild);
    KV_GAME_CALL(rows, 803, updateGuildBase);
    KV_GAME_CALL(rows, 804, joinGuild);
    KV_GAME_CALL(rows, 805, quitGuild);
    KV_GAME_CALL(rows, 806, confirmJoinGuild);
    KV_GAME_CALL(rows, 807, promoteGuildManager);
    KV_GAME_CALL(rows, 808, voteGuildFormation);
    // The step from 808 to 810 needs no filler row.
    KV_GAME_CALL(rows, 810, recommendGuildPlayer);
    KV_GAME_CALL(rows, 811, setGuildTeamLeader);
}
