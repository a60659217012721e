// The screen on which the user picks another game server.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuSwitchServer : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuSwitchServer)
    static constexpr const char* kLayoutFile = "res/uis/ccbSwitchServer.ccbi";

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

protected:
    MenuSwitchServer() = default;
};

}  // namespace ferv
