// The overlay's achievement check: the server's counters, the evaluation of
// the locked star levels' condition scripts, the verification of the ones
// reached, and a toast for each level the server confirms.
#include <algorithm>

#include "core/base/NotificationScene.h"
#include "core/state/AchievementCheck.h"
#include "core/state/AchievementManager.h"
#include "getAchievementParams_types.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "verifyAchievements_types.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;

// The value is 64, the highest bit below the sign of an int8_t, so a result can carry it and stay
// positive.
constexpr int8_t kNewAchievementBit = 0x40;
constexpr long long kNoRequest = -1;

}  // namespace

// A check asked for from outside is unchained, so the achievement bit in its replies may start one
// more check.
void NotificationScene::checkAchievement() { requestCheck(false); }

long long NotificationScene::getAchievementParams() {
    tr::getAchievementParams::Request request;
    fillEnvelope(request);
    return sendBackgroundCall(kAchievementParamsService, request);
}

bool NotificationScene::paramsInFlight() const {
    if (paramsRequest_ < 0) return false;
    // A request the solver gave up on never answers.
    const std::vector<long long>& ids = getHttpResponceIds();
    // An id no longer in the list counts as finished, so requestCheck can send again instead of
    // waiting for a reply that will not come.
    return std::find(ids.begin(), ids.end(), paramsRequest_) != ids.end();
}

void NotificationScene::requestCheck(bool chained) {
    if (paramsInFlight()) {
        // The check after the one on its way is chained only when every
        // request merged into it was.
        waitingChained_ = checkWaiting_ ? waitingChained_ && chained : chained;
        // Set after waitingChained_ is worked out, since that line needs to know whether a check
        // was already waiting. A chained request followed by an unchained one gives true && false,
        // so the merged check is unchained.
        checkWaiting_ = true;
        return;
    }
    // A refused request leaves a negative id here, which paramsInFlight reads as none, so the next
    // call tries again.
    paramsRequest_ = getAchievementParams();
    paramsChained_ = chained;
}

void NotificationScene::startWaitingCheck() {
    // When the reply being handled has already started a new request, the waiting check stays
    // marked and follows that one.
    if (!checkWaiting_ || paramsInFlight()) return;
    checkWaiting_ = false;
    requestCheck(waitingChained_);
}

int8_t NotificationScene::takeAchievementBit(int8_t result, bool chained) {
    // The sign has to be tested first: a negative result such as -1 also has this bit set and
    // would be taken for an achievement.
    if (result <= 0 || (result & kNewAchievementBit) == 0) return result;
    if (!chained) requestCheck(true);
    // A result of 65 becomes 1, and 64 becomes 0.
    return static_cast<int8_t>(result - kNewAchievementBit);
}

// True means the reply belonged to one of the two achievement services and has been dealt with,
// even if it carried an error.
bool NotificationScene::solveAchievementReply(HttpResponce* record) {
    if (isReplyOf(record, kAchievementParamsService)) {
        onParamsReply(record);
        return true;
    }
    if (isReplyOf(record, kVerifyAchievementsService)) {
        onVerifyReply(record);
        return true;
    }
    return false;
}

void NotificationScene::onParamsReply(HttpResponce* record) {
    const long long id = getSolvingResponceId();
    // Read before the id is cleared in the next step. Clearing it there lets a check started by
    // the achievement bit go out at once, not just be marked as waiting.
    const bool chained = id == paramsRequest_ && paramsChained_;
    if (id == paramsRequest_) paramsRequest_ = kNoRequest;

    tr::getAchievementParams::Response reply;
    record->deserialize(&reply);
    if (reply.Result < 0) {
        confirmWebResponceFail(reply.Message, reply.Result, record);
    } else {
        reply.__set_Result(takeAchievementBit(reply.Result, chained));
        // The counters must be stored before the evaluation, because the condition scripts read
        // them.
        AchievementManager::sharedAchievementManager()->setAchievementParams(
            reply.AchievementParams);
        // Hands the flag to calcAchievementResults, which takes no argument. It is reset
        // afterwards so that a direct call counts as unchained.
        evaluationChained_ = chained;
        calcAchievementResults();
        evaluationChained_ = false;
    }
    startWaitingCheck();
}

void NotificationScene::calcAchievementResults() {
    candidates_ = AchievementCheck::findReached(
        AchievementManager::sharedAchievementManager()->getAchievementSystem());
    if (candidates_.empty()) return;
    tr::verifyAchievements::Request request;
    fillEnvelope(request);
    request.__set_AchievementIDList(candidates_);
    const long long id = sendBackgroundCall(kVerifyAchievementsService, request);
    // A refused request gets no entry in verifies_, as no reply would ever remove it.
    if (id < 0) return;
    PendingVerify& pending = verifies_[id];
    pending.ids = candidates_;
    pending.chained = evaluationChained_;
}

void NotificationScene::onVerifyReply(HttpResponce* record) {
    auto it = verifies_.find(getSolvingResponceId());
    const bool known = it != verifies_.end();
    PendingVerify pending;
    if (known) {
        // Moved out because the erase destroys the entry. This happens before the result is looked
        // at, so a failed reply leaves nothing behind either.
        pending = std::move(it->second);
        verifies_.erase(it);
    }

    tr::verifyAchievements::Response reply;
    record->deserialize(&reply);
    if (reply.Result < 0) {
        confirmWebResponceFail(reply.Message, reply.Result, record);
        return;
    }
    // A reply the overlay did not ask for starts nothing and unlocks nothing.
    reply.__set_Result(takeAchievementBit(reply.Result, !known || pending.chained));
    if (!known) return;

    const std::vector<std::string> descriptions = AchievementCheck::unlockConfirmed(
        AchievementManager::sharedAchievementManager()->getAchievementSystem(), pending.ids,
        reply.AchievementVerifyResult);
    // With nothing unlocked there is no toast, and the achievement screen's rebuild flag stays as
    // it was.
    if (descriptions.empty()) return;
    const std::string format =
        QuorvelLib::TextManager::sharedTextManager()->getText(kAchievementToastText);
    for (const std::string& description : descriptions)
        appendInfo(NotificationInfo(QuorvelLib::safe_format(format, {description})));
    // An open achievement screen rebuilds its list.
    setAchievementModified(true);
}

void NotificationScene::achievementCallFailed(HttpResponce* record) {
    const long long id = getSolvingResponceId();
    if (isReplyOf(record, kAchievementParamsService)) {
        // Has to come before startWaitingCheck, which does nothing while this request still counts
        // as in flight. The failed request is not repeated unless a check was waiting.
        if (id == paramsRequest_) paramsRequest_ = kNoRequest;
        startWaitingCheck();
    } else if (isReplyOf(record, kVerifyAchievementsService)) {
        // The ids go with the entry. Their levels are still locked, so a later evaluation can find
        // them again.
        verifies_.erase(id);
    }
}

}  // namespace ferv
