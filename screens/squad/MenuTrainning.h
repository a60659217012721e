// Training a card with other cards (mode 0) or with ball soul (mode 1). This
// form holds the frame of the growth screens; what the screen shows comes
// with its own work.
#pragma once

#include "screens/squad/MenuPlayerUpdate.h"

namespace ferv {

class MenuTrainning : public MenuPlayerUpdate {
public:
    QUORVEL_SCENE_CREATE(MenuTrainning)

    bool onInit() override;

protected:
    MenuTrainning() = default;
};

}  // namespace ferv
