// The guild screen: the user's own guild, or the search for one.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuUnion : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuUnion)
    static constexpr const char* kLayoutFile = "res/uis/ccbUnionFlat.ccbi";

    bool onInit() override;

protected:
    MenuUnion() = default;
};

}  // namespace ferv
