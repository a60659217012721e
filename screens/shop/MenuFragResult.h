// The reward result screen: what a purchase, a draw or a claim granted.
// This form holds the rewards handed to it and the critical factor; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"
#include "reward_types.h"

namespace ferv {

class MenuFragResult : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuFragResult)
    static constexpr const char* kLayoutFile = "res/uis/ccbFragResult.ccbi";

    // The rewards the next screen shows.
    static void setRewards(const kickvale::structs::structRewards& rewards);
    static const kickvale::structs::structRewards& getRewards();

    bool onInit() override;
    // The critical factor of a doubled grant; 0 for none.
    void setBaoji(int factor) { baoji_ = factor; }
    int getBaoji() const { return baoji_; }

protected:
    MenuFragResult() = default;

private:
    int baoji_ = 0;
};

}  // namespace ferv
