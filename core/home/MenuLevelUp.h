// The level-up popup, over the screen that raised the user's level: the new
// level, the mode a level limit has just unlocked, the bag growth and the
// energy counting up from the old amount to the new one. The opener stores
// the new user base and keeps the old one before it pushes the popup.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuLevelUp : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuLevelUp)
    static constexpr const char* kLayoutFile = "res/uis/ccbLevelUp.ccbi";
    // The texts of the modes that open at a level limit, tried in this order.
    static constexpr int kTrainroomUnlockText = 281;
    static constexpr int kPvpUnlockText = 282;
    static constexpr int kChampionshipUnlockText = 283;
    static constexpr int kGuildUnlockText = 284;
    static constexpr int kReputationUnlockText = 285;
    static constexpr float kRotationSeconds = 10.f;
    static constexpr float kEnergyWaitSeconds = 1.f;
    static constexpr float kEnergyCountSeconds = 0.5f;

    ~MenuLevelUp() override;

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    // Also bound as the layout's control event of that name.
    void onBack(engine::Ref* sender) override;
    void onBackEvent(engine::Ref* sender, unsigned event);
    // True when the old level was below the limit and the new one reaches
    // it; the label "unlock" then shows the text.
    bool checkModeUnlock(int level, const char* text);

    // The node whose scale counts the energy; null when energy did not rise.
    engine::Node* getEnergyCounter() const { return energyCounter_; }

protected:
    MenuLevelUp() = default;

private:
    // "energy" and "engBar" for an energy value of the new user base's maximum.
    void showEnergy(int value);

    engine::Node* energyCounter_ = nullptr;
};

}  // namespace ferv
