// The user's profile card, drawn over the screen that opened it: avatar,
// name, invite code, VIP level, level and experience, energy, team strength,
// fans, the currencies and whether the game is bound to an account. It leads
// to the avatar chooser, the nickname change and, for binding, the settings.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuProfile : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuProfile)
    static constexpr const char* kLayoutFile = "res/uis/ccbProfile.ccbi";

    bool onInit() override;
    void onEnterExt() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

    // Own operations, in slot order.
    virtual void onChangeAvatar2(engine::Ref* sender, unsigned event);
    virtual void onChangeName(engine::Ref* sender);
    virtual void onBind(engine::Ref* sender);

    void updateAvatar();

    // The length of a bar of full length tag showing value of maximum: full
    // above the maximum; without a maximum, full for any value above 0.
    static float barLength(float full, int value, int maximum);

protected:
    MenuProfile() = default;
};

}  // namespace ferv
