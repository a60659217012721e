// Rows of the training-room calls.
#include "buyTrainroom_codec.h"
#include "cancelTrain_codec.h"
#include "getTrainroom_codec.h"
#include "idl/calls/CallRows.h"
#include "instantTrain_codec.h"
#include "releaseTrainroom_codec.h"
#include "startTrainroom_codec.h"
#include "upgradeTrainroom_codec.h"

void addTrainingRoomsRows(CallRows& rows) {
    // A card placed in a room stays on the client's side until the training
    // starts, so the placing script gets no message.
    KV_GAME_CALL(rows, 7000, getTrainroom);
    KV_GAME_CALL(rows, 7001, buyTrainroom);
    KV_GAME_CALL(rows, 7002, upgradeTrainroom);
    rows.gameWithoutMessage(7003, "setTrainroomPlayer");
    KV_GAME_CALL(rows, 7004, startTrainroom);
    KV_GAME_CALL(rows, 7005, instantTrain);
    KV_GAME_CALL(rows, 7006, cancelTrain);
    KV_GAME_CALL(rows, 7007, releaseTrainroom);
}
