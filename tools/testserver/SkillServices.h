// The calls of the skills and form screens in a game world: the form step
// (12000), a skill level-up (12001), the skill reset (12002) and the
// stimulant purchase (97), each acting on the world's team and user base.
// Constructing one installs every answer in the world; the answers share its
// state, so the object may go before the world does. A scripted reply in
// front still wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "tools/testserver/GameWorld.h"

namespace testserver {

class SkillServices {
public:
    // The result of a call about a card the team lacks, or one the user
    // cannot pay for.
    static constexpr int8_t kRefused = 1;

    explicit SkillServices(GameWorld& world);

    // The skill every redrawn slot gets, at level index 0.
    void setResetSkill(int16_t id);
    // The stimulants one form step costs.
    void setFormStepCost(int32_t cost);
    // The player states the level-up and the reset reply with.
    void setPlayerStates(const std::map<int32_t, int8_t>& states);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
