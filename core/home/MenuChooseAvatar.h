// The avatar chooser, drawn over the screen that opened it: the server's
// avatar catalogue in four tiers (free, elite, star, legend). An owned avatar
// is set at once; one not yet owned is bought for its diamond price after a
// confirmation. A successful change closes the chooser.
#pragma once

#include <cstdint>

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuChooseAvatar : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuChooseAvatar)
    static constexpr const char* kLayoutFile = "res/uis/ccbChooseAvatarFlat.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlAvatarItemFlat.ccbi";
    static constexpr int kGetAvatarSystem = 1600;
    static constexpr int kSetAvatar = 1601;
    // The id of the purchase dialog and its buy button.
    static constexpr int kBuyDialogGuid = 0;
    static constexpr int kBuyButton = 10;
    // The scene value that holds the price of the avatar being bought.
    static constexpr const char* kPrizeKey = "prize";

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void SolveConfirmDialogResult(int guid, int buttonCode, int param) override;

    // Callbacks, in slot order.
    virtual void onSelect(engine::Ref* sender, unsigned event);
    virtual void onFree(engine::Ref* sender);
    virtual void onElite(engine::Ref* sender);
    virtual void onStar(engine::Ref* sender);
    virtual void onLengend(engine::Ref* sender);

    void getAvatarSystem();
    void selectAvatar();
    // Fills the grid of the tier the first time it is shown.
    void initAvatars(int tier);

    int32_t getSelectedAvatarId() const { return selectedAvatarId_; }

protected:
    MenuChooseAvatar() = default;

private:
    void onTab(engine::Ref* sender, int tier);
    void onAvatarSet(HttpResponce* record);

    int32_t selectedAvatarId_ = -1;
};

}  // namespace ferv
