// The player packs of the global values, for diamonds. A row turns over to
// show the players inside and keeps the side shown while it scrolls.
#pragma once

#include "screens/shop/MenuShopPackBase.h"

namespace ferv {

class MenuShopPlayerPack : public MenuShopPackBase {
public:
    QUORVEL_SCENE_CREATE(MenuShopPlayerPack)
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlPlayerPack.ccbi";
    // The row category of a turned row.
    static constexpr int kTurned = 1;

    // ---- Own operations, in slot order ---------------------------------------
    virtual void onPackDetail(engine::Ref* sender);
    virtual void onFlipBack(engine::Ref* sender);
    virtual void onFlip1(engine::Node* cell);
    virtual void onFlip1End(engine::Node* cell);
    virtual void onFlip2(engine::Node* cell);
    virtual void onFlip2End(engine::Node* cell);
    virtual void onListDataBind(engine::Ref* sender);

    void registerCallBackFuncs() override;

protected:
    MenuShopPlayerPack() = default;

    const PackMap& packs() const override;
    const char* rowFile() const override { return kRowFile; }
    void fillRow(QuorvelLib::ZelkItemData& row,
                 const kickvale::structs::structCardPackage& pack) override;
    void bindList() override;
    void keepReply(kickvale::transport::buyPackage::Response& reply,
                   kickvale::structs::structRewards& rewards) override;

private:
    void onFlipBackControl(engine::Ref* sender, unsigned) { onFlipBack(sender); }
    // Turns the row holding the sender: a quarter turn, the middle step, a
    // quarter turn, the end step.
    void turn(engine::Ref* sender, void (MenuShopPlayerPack::*middle)(engine::Node*),
              void (MenuShopPlayerPack::*end)(engine::Node*));
};

}  // namespace ferv
