#include "screens/modes/MatchReply.h"

#include "core/base/MenuCommon.h"
#include "core/base/MessageBox.h"
#include "quorvel/net/HttpResponce.h"

namespace ferv {

namespace {
constexpr int kMatchAchievementBit = 0x40;
}  // namespace

MatchReplyOutcome readMatchReply(MenuCommon& screen, HttpResponce* record,
                                 MatchHandOff::Reply& reply, int& result) {
    screen.hideWebHint();
    record->deserialize(&reply);
    result = reply.Result;
    if (result < 0) {
        screen.confirmWebResponceFail(reply.Message, result, record);
        return MatchReplyOutcome::Failed;
    }
    if ((result & kMatchAchievementBit) != 0) result -= kMatchAchievementBit;
    // Without the match record and the user base a default user base would
    // replace the real one.
    if (!MatchHandOff::isPlayable(reply)) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return MatchReplyOutcome::NotPlayable;
    }
    return MatchReplyOutcome::Playable;
}

}  // namespace ferv
