#include "screens/shop/MenuShopGoodsPack.h"

#include "core/state/GlobalData.h"

namespace ferv {

const MenuShopPackBase::PackMap& MenuShopGoodsPack::packs() const {
    return GlobalData::sharedGlobalData()->getGlobalVals().GoodsPackagesDef;
}

void MenuShopGoodsPack::keepReply(kickvale::transport::buyPackage::Response& reply,
                                  kickvale::structs::structRewards& rewards) {
    // Added to the quantities held: a pack of a kind already in the bag adds to it.
    GlobalData::sharedGlobalData()->insertGoodsToBag(reply.Goods);
    rewards.Goods.insert(rewards.Goods.end(), reply.Goods.begin(), reply.Goods.end());
    rewards.__isset.Goods = true;
}

}  // namespace ferv
