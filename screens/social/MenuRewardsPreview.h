// The invitation rewards preview: what a reward brief holds, in a grid over
// the friends club. It changes nothing; the shop's reward preview, which
// shows a reward already received, is another screen.
#pragma once

#include "core/base/MenuCommon.h"
#include "rewardBrief_types.h"

namespace ferv {

class MenuRewardsPreview : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuRewardsPreview)
    static constexpr const char* kLayoutFile = "res/uis/ccbInvitationRewardsPreview.ccbi";

    // ---- Own virtual operations, in slot order ----------------------------
    virtual kickvale::structs::structRewardBrief& getRewards() { return rewards_; }
    // Copies the record; set before the initialisation.
    virtual void setRewards(const kickvale::structs::structRewardBrief& rewards) {
        rewards_ = rewards;
    }

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

protected:
    MenuRewardsPreview() = default;

private:
    kickvale::structs::structRewardBrief rewards_;
};

}  // namespace ferv
