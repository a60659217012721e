// The rows of the client-state, profile, friend, guild and squad calls, one
// file per group so that editing one unit recompiles only its group.
#pragma once

#include "idl/calls/CallManifestRows.h"

void addCallRowsClientState(CallRows& rows);
void addCallRowsProfile(CallRows& rows);
void addCallRowsFriends(CallRows& rows);
void addCallRowsGuild(CallRows& rows);
void addCallRowsSquad(CallRows& rows);
