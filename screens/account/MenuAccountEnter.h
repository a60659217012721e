// The screen on which a user who is not logged in picks a game user of one
// of the accounts known on this device.
#pragma once

#include "quorvel/scene/Scene.h"

namespace ferv {

class MenuAccountEnter : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(MenuAccountEnter)
    static constexpr const char* kLayoutFile = "res/uis/ccbAccountEnter.ccbi";

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender);

protected:
    MenuAccountEnter() = default;
};

}  // namespace ferv
