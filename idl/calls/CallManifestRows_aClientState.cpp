// Rows of the client-state calls.
#include "getBroadcasting_types.h"
#include "getGlobalVals_types.h"
#include "getHelp_types.h"
#include "getPlayersDic_types.h"
#include "getTutorialFlags_types.h"
#include "getUserBase_types.h"
#include "getUserGameData_types.h"
#include "getUserLoginInfo_types.h"
#include "getUserProfileFromGUID_types.h"
#include "getUserVals_types.h"
#include "idl/calls/CallManifestRowsA.h"
#include "setTutorialFlags_types.h"
#include "userQuest_types.h"

void addCallRowsClientState(CallRows& rows) {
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
