// Another user's profile: the user stored with setCurUserBrief, with level,
// guild, avatar and line-up.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuUserDetail : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuUserDetail)
    static constexpr const char* kLayoutFile = "res/uis/ccbUserDetail.ccbi";

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

protected:
    MenuUserDetail() = default;
};

}  // namespace ferv
