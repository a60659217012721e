// Rows of the formation, storage, card and collection calls.
#include "copyPlayer_types.h"
#include "disassemblyPlayers_types.h"
#include "getIllustrated_types.h"
#include "getTargetClub_types.h"
#include "getUserGoods_types.h"
#include "getUserPlayerState_types.h"
#include "idl/calls/CallManifestRowsA.h"
#include "increaseBag_types.h"
#include "lockUnlockPlayer_types.h"
#include "sellGoodsPlayers_types.h"
#include "updateFormation_types.h"
#include "useCommodity_types.h"
#include "usePieces_types.h"

// Every row here carries both a request and a response codec, so decodeRequest, makeResponse and
// decodeResponse all accept these ids without throwing for a missing message.
void addCallRowsSquad(CallRows& rows) {
    KV_GAME_CALL(rows, 21, getUserPlayerState);
    KV_GAME_CALL(rows, 32, getTargetClub);
    // Listed by the endpoint table; no screen sends it.
    KV_GAME_CALL(rows, 43, getUserGoods);
    // For 46 the codecs are those of kickvale::transport::updateFormation, its Request for what is
    // sent and its Response for the reply.
    KV_GAME_CALL(rows, 46, updateFormation);
    KV_GAME_CALL(rows, 61, usePieces);
    KV_GAME_CALL(rows, 62, disassemblyPlayers);
    KV_GAME_CALL(rows, 63, copyPlayer);
    KV_GAME_CALL(rows, 90, sellGoodsPlayers);
    KV_GAME_CALL(rows, 91, increaseBag);
    KV_GAME_CALL(rows, 10000, getIllustrated);
    KV_GAME_CALL(rows, 11000, lockUnlockPlayer);
    // A new row that borrows another call's messages must use rows.game directly, since this macro
    // ties script and types to one name.
    KV_GAME_CALL(rows, 16000, useCommodity);
}
