// The screen that shows what the user received, opened once the rewards are
// already in the client state. For now it holds the rewards it was handed,
// its layout and the way back.
#pragma once

#include "core/MenuCommon.h"
#include "reward_types.h"

namespace ferv {

class MenuFragResult : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuFragResult)
    static constexpr const char* kLayoutFile = "res/uis/ccbFragResult.ccbi";

    // The rewards the next screen shows; set before it is created.
    static void setRewards(const kickvale::structs::structRewards& rewards) { s_rewards = rewards; }
    static const kickvale::structs::structRewards& getRewards() { return s_rewards; }

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

protected:
    MenuFragResult() = default;

private:
    static kickvale::structs::structRewards s_rewards;
};

}  // namespace ferv
