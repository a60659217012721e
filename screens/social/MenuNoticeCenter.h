// The notice center: mails and notices. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuNoticeCenter : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuNoticeCenter)
    static constexpr const char* kLayoutFile = "res/uis/ccbNoticeCenterFlat.ccbi";

    bool onInit() override;

protected:
    MenuNoticeCenter() = default;
};

}  // namespace ferv
