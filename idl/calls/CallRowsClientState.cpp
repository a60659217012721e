// Rows of the client-state calls.
#include "getBroadcasting_codec.h"
#include "getGlobalVals_codec.h"
#include "getHelp_codec.h"
#include "getPlayersDic_codec.h"
#include "getTutorialFlags_codec.h"
#include "getUserBase_codec.h"
#include "getUserGameData_codec.h"
#include "getUserLoginInfo_codec.h"
#include "getUserProfileFromGUID_codec.h"
#include "getUserVals_codec.h"
#include "idl/calls/CallRows.h"
#include "setTutorialFlags_codec.h"
#include "userQuest_codec.h"

void addClientStateRows(CallRows& rows) {
    KV_GAME_CALL(rows, 17, getUserBase);
    KV_GAME_CALL(rows, 20, getUserGameData);
    KV_GAME_CALL(rows, 24, getGlobalVals);
    KV_GAME_CALL(rows, 4000, getUserVals);
    KV_GAME_CALL(rows, 17000, getBroadcasting);
    // The messages of the tutorial pair live in each other's unit file;
    // they are named here by their namespace.
    KV_GAME_CALL(rows, 23000, getTutorialFlags);
    KV_GAME_CALL(rows, 23001, setTutorialFlags);
    KV_GAME_CALL(rows, 24000, userQuest);
    KV_GAME_CALL(rows, 90000, getHelp);

    // Declared, but no service id reaches them.
    KV_UNLISTED_CALL(rows, getPlayersDic);
    KV_UNLISTED_CALL(rows, getUserLoginInfo);
    KV_UNLISTED_CALL(rows, getUserProfileFromGUID);
}
