// Rows of the guild calls.
#include "buyFormation_codec.h"
#include "confirmJoinGuild_codec.h"
#include "createGuild_codec.h"
#include "getGuildDetail_codec.h"
#include "getGuildList_codec.h"
#include "idl/calls/CallRows.h"
#include "joinGuild_codec.h"
#include "promoteGuildManager_codec.h"
#include "quitGuild_codec.h"
#include "recommendGuildPlayer_codec.h"
#include "setGuildTeamLeader_codec.h"
#include "updateGuildBase_codec.h"
#include "voteGuildFormation_codec.h"

// Each row needs a namespace of the same name that declares requestCodec() and responseCodec();
// without either, this file does not compile.
void addGuildRows(CallRows& rows) {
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
    // The run skips 809 because addCupsRows uses it for voteGuildLeague. Taking it for a new guild
    // row would put two services under one id.
    KV_GAME_CALL(rows, 810, recommendGuildPlayer);
    KV_GAME_CALL(rows, 811, setGuildTeamLeader);
}
