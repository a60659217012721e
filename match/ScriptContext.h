// What skill and tactic scripts read about the code that runs them: the
// working player. Set by the caller just before it runs a script; main
// thread only. The script functions that read it come with the battle.
#pragma once

namespace ferv {

class APlayer;

// Not owned. The caller clears it, or puts the previous one back, before the
// player goes away.
void setWorkingPlayer(APlayer* player);
APlayer* getWorkingPlayer();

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
