#include "screens/account/MenuBindEmail.h"

#include <string>

#include "checkMailVerify_types.h"
#include "core/base/ConfirmDialog.h"
#include "quorvel/scene/Director.h"
#include "screens/account/AccountForms.h"
#include "setMail_types.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;
using namespace AccountForms;

constexpr const char* kMailBox = "edtMail";
constexpr int kNoMailTitle = 72;
constexpr int kNoMailText = 73;
constexpr int kSuccessTitle = 43;
constexpr int kSuccessText = 74;

}  // namespace

bool MenuBindEmail::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    const GlobalData::AccountRecord* account = currentAccount();
    if (account == nullptr || account->Email.empty()) {
        showEntry();
        showControl(this, "nodeBinded", false);
        return true;
    }
    checkMail();
    showControl(this, "nodeEnter", false);
    showControl(this, "nodeBinded", true);
    showControl(this, "lblEmail", true);
    setLabel(this, "lblEmail", account->Email);
    showControl(this, "notVerified", !account->HasEmailVerified);
    showControl(this, "btnBindAgain", !account->HasEmailVerified);
    showControl(this, "btnBind", false);
    return true;
}

void MenuBindEmail::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuBindEmail::onBack);
    registerMenuEventHandle("onBind", &MenuBindEmail::onBind);
    registerMenuEventHandle("onBindAgain", &MenuBindEmail::onBindAgain);
}

void MenuBindEmail::onBack(engine::Ref*) {
    setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuBindEmail::showEntry() {
    showControl(this, "nodeEnter", true);
    showControl(this, "lblEmail", false);
    setPlaceHolder(this, kMailBox, kPlaceHolder);
    showControl(this, "btnBindAgain", false);
    showControl(this, "btnBind", true);
}

void MenuBindEmail::checkMail() {
    const GlobalData::AccountRecord* account = currentAccount();
    if (account == nullptr || account->HasEmailVerified) return;
    tr::checkMailVerify::Request request;
    request.__set_Name(account->GUID);
    request.__set_Token(account->Token);
    sendStandardCall(kCheckMailVerify, request);
}

void MenuBindEmail::onBind(engine::Ref*) {
    const std::string mail = fieldText(this, kMailBox);
    if (mail.empty()) {
        showDialog(kNoMailTitle, kNoMailText, ConfirmDialog::kClose, nullptr, 0);
        return;
    }
    const GlobalData::AccountRecord* account = currentAccount();
    tr::vrxAccountSetMail::Request request;
    request.__set_Name(account != nullptr ? account->GUID : std::string());
    request.__set_Mail(mail);
    sendStandardCall(kSetMail, request);
}

void MenuBindEmail::onBindAgain(engine::Ref*) {
    showEntry();
    showControl(this, "nodeBinded", false);
}

void MenuBindEmail::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kSetMail))
        onMailSet(record);
    else if (isReplyOf(record, kCheckMailVerify))
        onVerifyChecked(record);
}

void MenuBindEmail::onMailSet(HttpResponce* record) {
    tr::vrxAccountSetMail::Response reply;
    if (!readReply(record, reply)) return;
    if (GlobalData::AccountRecord* account = currentAccount()) {
        account->__set_Email(fieldText(this, kMailBox));
        account->__set_HasEmailVerified(false);
        data()->saveAccountSystem();
    }
    showDialog(kSuccessTitle, kSuccessText, kSuccessButton, this, kSuccessGuid);
}

void MenuBindEmail::onVerifyChecked(HttpResponce* record) {
    tr::checkMailVerify::Response reply;
    if (!readReply(record, reply)) return;
    // Only a reply that says so marks the address verified.
    if (!reply.__isset.EmailVerified || !reply.EmailVerified) return;
    showControl(this, "btnBindAgain", false);
    showControl(this, "notVerified", false);
    if (GlobalData::AccountRecord* account = currentAccount()) {
        account->__set_HasEmailVerified(true);
        data()->saveAccountSystem();
    }
}

void MenuBindEmail::SolveConfirmDialogResult(int guid, int buttonCode, int) {
    if (guid != kSuccessGuid || buttonCode != kSuccessButton) return;
    setTouch(false);
    QuorvelLib::Director::popSceneWithCount(2);
}

}  // namespace ferv
