// Which of the six fragment card backgrounds a goods row shows: by rank, and
// for the ranks that drop as player pieces, by the drop flag.
#pragma once

#include "goods_types.h"

namespace ferv {

// The number in "Fragment_bg_%02d.png", 1 to 6.
int fragmentBackground(const kickvale::structs::Goods& goods);

}  // namespace ferv
