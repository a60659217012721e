/*
 * Finds the VIP definition of the user's level, using the level directly as the table index.
 */
#include "screens/shop/ShopControls.h"

#include "core/state/GlobalData.h"
#include "engine/Log.h"

namespace ferv {
namespace shop {

const kickvale::structs::structVipItem* vipRow(const char* action) {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int level = data->getUserbase().VIP;
    const auto& rows = data->getGlobalVals().VIPDef;
    if (level >= 0 && level < static_cast<int>(rows.size()))
        return &rows[static_cast<size_t>(level)];
    // A level outside the table gives null, so callers must check before use.
    engine::log("%s: no VIP row for level %d, refused", action, level);
    return nullptr;
}

}  // namespace shop
}  // namespace ferv
