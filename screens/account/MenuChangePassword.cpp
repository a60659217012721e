/*
 * Checks the three password boxes, sends the change as one call and takes over the token that
 * comes back. onOk stops at an empty old password or a bad new pair before it builds a request.
 * solveFinished puts the new token into the current account, if there is one, saves it and then
 * reports success.
 */
#include "screens/account/MenuChangePassword.h"

#include <string>

#include "changePasswd_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/state/ReplyStrings.h"
#include "quorvel/scene/Director.h"
#include "screens/account/AccountForms.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;
using namespace AccountForms;

constexpr const char* kOldBox = "edtOldPassword";
constexpr const char* kNewBox = "edtLoginPassword1";
constexpr const char* kRepeatBox = "edtLoginPassword2";

constexpr int kMissingTitle = 114;
constexpr int kNoOldText = 115;
constexpr int kMismatchText = 117;
constexpr int kNoNewText = 118;
constexpr int kSuccessText = 119;

}  // namespace

bool MenuChangePassword::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    setPasswordMode(this, {kOldBox, kNewBox, kRepeatBox});
    return true;
}

void MenuChangePassword::registerCallBackFuncs() {
    MenuAccountForm::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuChangePassword::onBack);
    registerMenuEventHandle("onOk", &MenuChangePassword::onOk);
}

void MenuChangePassword::onOk(engine::Ref*) {
    // The old password is tested here because checkNewPassword is given just the two new boxes.
    if (fieldText(this, kOldBox).empty()) {
        showDialog(kMissingTitle, kNoOldText, ConfirmDialog::kClose, nullptr, 0);
        return;
    }
    if (!checkNewPassword(kNewBox, kRepeatBox, kMismatchText, kNoNewText)) return;
    tr::changePasswd::Request request;
    const GlobalData::AccountRecord* account = currentAccount();
    request.__set_Name(account != nullptr ? account->GUID : std::string());
    request.__set_OldPasswd(passwordDigest(fieldText(this, kOldBox)));
    request.__set_NewPasswd(passwordDigest(fieldText(this, kNewBox)));
    sendStandardCall(kChangePasswd, request);
}

void MenuChangePassword::solveFinished(HttpResponce* record) {
    if (!isReplyOf(record, kChangePasswd)) return;
    tr::changePasswd::Response reply;
    if (!readReply(record, reply)) return;
    // The token is checked before anything is stored, so a refused reply leaves the old one in
    // place.
    if (!ReplyStrings::acceptToken("password", "token", reply.Token)) {
        refuseReply();
        return;
    }
    if (GlobalData::AccountRecord* account = currentAccount()) {
        // Later calls for this account read the stored token, so the new one has to replace it and
        // be saved.
        account->__set_Token(reply.Token);
        data()->saveAccountSystem();
    }
    showSuccess(kSuccessText);
}
}  // namespace ferv
