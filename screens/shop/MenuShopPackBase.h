// What the two card-pack shops share: the pack list in the hub's layout,
// the confirmation (diamonds, then bag room for the whole pack, then a
// Yes/No box), the purchase call and the reply that charges the price and
// opens the reward screen. The player and goods shops differ in their pack
// map, their row and what they keep of the reply.
#pragma once

#include <cstdint>
#include <map>

#include "buyPackage_types.h"
#include "cardPackage_types.h"
#include "core/base/MenuCommon.h"
#include "reward_types.h"

namespace QuorvelLib {
class ZelkItemData;
}

namespace ferv {

class MenuShopPackBase : public MenuCommon {
public:
    using PackMap = std::map<int32_t, kickvale::structs::structCardPackage>;
    static constexpr const char* kLayoutFile = "res/uis/ccbShop.ccbi";
    static constexpr int kBuyPackage = 95;
    // The pack id travels as a signed byte.
    static constexpr int32_t kHighestPackId = 127;

    // Sends the purchase of the pack confirmed last.
    virtual void onBuy(engine::Ref* sender);
    // The row's buy button: the checks and the confirmation.
    virtual void onBuyConfirm(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void onDilatation(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    int getSelectedPackageId() const { return selectedPackageId_; }

protected:
    MenuShopPackBase() = default;

    virtual const PackMap& packs() const = 0;
    virtual const char* rowFile() const = 0;
    // The keys a row adds to the shared name, description and price.
    virtual void fillRow(QuorvelLib::ZelkItemData&, const kickvale::structs::structCardPackage&) {}
    virtual void bindList() {}
    // Stores what the reply granted into the client state and the record.
    virtual void keepReply(kickvale::transport::buyPackage::Response& reply,
                           kickvale::structs::structRewards& rewards) = 0;

    void initPackList();

private:
    void onBuyControl(engine::Ref* sender, unsigned);
    void onDilatationControl(engine::Ref* sender, unsigned) { onDilatation(sender); }
    void onBought(HttpResponce* record);

    int32_t selectedPackageId_ = -1;
};

}  // namespace ferv
