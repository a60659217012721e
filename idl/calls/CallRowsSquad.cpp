// Rows of the formation, storage, card and collection calls.
#include "copyPlayer_codec.h"
#include "disassemblyPlayers_codec.h"
#include "getIllustrated_codec.h"
#include "getTargetClub_codec.h"
#include "getUserGoods_codec.h"
#include "getUserPlayerState_codec.h"
#include "idl/calls/CallRows.h"
#include "increaseBag_codec.h"
#include "lockUnlockPlayer_codec.h"
#include "sellGoodsPlayers_codec.h"
#include "updateFormation_codec.h"
#include "useCommodity_codec.h"
#include "usePieces_codec.h"

// Adds the formation, storage, card and collection calls to the caller's table, using the same
// name for a call's script and its codecs.
void addSquadRows(CallRows& rows) {
    KV_GAME_CALL(rows, 21, getUserPlayerState);
    KV_GAME_CALL(rows, 32, getTargetClub);
    // Listed by the endpoint table; no screen sends it.
    KV_GAME_CALL(rows, 43, getUserGoods);
    // The neighbouring ids are in use elsewhere: 45 and 48 are rows without a message, and 47 is a
    // shop row for getTasks.
    KV_GAME_CALL(rows, 46, updateFormation);
    KV_GAME_CALL(rows, 61, usePieces);
    KV_GAME_CALL(rows, 62, disassemblyPlayers);
    KV_GAME_CALL(rows, 63, copyPlayer);
    KV_GAME_CALL(rows, 90, sellGoodsPlayers);
    KV_GAME_CALL(rows, 91, increaseBag);
    KV_GAME_CALL(rows, 10000, getIllustrated);
    KV_GAME_CALL(rows, 11000, lockUnlockPlayer);
    // Its neighbour 16001, buyCommodity, is added by addShopRows.
    KV_GAME_CALL(rows, 16000, useCommodity);
}
