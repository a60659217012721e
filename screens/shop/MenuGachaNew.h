// The card draw screen.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuGachaNew : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuGachaNew)
    static constexpr const char* kLayoutFile = "res/uis/ccbGachaNew.ccbi";

    bool onInit() override;

protected:
    MenuGachaNew() = default;
};

}  // namespace ferv
