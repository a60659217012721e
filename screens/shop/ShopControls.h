// What the shop screens share beyond the screen helpers: the VIP row of the
// user's level.
#pragma once

#include <string>

#include "core/base/ScreenHelpers.h"
#include "vipItem_types.h"

namespace ferv {
namespace shop {

// The VIP row of the user's level; null, logged with the action, when the
// global values hold none.
const kickvale::structs::structVipItem* vipRow(const char* action);

}  // namespace shop
}  // namespace ferv
