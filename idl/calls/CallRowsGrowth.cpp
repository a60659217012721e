// Rows of the player growth calls.
#include "advance_codec.h"
#include "breakthrough_codec.h"
#include "buyStimulant_codec.h"
#include "formUp_codec.h"
#include "idl/calls/CallRows.h"
#include "levelUpSoul_codec.h"
#include "levelUp_codec.h"
#include "preRankUp_codec.h"
#include "rankUp_codec.h"
#include "skillReset_codec.h"
#include "skillUp_codec.h"

void addGrowthRows(CallRows& rows) {
    KV_GAME_CALL(rows, 70, levelUp);
    KV_GAME_CALL(rows, 71, levelUpSoul);
    KV_GAME_CALL(rows, 80, rankUp);
    KV_GAME_CALL(rows, 83, advance);
    KV_GAME_CALL(rows, 86, breakthrough);
    KV_GAME_CALL(rows, 97, buyStimulant);
    KV_GAME_CALL(rows, 12000, formUp);
    KV_GAME_CALL(rows, 12001, skillUp);
    KV_GAME_CALL(rows, 12002, skillReset);
    // Its script exists on the server, but the client has no endpoint for it.
    KV_UNLISTED_CALL(rows, preRankUp);
}
