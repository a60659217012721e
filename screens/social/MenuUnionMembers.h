// Another guild's page, opened from a guild row; the guild id is in the
// client state. For now a shell that only goes back.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuUnionMembers : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuUnionMembers)
    static constexpr const char* kLayoutFile = "res/uis/ccbUnionMembers.ccbi";

    bool onInit() override;

protected:
    MenuUnionMembers() = default;
};

}  // namespace ferv
