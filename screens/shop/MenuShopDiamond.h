// The diamond offers of the global values, with the diamond header and the
// way to the VIP pages. It shares the shop hub's layout.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

// The offers' name images and pictures, by the offer's position; offers
// past the sixth reuse the sixth.
constexpr int kShopGoodsPictureCount = 6;
extern const char* const shopGoodsNames[kShopGoodsPictureCount];
extern const char* const shopGoodsImages[kShopGoodsPictureCount];

class MenuShopDiamond : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuShopDiamond)
    static constexpr const char* kLayoutFile = "res/uis/ccbShop.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlDiamond.ccbi";
    static constexpr const char* kPaddingRowFile = "res/uis/ctrls/CtrlDiamondPadding.ccbi";

    // ---- Own operations, in slot order ---------------------------------------
    virtual void onVIP(engine::Ref* sender);
    virtual void onListDataBind(engine::Ref*) {}

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce*) override {}

protected:
    MenuShopDiamond() = default;

private:
    void initGoodsList();
};

}  // namespace ferv
