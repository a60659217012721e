// The reward result screen: what a call has just granted, shown after the
// reward has been merged into the client state. This form holds the rewards
// the opener hands over and the way back; what the screen shows comes with
// its own work.
#pragma once

#include "core/MenuCommon.h"
#include "reward_types.h"

namespace ferv {

class MenuFragResult : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuFragResult)
    static constexpr const char* kLayoutFile = "res/uis/ccbFragExchangeResultFlat.ccbi";

    // The rewards the next screen shows; the opener sets them before create.
    static void setRewards(const kickvale::structs::structRewards& rewards) {
        s_rewardsData = rewards;
    }
    static kickvale::structs::structRewards& getRewards() { return s_rewardsData; }

    bool onInit() override { return true; }
    void registerCallBackFuncs() override;

protected:
    MenuFragResult() = default;

private:
    static kickvale::structs::structRewards s_rewardsData;
};

}  // namespace ferv
