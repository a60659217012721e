// Rows of the campaign and match calls.
#include "calcMatch_codec.h"
#include "getChapterTimeRules_codec.h"
#include "getChapters_codec.h"
#include "getClubTeam_codec.h"
#include "idl/calls/CallRows.h"
#include "receiveChapterHardMoney_codec.h"
#include "receiveChapterReward_codec.h"
#include "refreshClubCount_codec.h"
#include "refreshWipeOutCount_codec.h"
#include "wipeOut_codec.h"

void addCampaignRows(CallRows& rows) {
    // The client has no message for the match begin and end scripts.
    KV_GAME_CALL(rows, 30, getChapters);
    KV_GAME_CALL(rows, 31, getChapterTimeRules);
    KV_GAME_CALL(rows, 41, getClubTeam);
    rows.gameWithoutMessage(42, "matchBegin");
    rows.gameWithoutMessage(44, "matchEnd");
    KV_GAME_CALL(rows, 96, refreshClubCount);
    KV_GAME_CALL(rows, 200, calcMatch);
    KV_GAME_CALL(rows, 210, wipeOut);
    KV_GAME_CALL(rows, 220, refreshWipeOutCount);
    KV_GAME_CALL(rows, 1303, receiveChapterReward);
    KV_GAME_CALL(rows, 1305, receiveChapterHardMoney);
}
