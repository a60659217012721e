// The functions Lua chunks call into the client, in the order they are
// registered: the queries of the script context (working player, opponent,
// active skill), the running battle's actions and round, the overlay's match
// switches, and the screen and file functions of ScriptScreenFunctions.h.
// Without a running battle the battle functions do nothing and answer
// false, 0 or -1. Every function reads its arguments as ScriptArgs.h does,
// so a script never raises a Lua error over the client's frames.
#pragma once

#include <vector>

struct lua_State;

namespace ferv {

struct ScriptFunctionEntry {
    const char* name;
    int (*function)(lua_State*);
};

// The 80 rows, "doAnim" twice as the command lines were written against it.
const std::vector<ScriptFunctionEntry>& scriptFunctions();

// Plays a prepared match: the match record and both squads are read from
// three record files found through the resource search paths (a missing,
// refused or damaged file leaves its record at the defaults), the clubs are
// stored in the client state as a fresh match's hand-off, and the preview is
// pushed. Inside a running battle the overlay's speed flag goes off and the
// battle drops to the first speed step. A name that is absolute, climbs with
// "..", or holds a backslash or a control character is refused and logged.
void playMatch(const char* team0File, const char* team1File, const char* resultFile);

}  // namespace ferv
