// The first-charge bonus popup: the rewards of gift 1 and the way to the
// diamond offers.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuFirstCharge : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuFirstCharge)
    static constexpr const char* kLayoutFile = "res/uis/ccbFirstCharge.ccbi";
    static constexpr int kFirstChargeGift = 1;

    // ---- Own operations, in slot order ---------------------------------------
    virtual void onCharge(engine::Ref* sender);
    virtual void onCardGoods(engine::Ref*, unsigned) {}
    virtual void onCardPlayer(engine::Ref*, unsigned) {}
    virtual void onListDataBind(engine::Ref*) {}

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

protected:
    MenuFirstCharge() = default;

private:
    void initRewardList();
};

}  // namespace ferv
