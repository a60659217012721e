/*
 * Maps a goods rank to a background number; a positive DropOut changes the result for ranks 0, 1
 * and 7 only, and unlisted ranks give 1.
 */
#include "core/state/FragmentBackground.h"

namespace ferv {

int fragmentBackground(const kickvale::structs::Goods& goods) {
    const bool playerPiece = goods.DropOut > 0;
    switch (goods.Rank) {
        case 0:
        case 1:
            return playerPiece ? 2 : 1;
        case 2:
            return 3;
        case 5:
            return 4;
        case 7:
            return playerPiece ? 5 : 3;
        case 9:
            return 6;
        default:
            return 1;
    }
}

}  // namespace ferv
