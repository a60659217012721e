#include "screens/social/MenuInputInviteCode.h"

#include "inputInvitationCode_types.h"
#include "quorvel/controls/ZelkBMLabel.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "screens/social/FriendRows.h"
#include "screens/social/MenuFriendBooster.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;

}  // namespace

bool MenuInputInviteCode::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    if (auto* title = getControlByName<QuorvelLib::ZelkBMLabel>("bmTitle"))
        title->setString(friends::textOf(kTitleText));
    if (auto* box = getControlByName<QuorvelLib::ZelkTextEditBox>("edtNickName"))
        box->setMaxLength(kMaxCodeLength);
    return true;
}

void MenuInputInviteCode::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuInputInviteCode::onBack);
    registerMenuEventHandle("onOk", &MenuInputInviteCode::onOk);
}

void MenuInputInviteCode::onBack(engine::Ref*) {
    friends::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuInputInviteCode::onOk(engine::Ref*) {
    auto* box = getControlByName<QuorvelLib::ZelkTextEditBox>("edtNickName");
    code_ = QuorvelLib::Trim(box != nullptr ? box->getText() : std::string());
    if (code_.size() > static_cast<size_t>(kMaxCodeLength)) code_.resize(kMaxCodeLength);
    if (code_.empty()) {
        showAutoReleseMsgBox(friends::textOf(kEmptyCodeText), RiseUpMsgText);
        return;
    }
    tr::inputInvitationCode::Request request;
    fillEnvelope(request);
    request.__set_InvitationCode(code_);
    sendStandardCall(kInputInvitationCode, request);
}

void MenuInputInviteCode::solveFinished(HttpResponce* record) {
    if (!isReplyOf(record, kInputInvitationCode)) return MenuCommon::solveFinished(record);
    tr::inputInvitationCode::Response reply;
    if (!readReply(record, reply)) return;
    // Other results leave the popup open for another try.
    if (reply.Result != 0) return;
    // The club below is looked up before the popup leaves the stack.
    auto* club = dynamic_cast<MenuFriendBooster*>(getParentScene());
    friends::setTouch(false);
    QuorvelLib::Director::popScene();
    if (club != nullptr) club->onInvitationCodeSuccess();
}

}  // namespace ferv
