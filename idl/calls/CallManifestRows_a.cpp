/*
 * Passes one row collector through five groups, in the order called.
 */
#include "idl/calls/CallManifestRowsA.h"

void addCallRowsA(CallRows& rows) {
    addCallRowsClientState(rows);
    addCallRowsProfile(rows);
    addCallRowsFriends(rows);
    addCallRowsGuild(rows);
    addCallRowsSquad(rows);
}
