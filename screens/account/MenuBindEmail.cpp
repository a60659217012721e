/*
 * Switches between two views of the current account's mail address: a box to enter one, and the
 * bound address with its verified state. onInit picks the view from the stored account and asks
 * the server about an address not yet verified. onBind sends the typed address, and the replies to
 * both requests come through solveFinished, which updates the account record and saves it. A
 * successful change ends with a dialog whose answer closes the dialog and the screen.
 */
#include "screens/account/MenuBindEmail.h"

#include <string>

#include "checkMailVerify_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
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
    // Having no current account and having one without an address lead to the same entry view, and
    // no request is sent.
    if (account == nullptr || account->Email.empty()) {
        showEntry();
        ui::showControl(this, "nodeBinded", false);
        return true;
    }
    checkMail();
    ui::showControl(this, "nodeEnter", false);
    ui::showControl(this, "nodeBinded", true);
    ui::showControl(this, "lblEmail", true);
    setLabel(this, "lblEmail", account->Email);
    ui::showControl(this, "notVerified", !account->HasEmailVerified);
    ui::showControl(this, "btnBindAgain", !account->HasEmailVerified);
    ui::showControl(this, "btnBind", false);
    return true;
}

void MenuBindEmail::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuBindEmail::onBack);
    registerMenuEventHandle("onBind", &MenuBindEmail::onBind);
    registerMenuEventHandle("onBindAgain", &MenuBindEmail::onBindAgain);
}

void MenuBindEmail::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

// Leaves "nodeBinded" alone, so both callers hide it themselves.
void MenuBindEmail::showEntry() {
    ui::showControl(this, "nodeEnter", true);
    ui::showControl(this, "lblEmail", false);
    setPlaceHolder(this, kMailBox, kPlaceHolder);
    ui::showControl(this, "btnBindAgain", false);
    ui::showControl(this, "btnBind", true);
}

void MenuBindEmail::checkMail() {
    const GlobalData::AccountRecord* account = currentAccount();
    // A verified address needs no further question, so opening the screen then sends nothing.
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

// Changes the view alone: the stored address stays as it is until the server accepts a new one, so
// leaving the screen here keeps the old binding.
void MenuBindEmail::onBindAgain(engine::Ref*) {
    showEntry();
    ui::showControl(this, "nodeBinded", false);
}

void MenuBindEmail::solveFinished(HttpResponce* record) {
    // The check sent on opening may still be pending when the user binds an address, so each reply
    // is matched to its request.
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
        // A new address starts unverified even if the old one was verified; this also makes the
        // next opening of the screen ask the server again.
        account->__set_HasEmailVerified(false);
        ui::data()->saveAccountSystem();
    }
    showDialog(kSuccessTitle, kSuccessText, kSuccessButton, this, kSuccessGuid);
}

void MenuBindEmail::onVerifyChecked(HttpResponce* record) {
    tr::checkMailVerify::Response reply;
    if (!readReply(record, reply)) return;
    // Only a reply that says so marks the address verified.
    if (!reply.__isset.EmailVerified || !reply.EmailVerified) return;
    // Until this point the bind-again button and the marker stay as onInit set them, so a failed
    // or negative check changes nothing on the screen.
    ui::showControl(this, "btnBindAgain", false);
    ui::showControl(this, "notVerified", false);
    if (GlobalData::AccountRecord* account = currentAccount()) {
        account->__set_HasEmailVerified(true);
        ui::data()->saveAccountSystem();
    }
}

void MenuBindEmail::SolveConfirmDialogResult(int guid, int buttonCode, int) {
    if (guid != kSuccessGuid || buttonCode != kSuccessButton) return;
    ui::setTouch(false);
    // The count of two covers the success dialog and this screen below it.
    QuorvelLib::Director::popSceneWithCount(2);
}

}  // namespace ferv
