// The guild emblem picker; it hands the chosen emblem back to the guild
// screen below it. For now a shell.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuUnionIconSet : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuUnionIconSet)
    static constexpr const char* kLayoutFile = "res/uis/ccbUnionIconSet.ccbi";

    bool onInit() override;

protected:
    MenuUnionIconSet() = default;
};

}  // namespace ferv
