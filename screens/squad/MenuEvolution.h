// Rank-up of a card and, with the class flag set, its breakthrough. This form
// holds the frame of the growth screens; what the screen shows comes with its
// own work.
#pragma once

#include "screens/squad/MenuPlayerUpdate.h"

namespace ferv {

class MenuEvolution : public MenuPlayerUpdate {
public:
    QUORVEL_SCENE_CREATE(MenuEvolution)
    // Set by the growth entry right before a screen is made; read while it lives.
    static bool s_isBreakThrough;

    bool onInit() override;

protected:
    MenuEvolution() = default;
};

}  // namespace ferv
