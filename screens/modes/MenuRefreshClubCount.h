// Buying more attempts at a stage for the day, with the price of the next
// attempt and the attempts the VIP level still allows.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuRefreshClubCount : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuRefreshClubCount)
    static constexpr const char* kLayoutFile = "res/uis/ccbRefreshClubCount.ccbi";

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

protected:
    MenuRefreshClubCount() = default;
};

}  // namespace ferv
