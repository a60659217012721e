// The goods packs of the global values, for diamonds.
#pragma once

#include "screens/shop/MenuShopPackBase.h"

namespace ferv {

// Fits the goods packs into the shared pack screen by supplying their map, their row layout and
// the storing of bought goods; checks, call and charge stay in the base.
class MenuShopGoodsPack : public MenuShopPackBase {
public:
    QUORVEL_SCENE_CREATE(MenuShopGoodsPack)
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlGoodsPack.ccbi";

protected:
    MenuShopGoodsPack() = default;

    const PackMap& packs() const override;
    const char* rowFile() const override { return kRowFile; }
    void keepReply(kickvale::transport::buyPackage::Response& reply,
                   kickvale::structs::structRewards& rewards) override;
};

}  // namespace ferv
