// Rows of the shop and reward calls.
#include "answerWinningQuestions_codec.h"
#include "buyCommodity_codec.h"
#include "buyEnergy_codec.h"
#include "buyPackage_codec.h"
#include "buySoftMoney_codec.h"
#include "claimPaymentPlanRewards_codec.h"
#include "getGacha_codec.h"
#include "getTaskRewards_codec.h"
#include "getTasks_codec.h"
#include "getVoteGirlInfo_codec.h"
#include "getWinningQuestions_codec.h"
#include "idl/calls/CallRows.h"
#include "inputCDKey_codec.h"
#include "queryPaymentPlanStatus_codec.h"
#include "receiveOnlineRewards_codec.h"
#include "receiveTaskRewards_codec.h"
#include "voteGirl_codec.h"

void addShopRows(CallRows& rows) {
    // 47 reaches the same script as 1300 (the client sends
    // only 1300), so it speaks the same messages. The online-rewards reply is
    // decoded as the task-reward reply, whose field 5 is the same.
    KV_GAME_CALL(rows, 60, getGacha);
    KV_GAME_CALL(rows, 92, buyEnergy);
    KV_GAME_CALL(rows, 94, buySoftMoney);
    KV_GAME_CALL(rows, 95, buyPackage);
    KV_GAME_CALL(rows, 47, getTasks);
    KV_GAME_CALL(rows, 1300, getTasks);
    KV_GAME_CALL(rows, 1301, getTaskRewards);
    KV_GAME_CALL(rows, 1302, receiveTaskRewards);
    rows.game(1306, "receiveOnlineRewards", KV_CALL_REQUEST(receiveOnlineRewards),
              KV_CALL_RESPONSE(receiveTaskRewards));
    KV_GAME_CALL(rows, 13000, inputCDKey);
    KV_GAME_CALL(rows, 15000, getWinningQuestions);
    KV_GAME_CALL(rows, 15001, answerWinningQuestions);
    KV_GAME_CALL(rows, 16001, buyCommodity);
    KV_GAME_CALL(rows, 21000, queryPaymentPlanStatus);
    KV_GAME_CALL(rows, 21001, claimPaymentPlanRewards);
    KV_GAME_CALL(rows, 40001, getVoteGirlInfo);
    KV_GAME_CALL(rows, 40002, voteGirl);
}
