// The VIP pages: the user's VIP level, the progress to the next and each level's privileges.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuVIP : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuVIP)
    static constexpr const char* kLayoutFile = "res/uis/ccbVIP.ccbi";

    bool onInit() override;

protected:
    MenuVIP() = default;
};

}  // namespace ferv
