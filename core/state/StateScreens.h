// What the client state needs from the layers above it: a few of its rules
// end in a screen (the account list's login opens the login flow, a failed
// purchase check shows a message box, a duel opens a mini-game), and the
// squad strength runs the match's skill effects. The state holds no screen
// and no match model; the game installs one implementation at start-up.
// With none installed each operation is logged and does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/state/Installable.h"
#include "skillSystem_types.h"
#include "userteam_types.h"

namespace ferv {

class APlayer;
class MiniGameDelegate;

// The match model's part of one squad strength: the skill scripts ask the
// club for the working player. Whatever it changes is undone when it ends.
class TeamSkills {
public:
    virtual ~TeamSkills() = default;
    // The player of the team the following skill effects are for.
    virtual void setWorkingPlayer(int32_t playerId) = 0;
    // Applies a passive or lead skill at level to the four stats in place.
    virtual void applySkill(double* attack, double* defence, double* control, double* keep,
                            const kickvale::structs::PassiveSkillInfo& skill, int level) = 0;
};

class StateScreens : public Installable<StateScreens> {
public:
    virtual ~StateScreens() = default;

    // A message box with one button over the current screen.
    virtual void showMessage(const std::string& title, const std::string& message) = 0;
    // Input off, and the account entry in place of the current screen: the
    // user picks an account and server again.
    virtual void openAccountEntry() = 0;
    // The login flow at its automatic login, alone on the stack (popAll) or
    // faded in place of the current screen.
    virtual void startAutoLogin(bool popAll) = 0;
    // The overlay's part of a logout.
    virtual void loggedOut() = 0;
    // One of the duel mini-games for player, pushed; its end goes to delegate.
    virtual void playMiniGame(MiniGameDelegate* delegate, std::shared_ptr<APlayer> player) = 0;
    // The skill effects for team, for one squad strength.
    virtual std::unique_ptr<TeamSkills> teamSkills(kickvale::structs::Userteam& team) = 0;
};

}  // namespace ferv
