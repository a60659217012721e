// What skill and tactic scripts read about the code that runs them: the
// working player, the working opponent, the working active skill, the
// active-skill filter and the result animation of the screen on show. Set by
// the caller just before it runs a script; main thread only. The script
// functions that read them are registered by PeScriptEngineInitor.
#pragma once

#include <string>

#include "skillSystem_types.h"

namespace QuorvelLib {
class NodeContainer;
}

namespace ferv {

class APlayer;

// Not owned. The caller clears it, or puts the previous one back, before the
// player goes away.
void setWorkingPlayer(APlayer* player);
APlayer* getWorkingPlayer();

// The player of the other side in the same duel slot; not owned either.
void setWorkingOppoPlayer(APlayer* player);
APlayer* getWorkingOppoPlayer();

// The skill is copied, so scripts never read a catalogue entry that a later
// catalogue replaced. Null clears it.
void setWorkingActiveSkill(const kickvale::structs::ActiveSkillInfo* skill);
// Null while none is set.
const kickvale::structs::ActiveSkillInfo* getWorkingActiveSkill();

// The Lua chunk that picks the active skill a stat query is asked for;
// empty at start.
void setActiveSkillFilter(const char* filter);
const std::string& getActiveSkillFilter();

// The result animation whose particle systems scripts restart. Not owned:
// the screen that set it takes it back with clearCurrentResultAnimation
// before it goes, so no script reaches a container that has gone.
void setCurrentResultAnimation(QuorvelLib::NodeContainer* container);
QuorvelLib::NodeContainer* getCurrentResultAnimation();
// Clears it when it is still that container.
void clearCurrentResultAnimation(QuorvelLib::NodeContainer* container);

// Runs a filter chunk on the shared script engine and answers the global
// "result" it leaves, preset to false so that a chunk which fails or never
// sets it, or an earlier run's value, counts as no.
bool runFilterScript(const std::string& chunk);
// The same for a sorter chunk, whose "result" is a number preset to 0.
float runSorterScript(const std::string& chunk);

// Makes a player the working player for a scope and puts the previous one
// back when the scope ends, so no script reads a player that has gone.
class WorkingPlayerScope {
public:
    WorkingPlayerScope() : previous_(getWorkingPlayer()) {}
    ~WorkingPlayerScope() { setWorkingPlayer(previous_); }
    WorkingPlayerScope(const WorkingPlayerScope&) = delete;
    WorkingPlayerScope& operator=(const WorkingPlayerScope&) = delete;

private:
    APlayer* previous_;
};

}  // namespace ferv
