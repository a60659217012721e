// The commodity shop: usable goods of the global values for diamonds, in a
// chosen number from 1 to 99. It shares the shop hub's layout.
#pragma once

#include <cstdint>

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuShopCommodity : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuShopCommodity)
    static constexpr const char* kLayoutFile = "res/uis/ccbShop.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlGoodsPack.ccbi";
    static constexpr int kBuyCommodity = 16001;
    static constexpr int kMinCount = 1;
    static constexpr int kMaxCount = 99;

    // ---- Own operations, in slot order ---------------------------------------
    // Sends the purchase confirmed last.
    virtual void onBuy(engine::Ref* sender);
    // The picker's OK: the price check and the confirmation.
    virtual void onBuyConfirm(engine::Ref* picker);
    // The row's buy button: the number picker.
    virtual void onSetBuyNumber(engine::Ref* sender);
    virtual void onListDataBind(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    int getSelectedCommodityId() const { return selectedCommodityId_; }

protected:
    MenuShopCommodity() = default;

private:
    void onSetBuyNumberControl(engine::Ref* sender, unsigned) { onSetBuyNumber(sender); }
    void initList();
    void onBought(HttpResponce* record);

    int32_t selectedCommodityId_ = -1;
};

}  // namespace ferv
