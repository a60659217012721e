// A duel of the tactics window fought as a card animation: both players'
// cards, their legend backers, the skill names as letter banners and the
// skills' animations, then the duel's result.
#pragma once

#include <memory>
#include <string>

#include "match/ScnInGameHeader.h"

namespace ferv {

class APlayer;

class ScnAnimFight0 : public ScnInGameHeader {
public:
    QUORVEL_SCENE_CREATE(ScnAnimFight0)
    static constexpr const char* kLayoutFile = "res/ingames/ccbAnimFight0.ccbi";
    static constexpr float kResultAfter = 2.f;

    // Side 0 (left) and side 1 (right) of the duel.
    virtual std::shared_ptr<APlayer> getPlayer0() const { return Player0_; }
    virtual void setPlayer0(std::shared_ptr<APlayer> player) { Player0_ = std::move(player); }
    virtual std::shared_ptr<APlayer> getPlayer1() const { return Player1_; }
    virtual void setPlayer1(std::shared_ptr<APlayer> player) { Player1_ = std::move(player); }
    // The attacking side, 0 or 1.
    virtual int getAttacker() const { return Attacker_; }
    virtual void setAttacker(int side) { Attacker_ = side; }
    virtual int getSkill0() const { return Skill0_; }
    virtual void setSkill0(int skill) { Skill0_ = skill; }
    virtual int getSkill1() const { return Skill1_; }
    virtual void setSkill1(int skill) { Skill1_ = skill; }
    virtual std::shared_ptr<APlayer> getLegendPlayer0() const { return LegendPlayer0_; }
    virtual void setLegendPlayer0(std::shared_ptr<APlayer> p) { LegendPlayer0_ = std::move(p); }
    virtual std::shared_ptr<APlayer> getLegendPlayer1() const { return LegendPlayer1_; }
    virtual void setLegendPlayer1(std::shared_ptr<APlayer> p) { LegendPlayer1_ = std::move(p); }
    virtual const std::string& getLegendType0() const { return LegendType0_; }
    virtual void setLegendType0(const std::string& type) { LegendType0_ = type; }
    virtual const std::string& getLegendType1() const { return LegendType1_; }
    virtual void setLegendType1(const std::string& type) { LegendType1_ = type; }

    bool onInit() override;
    void onUpdate(float dt) override;

    // The legend label: "ATK UP v%", "CTL UP v%", "DEF UP v%" or "KEP UP v%"
    // for a type "kind:value"; empty for another kind or no ':'.
    static std::string legendUpText(const std::string& legendType);

protected:
    ScnAnimFight0() = default;

private:
    void showResult();

    std::shared_ptr<APlayer> Player0_;
    std::shared_ptr<APlayer> Player1_;
    int Attacker_ = 0;
    int Skill0_ = -1;
    int Skill1_ = -1;
    std::shared_ptr<APlayer> LegendPlayer0_;
    std::shared_ptr<APlayer> LegendPlayer1_;
    std::string LegendType0_;
    std::string LegendType1_;
    bool resultShown_ = false;
};

}  // namespace ferv
