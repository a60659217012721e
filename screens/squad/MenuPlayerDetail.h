// The detail of one player card, the client state's current player.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuPlayerDetail : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuPlayerDetail)
    static constexpr const char* kLayoutFile = "res/uis/ccbPlayerDetail.ccbi";

    // What the opener allows: 0 view only, 1 lock only, 2 all functions.
    static int s_openMode;

    bool onInit() override;

protected:
    MenuPlayerDetail() = default;
};

}  // namespace ferv
