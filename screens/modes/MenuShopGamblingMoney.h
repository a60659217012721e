// The betting-money shop: the betting hub's shop tab on a screen of its own,
// on the shop hub's layout, with the same rows, sides and purchase.
#pragma once

#include "core/base/MenuCommon.h"
#include "screens/modes/GamblingShop.h"

namespace ferv {

class MenuShopGamblingMoney : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuShopGamblingMoney)
    static constexpr const char* kLayoutFile = "res/uis/ccbShop.ccbi";

    // ---- Own operations, in slot order -----------------------------------------
    virtual void onPackDetail(engine::Ref* sender);
    virtual void onFlipBack(engine::Ref* sender, unsigned event);
    // The confirm button of the purchase box: sends it.
    virtual void onBuy(engine::Ref* sender);
    virtual void onBuyConfirm(engine::Ref* sender, unsigned event);
    virtual void onFlip1(engine::Node* cell);
    virtual void onFlip1End(engine::Node* cell);
    virtual void onFlip2(engine::Node* cell);
    virtual void onFlip2End(engine::Node* cell);
    virtual void onListDataBind(engine::Ref* sender);
    virtual void onAddGamblingMoney(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    void getGamblingBundles();
    void refreshShopList();

    int getBuyingIndex() const { return shop_.getBuyingIndex(); }

protected:
    MenuShopGamblingMoney() = default;

private:
    void onDilatationControl(engine::Ref* sender, unsigned) { onDilatation(sender); }

    GamblingShop shop_{this};
};

}  // namespace ferv
