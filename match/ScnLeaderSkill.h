// A captain's lead skill shown on its own: the captain's card and the
// skill's animation for four seconds.
#pragma once

#include <memory>
#include <string>

#include "quorvel/scene/Scene.h"

namespace QuorvelLib {
class Actor;
}

namespace ferv {

class APlayer;

class ScnLeaderSkill : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(ScnLeaderSkill)
    static constexpr const char* kLayoutFile = "res/ingames/ccbLeaderSkill.ccbi";
    static constexpr float kShownFor = 4.f;

    ~ScnLeaderSkill() override;

    virtual std::shared_ptr<APlayer> getPlayer() const { return Player_; }
    virtual void setPlayer(std::shared_ptr<APlayer> player) { Player_ = std::move(player); }
    // The layout file of the skill animation.
    virtual const std::string& getAnimation() const { return Animation_; }
    virtual void setAnimation(const std::string& file) { Animation_ = file; }
    virtual bool getFlip() const { return Flip_; }
    virtual void setFlip(bool flip) { Flip_ = flip; }

    bool onInit() override;
    void onUpdate(float dt) override;

    QuorvelLib::Actor* getSkillActor() const { return anim_; }

protected:
    ScnLeaderSkill() = default;

private:
    std::shared_ptr<APlayer> Player_;
    std::string Animation_;
    bool Flip_ = false;
    QuorvelLib::Actor* anim_ = nullptr;
    bool closed_ = false;
};

}  // namespace ferv
