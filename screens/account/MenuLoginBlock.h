// A blocking countdown shown while the server keeps a user out of the game
// for a moment (a match against another player is being settled). It pops
// itself when the time is up, and the screen below asks again.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuLoginBlock : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuLoginBlock)
    static constexpr const char* kLayoutFile = "res/uis/ccbLoginBlockByPvP.ccbi";

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;

    // A negative count runs as long as its absolute value.
    void startTimer(float seconds);
    float getRemainingTime() const { return remaining_; }

protected:
    MenuLoginBlock() = default;

private:
    float remaining_ = 0.f;
    bool popped_ = false;
};

}  // namespace ferv
