// The growth screen of one player card: training, rank-up, breakthrough and
// advance.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuPlayerUpdate : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuPlayerUpdate)
    static constexpr const char* kLayoutFile = "res/uis/ccbPlayerUpdate.ccbi";

    // Every growth screen for a card is entered here: the card becomes the
    // screen's target and the screen is pushed.
    static void EnterPlayerUpdateMenu(int playerId);

    virtual int getTargetPlayerId() const { return targetPlayerId_; }
    virtual void setTargetPlayerId(int id) { targetPlayerId_ = id; }

    bool onInit() override;

protected:
    MenuPlayerUpdate() = default;

private:
    int targetPlayerId_ = -1;
};

}  // namespace ferv
