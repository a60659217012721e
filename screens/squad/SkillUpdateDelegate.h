// What the skill level-up confirmation tells the screen that opened it once
// a skill slot has gone up a level.
#pragma once

namespace engine {
class Node;
}

namespace ferv {

class SkillUpdateDelegate {
public:
    virtual ~SkillUpdateDelegate() = default;
    // sender is the confirmation; slot the skill slot (0 to 4).
    virtual void updateSkill(engine::Node* sender, int slot) = 0;
};

}  // namespace ferv
