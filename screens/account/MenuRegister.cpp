/*
 * Creates an account in two calls and binds the active game user to it. onReg checks the form and
 * sends the registration; onRegistered stores the new account and goes straight on to sendBind;
 * onBound links the user, saves and credits the reward. account_ carries name, type and token from
 * one call to the next, and while it is filled a repeated press can resume at the binding.
 */
#include "screens/account/MenuRegister.h"

#include "bindUser_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/state/ReplyStrings.h"
#include "quorvel/scene/Director.h"
#include "regVRXUser_types.h"
#include "screens/account/AccountForms.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;
using namespace AccountForms;

constexpr const char* kNameBox = "edtRegName";
constexpr const char* kPasswordBox = "edtLoginPassword1";
constexpr const char* kRepeatBox = "edtLoginPassword2";

constexpr int kNoNameTitle = 288;
constexpr int kNoNameText = 289;
constexpr int kMismatchText = 290;
constexpr int kNoPasswordText = 291;
constexpr int kSuccessText = 169;

}  // namespace

bool MenuRegister::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    // The layout is loaded first because the two password boxes named here belong to it.
    setPasswordMode(this, {kPasswordBox, kRepeatBox});
    return true;
}

void MenuRegister::registerCallBackFuncs() {
    MenuAccountForm::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuRegister::onBack);
    registerMenuEventHandle("onReg", &MenuRegister::onReg);
}

void MenuRegister::onReg(engine::Ref*) {
    const std::string name = fieldText(this, kNameBox);
    if (name.empty()) {
        showDialog(kNoNameTitle, kNoNameText, ConfirmDialog::kClose, nullptr, 0);
        return;
    }
    // This runs before the resume test, so a press that only repeats the binding has to pass it
    // too.
    if (!checkNewPassword(kPasswordBox, kRepeatBox, kMismatchText, kNoPasswordText)) return;
    // The account was made by an earlier press whose binding failed: only
    // the binding is tried again, a second registration would be refused.
    if (!account_.Token.empty() && account_.GUID == name) {
        sendBind();
        return;
    }
    tr::regVRXUser::Request request;
    request.__set_Name(name);
    request.__set_Passwd(passwordDigest(fieldText(this, kPasswordBox)));
    sendStandardCall(kRegister, request);
}

// Takes everything about the account from account_, which must be filled: by onRegistered just
// before, or by an earlier press that onReg recognised.
void MenuRegister::sendBind() {
    tr::bindUser::Request request;
    request.__set_UserId(activeUserId());
    request.__set_GUID(account_.GUID);
    request.__set_GType(account_.GType);
    request.__set_Token(account_.Token);
    request.__set_ClientInfo(makeClientInfo());
    sendStandardCall(kBindUser, request);
}

// A reply to any other call is ignored.
void MenuRegister::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kRegister))
        onRegistered(record);
    else if (isReplyOf(record, kBindUser))
        onBound(record);
}

void MenuRegister::onRegistered(HttpResponce* record) {
    tr::regVRXUser::Response reply;
    if (!readReply(record, reply)) return;
    // The token is checked before account_ or the stored list is touched, so a refused reply
    // leaves both as they were.
    if (!ReplyStrings::acceptToken("register", "token", reply.Token)) {
        refuseReply();
        return;
    }
    account_ = GlobalData::AccountRecord();
    account_.__set_Token(reply.Token);
    account_.__set_GUID(fieldText(this, kNameBox));
    account_.__set_GType(packageGType());
    // Kept before the binding, so a failed binding loses neither the
    // account nor its token.
    GlobalData* d = data();
    auto& accounts = d->getAccountSystem().Accounts;
    auto stored = accounts.find(account_.GUID);
    // A name already in the list keeps its record, and with it the users stored there; only token
    // and type are renewed. Overwriting the whole entry would drop those users.
    if (stored == accounts.end()) {
        accounts[account_.GUID] = account_;
    } else {
        stored->second.__set_Token(account_.Token);
        stored->second.__set_GType(account_.GType);
    }
    // The map was changed in place, which does not raise its Thrift presence flag.
    d->getAccountSystem().__isset.Accounts = true;
    d->saveAccountSystem();
    sendBind();
}

void MenuRegister::onBound(HttpResponce* record) {
    tr::bindUser::Response reply;
    if (!readReply(record, reply)) return;
    showSuccess(kSuccessText);
    GlobalData* d = data();
    GlobalData::LoginInfo& active = d->getAccountSystem().ActiveLoginInfo;
    active.__set_AccountId(account_.GUID);
    active.__set_GType(packageGType());
    // Copied after the account id and type are set, so the user filed under the account carries
    // both.
    GlobalData::LoginInfo user = active;
    d->addAccountUser(account_, user);
    d->saveAccountSystem();
    // The amount comes from the global values that the login flow applied.
    d->addHardMoney(d->getGlobalVals().HardMoneyGotByBind);
    // Paid once: a press after this registers a new account.
    account_ = GlobalData::AccountRecord();
}
}  // namespace ferv
