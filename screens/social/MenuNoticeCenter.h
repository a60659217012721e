// The notice centre: mails, match logs, revenge matches and replays.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuNoticeCenter : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuNoticeCenter)
    static constexpr const char* kLayoutFile = "res/uis/ccbNoticeCenter.ccbi";

    bool onInit() override;

    // The tab shown first; set before the screen is initialised.
    void setEnterTab(int tab) { enterTab_ = tab; }
    int getEnterTab() const { return enterTab_; }

protected:
    MenuNoticeCenter() = default;

private:
    int enterTab_ = 0;
};

}  // namespace ferv
