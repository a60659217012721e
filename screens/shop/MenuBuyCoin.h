// Coins for diamonds, a limited number of times a day, drawn over the screen
// that opened it. The server sets the price and the amount of the next
// exchange and may double one; the popup stays open after each exchange.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuBuyCoin : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuBuyCoin)
    static constexpr const char* kLayoutFile = "res/uis/ccbBuyCoin.ccbi";
    static constexpr int kBuySoftMoney = 94;

    // ---- Own operations, in slot order ---------------------------------------
    virtual void onBuyCoin(engine::Ref* sender);
    virtual void onVIP(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    int getCurrentCost() const { return currentCost_; }

protected:
    MenuBuyCoin() = default;

private:
    void setDiamondCost();
    void onBought(HttpResponce* record);

    int currentCost_ = 0;
};

}  // namespace ferv
