// What the login flow's files share: the calls of the chain, the visit-log
// steps, the dialog titles, the reply decoding and the chain's call form.
#pragma once

#include <cstdint>

#include "core/base/NotificationScene.h"
#include "core/state/GlobalData.h"
#include "screens/account/MenuLoginFlow.h"

namespace ferv {
namespace loginflow {

constexpr int kAutoLogin = 3002;
constexpr int kGlobalVals = 24;
constexpr int kUserGameData = 20;
constexpr int kPvPLog = 600;
constexpr int kGamblingMatchs = 8000;
constexpr int kGamblingMatchInfo = 8001;
constexpr int kChapters = 30;
constexpr int kTasks = 1300;
constexpr int kTaskRewards = 1301;
constexpr int kCampInfos = 22000;
constexpr int kGamblingTransaction = 8006;
constexpr int kTutorialFlags = 23000;
constexpr int kAchievementParams = 1001;
constexpr int kAnnouncements = 1100;
constexpr int kBroadcasting = 17000;
constexpr int kGuildDetail = 800;
// The client kept for calls that must not wait behind the chain's own.
constexpr int kBroadcastClient = 2;

constexpr int kAchievementBit = 0x40;
constexpr int kNoGuild = 1;
constexpr int kBlocked = 1;
constexpr int kBlockedLoginResult = -5;

constexpr int kTitleBlockedLogin = 292;
constexpr int kTitleLoginFailed = 293;
constexpr int kTitleDataFailed = 294;
constexpr int kNetworkTitle = 149;
constexpr int kNetworkBody = 295;

// Visit-log steps of the flow.
constexpr int32_t kStepAutoLogin = 120;
constexpr int32_t kStepLoggedIn = 130;
constexpr int32_t kStepLoginFailed = 140;
constexpr int32_t kStepGlobalVals = 150;
constexpr int32_t kStepGlobalValsFailed = 160;
constexpr int32_t kStepGameData = 170;
constexpr int32_t kStepGameDataDone = 180;
constexpr int32_t kStepGameDataFailed = 190;
constexpr int32_t kStepTutorialFlags = 300;
constexpr int32_t kStepAnnouncements = 340;
constexpr int32_t kStepBroadcasting = 360;
constexpr int32_t kStepTutorialIntro = 370;
constexpr int32_t kStepHome = 380;

inline NotificationScene* overlay() { return NotificationScene::current(); }

inline GlobalData* data() { return GlobalData::sharedGlobalData(); }

// A positive result with the achievement bit runs the overlay's check and
// loses the bit.
inline void applyAchievementBit(int8_t& result) {
    if (result <= 0 || (result & kAchievementBit) == 0) return;
    if (NotificationScene* scene = overlay()) scene->checkAchievement();
    result = static_cast<int8_t>(result - kAchievementBit);
}

// Decodes the reply and applies the achievement bit; an undecodable reply
// carries the negative result the transport gave it.
template <class Response>
Response decode(HttpResponce* record) {
    Response reply;
    record->deserialize(&reply);
    applyAchievementBit(reply.Result);
    return reply;
}

}  // namespace loginflow

// The flow's own hold covers the chain: its calls take no lock of their own.
template <class Request>
void MenuLoginFlow::sendChainCall(int serviceId, Request& request) {
    request.__set_ClientInfo(makeClientInfo());
    request.__set_UserId(activeUserId());
    sendBackgroundCall(serviceId, request);
}

}  // namespace ferv
