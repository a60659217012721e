// The nickname screen, which a tutorial step opens. This form holds its layout and the screen base's way back.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuChangeNickName : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuChangeNickName)
    static constexpr const char* kLayoutFile = "res/uis/ccbChangeNickName.ccbi";

    bool onInit() override;

protected:
    MenuChangeNickName() = default;
};

}  // namespace ferv
