// Rows of the growth, training-room, campaign and match, camp and betting,
// ladder and PvP, cup, shop and reward calls.
#include "advance_types.h"
#include "answerWinningQuestions_types.h"
#include "bidGambling_types.h"
#include "breakthrough_types.h"
#include "buyCommodity_types.h"
#include "buyEnergy_types.h"
#include "buyPackage_types.h"
#include "buyShield_types.h"
#include "buySoftMoney_types.h"
#include "buyStimulant_types.h"
#include "buyTrainroom_types.h"
#include "calcMatch_types.h"
#include "cancelTrain_types.h"
#include "changeReputation_types.h"
#include "claimPaymentPlanRewards_types.h"
#include "formUp_types.h"
#include "getCampInfos_types.h"
#include "getCampLeaderBoard_types.h"
#include "getCampRewardsCount_types.h"
#include "getChampionTeamFormation_types.h"
#include "getChampionshipHistory_types.h"
#include "getChampionshipMatchLog_types.h"
#include "getChampionshipResults_types.h"
#include "getChampionshipRewardList_types.h"
#include "getChampionshipSchedule_types.h"
#include "getChampionshipStateTime_types.h"
#include "getChampionshipVsMap_types.h"
#include "getChampionships_types.h"
#include "getChapterTimeRules_types.h"
#include "getChapters_types.h"
#include "getClubTeam_types.h"
#include "getGacha_types.h"
#include "getGamblingMatchInfo_types.h"
#include "getGamblingMatchs_types.h"
#include "getGamblingRewardList_types.h"
#include "getGuildChampionNO1_types.h"
#include "getLeaderBoard_types.h"
#include "getPvPCredit_types.h"
#include "getPvPMatchDetail_types.h"
#include "getPvPMatchLog_types.h"
#include "getRCHistory_types.h"
#include "getRank_types.h"
#include "getReputationChangeList_types.h"
#include "getReputationHistory_types.h"
#include "getReputationNO1_types.h"
#include "getReputationOpList_types.h"
#include "getTaskRewards_types.h"
#include "getTasks_types.h"
#include "getTrainroom_types.h"
#include "getVoteGirlInfo_types.h"
#include "getWinningQuestions_types.h"
#include "idl/calls/CallManifestRows.h"
#include "inputCDKey_types.h"
#include "instantTrain_types.h"
#include "levelUpSoul_types.h"
#include "levelUp_types.h"
#include "preRankUp_types.h"
#include "queryPaymentPlanStatus_types.h"
#include "rankUp_types.h"
#include "readPvPMatchLog_types.h"
#include "receiveCampRewards_types.h"
#include "receiveChampionshipReward_types.h"
#include "receiveChapterHardMoney_types.h"
#include "receiveChapterReward_types.h"
#include "receiveCreditRewards_types.h"
#include "receiveGamblingReward_types.h"
#include "receiveOnlineRewards_types.h"
#include "receiveReputation_types.h"
#include "receiveTaskRewards_types.h"
#include "refreshClubCount_types.h"
#include "refreshWipeOutCount_types.h"
#include "releaseTrainroom_types.h"
#include "searchOpConfirm_types.h"
#include "searchOpponent_types.h"
#include "signOutChampion_types.h"
#include "signUpChampion_types.h"
#include "skillReset_types.h"
#include "skillUp_types.h"
#include "startTrainroom_types.h"
#include "upgradeTrainroom_types.h"
#include "userCamp_types.h"
#include "userGamblingBundles_types.h"
#include "userGamblingTransaction_types.h"
#include "voteGirl_types.h"
#include "voteGuildLeague_types.h"
#include "wipeOut_types.h"

void addCallRowsB(CallRows& rows) {
    // Player growth.
    KV_GAME_CALL(rows, 70, levelUp);
    KV_GAME_CALL(rows, 71, levelUpSoul);
    KV_GAME_CALL(rows, 80, rankUp);
    KV_GAME_CALL(rows, 83, advance);
    KV_GAME_CALL(rows, 86, breakthrough);
    KV_GAME_CALL(rows, 97, buyStimulant);
    KV_GAME_CALL(rows, 12000, formUp);
    KV_GAME_CALL(rows, 12001, skillUp);
    KV_GAME_CALL(rows, 12002, skillReset);
    // Its script exists on the server, but the client has no endpoint for it.
    KV_UNLISTED_CALL(rows, preRankUp);

    // Training rooms. A card placed in a room stays on the client's side until
    // the training starts, so the placing script gets no message.
    KV_GAME_CALL(rows, 7000, getTrainroom);
    KV_GAME_CALL(rows, 7001, buyTrainroom);
    KV_GAME_CALL(rows, 7002, upgradeTrainroom);
    rows.gameWithoutMessage(7003, "setTrainroomPlayer");
    KV_GAME_CALL(rows, 7004, startTrainroom);
    KV_GAME_CALL(rows, 7005, instantTrain);
    KV_GAME_CALL(rows, 7006, cancelTrain);
    KV_GAME_CALL(rows, 7007, releaseTrainroom);

    // Campaign and match. The client has no message for the match begin and
    // end scripts.
    KV_GAME_CALL(rows, 30, getChapters);
    KV_GAME_CALL(rows, 31, getChapterTimeRules);
    KV_GAME_CALL(rows, 41, getClubTeam);
    rows.gameWithoutMessage(42, "matchBegin");
    rows.gameWithoutMessage(44, "matchEnd");
    KV_GAME_CALL(rows, 96, refreshClubCount);
    KV_GAME_CALL(rows, 200, calcMatch);
    KV_GAME_CALL(rows, 210, wipeOut);
    KV_GAME_CALL(rows, 220, refreshWipeOutCount);
    KV_GAME_CALL(rows, 1303, receiveChapterReward);
    KV_GAME_CALL(rows, 1305, receiveChapterHardMoney);

    // Betting.
    KV_GAME_CALL(rows, 8000, getGamblingMatchs);
    KV_GAME_CALL(rows, 8001, getGamblingMatchInfo);
    KV_GAME_CALL(rows, 8002, getGamblingRewardList);
    KV_GAME_CALL(rows, 8003, bidGambling);
    KV_GAME_CALL(rows, 8004, receiveGamblingReward);
    KV_GAME_CALL(rows, 8005, userGamblingBundles);
    KV_GAME_CALL(rows, 8006, userGamblingTransaction);

    // Camp. The client asks the leaderboard with a plain userCamp request; the
    // leaderboard's own request type is never sent.
    KV_GAME_CALL(rows, 22000, getCampInfos);
    KV_GAME_CALL(rows, 22001, userCamp);
    rows.game(22002, "getCampLeaderBoard", KV_CALL_REQUEST(userCamp),
              KV_CALL_RESPONSE(getCampLeaderBoard));
    KV_GAME_CALL(rows, 22003, getCampRewardsCount);
    KV_GAME_CALL(rows, 22004, receiveCampRewards);

    // Ladder, attacks and leaderboards. The opponent confirmation's reply is
    // never read, and the call declares no Response.
    KV_GAME_CALL(rows, 100, searchOpponent);
    rows.game(101, "searchOpConfirm", KV_CALL_REQUEST(searchOpConfirm), MessageCodec());
    KV_GAME_CALL(rows, 102, buyShield);
    KV_GAME_CALL(rows, 103, getPvPCredit);
    KV_GAME_CALL(rows, 312, getReputationNO1);
    KV_GAME_CALL(rows, 400, getLeaderBoard);
    KV_GAME_CALL(rows, 600, getPvPMatchLog);
    KV_GAME_CALL(rows, 601, getPvPMatchDetail);
    KV_GAME_CALL(rows, 1201, readPvPMatchLog);
    KV_GAME_CALL(rows, 1400, getReputationOpList);
    KV_GAME_CALL(rows, 1401, receiveReputation);
    KV_GAME_CALL(rows, 1402, getReputationChangeList);
    KV_GAME_CALL(rows, 1403, changeReputation);
    KV_GAME_CALL(rows, 1404, getReputationHistory);
    KV_GAME_CALL(rows, 1405, getRCHistory);
    KV_GAME_CALL(rows, 14000, receiveCreditRewards);
    KV_UNLISTED_CALL(rows, getRank);

    // Cups. The client has no message for the cup formation's save script.
    KV_GAME_CALL(rows, 313, getGuildChampionNO1);
    KV_GAME_CALL(rows, 500, getChampionships);
    KV_GAME_CALL(rows, 501, getChampionshipStateTime);
    KV_GAME_CALL(rows, 502, getChampionshipVsMap);
    KV_GAME_CALL(rows, 503, getChampionshipSchedule);
    KV_GAME_CALL(rows, 504, getChampionshipMatchLog);
    KV_GAME_CALL(rows, 505, getChampionshipHistory);
    KV_GAME_CALL(rows, 506, getChampionTeamFormation);
    rows.gameWithoutMessage(507, "setChampionFormation");
    KV_GAME_CALL(rows, 700, signUpChampion);
    KV_GAME_CALL(rows, 701, signOutChampion);
    KV_GAME_CALL(rows, 702, getChampionshipResults);
    KV_GAME_CALL(rows, 703, receiveChampionshipReward);
    KV_GAME_CALL(rows, 809, voteGuildLeague);
    KV_GAME_CALL(rows, 1204, getChampionshipRewardList);

    // Shop and rewards. 47 reaches the same script as 1300 (the client sends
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
