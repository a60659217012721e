/*
 * Sends the typed code and shows what it granted. onOk lets the base class read and check the box,
 * then sends the call; solveFinished passes the reply to onRedeemed, which merges the rewards into
 * GlobalData and opens the result screen.
 */
#include "screens/shop/MenuCDkey.h"

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "inputCDKey_types.h"
#include "quorvel/scene/Director.h"
#include "screens/shop/MenuFragResult.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;

constexpr int kEmptyCodeText = 83;

}  // namespace

MenuCDkey::MenuCDkey() : MenuCodeEntry(kMaxCodeLength, kEmptyCodeText) {}

void MenuCDkey::onOk(engine::Ref*) {
    // Refreshes what getCode returns, so it must run before the request is filled.
    if (!takeCode()) return;
    tr::inputCDKey::Request request;
    fillEnvelope(request);
    request.__set_CDKey(getCode());
    sendStandardCall(kInputCDKey, request);
}

void MenuCDkey::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kInputCDKey)) return onRedeemed(record);
    MenuCommon::solveFinished(record);
}

void MenuCDkey::onRedeemed(HttpResponce* record) {
    tr::inputCDKey::Response reply;
    if (!readReply(record, reply)) return;
    // Any other result leaves the popup as it is, for another try.
    if (reply.Result != 0) return;
    GlobalData::sharedGlobalData()->insertRewardsToUserBase(reply.Rewards);
    MenuFragResult::setRewards(reply.Rewards);
    ui::setTouch(false);
    // Replaces the popup, so closing the result does not lead back to the code box.
    if (MenuFragResult* result = MenuFragResult::create())
        QuorvelLib::Director::replaceScene(result);
}

}  // namespace ferv
