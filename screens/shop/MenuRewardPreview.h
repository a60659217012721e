// The reward preview: what an announcement's reward gave, opened once the
// reward is already in the client state, so it changes nothing itself.
#pragma once

#include "core/base/MenuCommon.h"
#include "reward_types.h"

namespace ferv {

class MenuRewardPreview : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuRewardPreview)

    virtual kickvale::structs::structRewards& getRewards() { return rewards_; }
    virtual void setRewards(const kickvale::structs::structRewards& rewards) { rewards_ = rewards; }

    static constexpr const char* kLayoutFile = "res/uis/ccbRewardPreview.ccbi";

    // Its layout, with one row per reward of the held record.
    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    // Touch off and pop, without the exit sound.
    void onBack(engine::Ref* sender) override;
    void initRewards();

protected:
    MenuRewardPreview() = default;

private:
    kickvale::structs::structRewards rewards_;
};

}  // namespace ferv
