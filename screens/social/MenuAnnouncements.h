// The new announcements, shown once they arrived. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuAnnouncements : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuAnnouncements)
    static constexpr const char* kLayoutFile = "res/uis/ccbAnnouncements.ccbi";

    bool onInit() override;

protected:
    MenuAnnouncements() = default;
};

}  // namespace ferv
