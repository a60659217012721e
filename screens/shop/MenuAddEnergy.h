// One portion of energy for diamonds, a limited number of times a day, drawn
// over the screen that opened it. Each purchase of the day costs the next
// price of the global price list.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuAddEnergy : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuAddEnergy)
    static constexpr const char* kLayoutFile = "res/uis/ccbBuyEnergy.ccbi";
    static constexpr int kBuyEnergy = 92;

    // ---- Own operations, in slot order ---------------------------------------
    virtual void onOK(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    bool getHasEnoughDiamonds() const { return hasEnoughDiamonds_; }
    // The price of today's next purchase; -1 past the end of the price list.
    static int currentPrice();

protected:
    MenuAddEnergy() = default;

private:
    void onBought(HttpResponce* record);

    bool hasEnoughDiamonds_ = false;
};

}  // namespace ferv
