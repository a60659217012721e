/*
 * Sends the invitation code the user typed and, once the server answers with result 0, closes the
 * popup and has the friends club below claim the reward.
 */
#include "screens/social/MenuInputInviteCode.h"

#include "core/base/ScreenHelpers.h"
#include "inputInvitationCode_types.h"
#include "quorvel/controls/ZelkBMLabel.h"
#include "quorvel/scene/Director.h"
#include "screens/social/MenuFriendBooster.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;

}  // namespace

bool MenuInputInviteCode::onInit() {
    if (!MenuCodeEntry::onInit()) return false;
    if (auto* title = getControlByName<QuorvelLib::ZelkBMLabel>("bmTitle"))
        title->setString(ui::textOf(kTitleText));
    return true;
}

void MenuInputInviteCode::onOk(engine::Ref*) {
    // Without a code that takeCode accepts, nothing is sent and the popup stays.
    if (!takeCode()) return;
    tr::inputInvitationCode::Request request;
    fillEnvelope(request);
    request.__set_InvitationCode(getCode());
    sendStandardCall(kInputInvitationCode, request);
}

void MenuInputInviteCode::solveFinished(HttpResponce* record) {
    // Records of other calls go on to the common handler.
    if (!isReplyOf(record, kInputInvitationCode)) return MenuCommon::solveFinished(record);
    tr::inputInvitationCode::Response reply;
    if (!readReply(record, reply)) return;
    // Other results leave the popup open for another try.
    if (reply.Result != 0) return;
    // The club below is looked up before the popup leaves the stack.
    auto* club = dynamic_cast<MenuFriendBooster*>(getParentScene());
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
    // Null when the scene below is not the friends club; the popup then closes without a claim.
    if (club != nullptr) club->onInvitationCodeSuccess();
}

}  // namespace ferv
