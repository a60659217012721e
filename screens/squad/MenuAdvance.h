// Advancing a card with a card of the same footballer. This form holds the
// frame of the growth screens; what the screen shows comes with its own work.
#pragma once

#include "screens/squad/MenuPlayerUpdate.h"

namespace ferv {

class MenuAdvance : public MenuPlayerUpdate {
public:
    QUORVEL_SCENE_CREATE(MenuAdvance)

    bool onInit() override;

protected:
    MenuAdvance() = default;
};

}  // namespace ferv
