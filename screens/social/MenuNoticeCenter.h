// The notice centre: mails, match logs, revenge matches and replays.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuNoticeCenter : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuNoticeCenter)
    static constexpr const char* kLayoutFile = "res/uis/ccbNoticeCenter.ccbi";

    bool onInit() override;

protected:
    MenuNoticeCenter() = default;
};

}  // namespace ferv
