// The shop hub: the way to every shop of the game (diamond offers, player
// and goods packs, commodities, coins, gift codes, the month card and the
// betting-money shop). It sends no call of its own.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuShop : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuShop)
    static constexpr const char* kLayoutFile = "res/uis/ccbShop.ccbi";
    // The shop types the type buttons carry as their tags.
    static constexpr int kDiamondOffers = 0;
    static constexpr int kPlayerPacks = 1;
    static constexpr int kGoodsPacks = 2;
    static constexpr int kCommodities = 3;

    // ---- Own operations, in slot order ---------------------------------------
    virtual void onShopType(engine::Ref* sender);
    virtual void onCDkey(engine::Ref* sender);
    virtual void onBuyCoin(engine::Ref* sender);
    virtual void onMonthCard(engine::Ref* sender);
    virtual void onGamblingShop(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce*) override {}

protected:
    MenuShop() = default;
};

}  // namespace ferv
