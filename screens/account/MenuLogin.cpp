/*
 * Signs the user in, or binds an account to the user already active when BindUser_ is set. The
 * typed login and the partner login each fill account_ and accountToken_ and then meet in one
 * request for the account's user list. The reply to that list stores the users and picks the one
 * with the latest login time. From there the screen sends a bind request, logs that user in, or
 * closes when there is nobody to log in. partnerLogin_ records which way was taken, and the later
 * replies choose the account type by it.
 */
#include "screens/account/MenuLogin.h"

#include "Account_types.h"
#include "bindUser_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/base/VisitLog.h"
#include "core/state/Account3rdManager.h"
#include "core/state/ReplyStrings.h"
#include "getAccountUserList_types.h"
#include "login_types.h"
#include "quorvel/scene/Director.h"
#include "screens/account/AccountForms.h"
#include "screens/account/MenuResetPassword.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;
using namespace AccountForms;

constexpr const char* kNameBox = "edtLoginName";
constexpr const char* kPasswordBox = "edtLoginPassword";

constexpr int kBindTitle = 286;
constexpr int kLoginTitle = 287;
constexpr int kNoNameTitle = 288;
constexpr int kNoNameText = 289;
constexpr int kNoPasswordTitle = 114;
constexpr int kNoPasswordText = 291;
constexpr int kSuccessText = 169;
constexpr int32_t kStepPartnerLogin = 20;

const kickvale::structs::PackageSpecial& package() { return data()->getPackageSpecial(); }

}  // namespace

MenuLogin::~MenuLogin() {
    // The partner service must never report to a screen that is gone.
    Account3rdManager* bridge = Account3rdManager::sharedAccount3rdManager();
    // The check leaves the listener alone if another screen has taken it over since. Otherwise the
    // current notification scene receives the results from here on.
    if (bridge->getResultListener() == this)
        bridge->setResultListener(NotificationScene::current());
}

// BindUser_ must have its value before this runs, because the buttons and the title are chosen
// once, here. With BindUser_ and Use3rdAccountType2 both true, for example, only btnBind and
// btn3rdBind of the four are shown.
bool MenuLogin::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    setPasswordMode(this, {kPasswordBox});
    ui::showControl(this, "btnLogin", !BindUser_);
    ui::showControl(this, "btnBind", BindUser_);
    const bool partner = package().Use3rdAccountType2;
    ui::showControl(this, "btn3rdLogin", partner && !BindUser_);
    ui::showControl(this, "btn3rdBind", partner && BindUser_);
    ui::setLabel(this, "lblTitle", ui::textOf(BindUser_ ? kBindTitle : kLoginTitle));
    return true;
}

void MenuLogin::registerCallBackFuncs() {
    MenuAccountForm::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuLogin::onBack);
    registerMenuEventHandle("onLogin", &MenuLogin::onLogin);
    registerMenuEventHandle("onForgot", &MenuLogin::onForgot);
    registerMenuEventHandle("on3rdLogin", &MenuLogin::on3rdLogin);
}

void MenuLogin::onForgot(engine::Ref*) {
    MenuResetPassword* screen = MenuResetPassword::create();
    if (screen == nullptr) return;
    // Touch goes off only once the new screen exists, so a failed create leaves this one usable.
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(screen);
}

// ---- The account's own login ----------------------------------------------------------

void MenuLogin::onLogin(engine::Ref*) {
    // Clears the mark of an earlier partner attempt; otherwise the replies to this login would be
    // filed under the partner's account type.
    partnerLogin_ = false;
    const std::string name = fieldText(this, kNameBox);
    // The name is checked first, so with both boxes empty only the dialog about the name appears.
    if (name.empty()) {
        showDialog(kNoNameTitle, kNoNameText, ConfirmDialog::kClose, nullptr, 0);
        return;
    }
    const std::string password = fieldText(this, kPasswordBox);
    if (password.empty()) {
        showDialog(kNoPasswordTitle, kNoPasswordText, ConfirmDialog::kClose, nullptr, 0);
        return;
    }
    tr::vrxAccountLogin::Request request;
    request.__set_Name(name);
    request.__set_Passwd(passwordDigest(password));
    sendStandardCall(kAccountLogin, request);
}

void MenuLogin::onAccountLoggedIn(HttpResponce* record) {
    tr::vrxAccountLogin::Response reply;
    if (!readReply(record, reply)) return;
    // The token is checked before anything is kept, so a refused reply changes neither account_
    // nor the saved accounts.
    if (!ReplyStrings::acceptToken("account login", "token", reply.Token)) {
        refuseReply();
        return;
    }
    accountToken_ = reply.Token;
    const std::string name = fieldText(this, kNameBox);
    account_ = GlobalData::AccountRecord();
    account_.__set_Token(reply.Token);
    account_.__set_GUID(name);
    account_.__set_Email(reply.Email);
    account_.__set_HasEmailVerified(reply.EmailVerified);
    account_.__set_GType(package().GType);
    auto& system = data()->getAccountSystem();
    // An account already stored gets only its email here; its token and other fields are replaced
    // in onUserList, when account_ is written over the record.
    auto stored = system.Accounts.find(name);
    // A stored account keeps its users until the user list replaces them.
    if (stored == system.Accounts.end())
        system.Accounts[name] = account_;
    else
        stored->second.__set_Email(reply.Email);
    // The map was edited in place, which bypasses the setter that would raise this flag. Thrift
    // leaves an optional field out of its output while its flag is down.
    system.__isset.Accounts = true;
    data()->saveAccountSystem();
    // With Use3rdAccount true and Use3rdAccountType2 false the list is asked for as GT_VRX; any
    // other combination uses the package's own GType.
    const bool ownTypeOnly = package().Use3rdAccount && !package().Use3rdAccountType2;
    askUserList(ownTypeOnly ? static_cast<int32_t>(kickvale::Account::GuidType::GT_VRX)
                            : package().GType);
}

// Reads account_.GUID and accountToken_, so both login paths must set them before calling.
void MenuLogin::askUserList(int32_t gtype) {
    tr::getAccountUserList::Request request;
    request.__set_UserId(0);
    request.__set_GUID(account_.GUID);
    request.__set_GType(gtype);
    request.__set_Token(accountToken_);
    request.__set_ReadOnly(false);
    request.__set_ClientInfo(makeClientInfo());
    sendStandardCall(kAccountUserList, request);
}

// ---- The partner's login --------------------------------------------------------------

void MenuLogin::on3rdLogin(engine::Ref*) {
    partnerLogin_ = true;
    // Before the login: a bridge without its plug-in answers at once.
    ui::setTouch(false);
    Account3rdManager::sharedAccount3rdManager()->login(this);
}

void MenuLogin::onOperateResult(int operateType, int resultCode,
                                std::map<std::string, std::string>* info) {
    // Undoes the switch-off in on3rdLogin before the result is looked at, so a failed login also
    // leaves the screen usable.
    ui::setTouch(true);
    if (operateType != Account3rdManager::kLoginOperation ||
        resultCode != Account3rdManager::kLoggedIn)
        return;
    if (NotificationScene* overlay = NotificationScene::current())
        overlay->setUserCancelLogin(false);
    if (!isRunning()) onEnter();
    ui::setTouch(true);
    std::string userId, token, nickName;
    // Values that are missing, unprintable or too long count as a failed login.
    if (!Account3rdManager::readLoginValues(info, userId, token, nickName)) return;
    accountToken_ = token;
    // Kept apart from account_, whose GUID is overwritten when a bind request is built.
    partnerAccountId_ = userId;
    account_ = GlobalData::AccountRecord();
    account_.__set_Token(token);
    account_.__set_GUID(userId);
    account_.__set_GType(package().GType3rd);
    account_.__set_NickName(nickName);
    auto& system = data()->getAccountSystem();
    system.Accounts[userId] = account_;
    system.__isset.Accounts = true;
    data()->saveAccountSystem();
    system.ActiveLoginInfo.__set_AccountId(userId);
    askUserList(package().GType3rd);
    VisitLog::sendStep(kStepPartnerLogin);
}

// ---- Replies ---------------------------------------------------------------------------

void MenuLogin::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kAccountLogin))
        onAccountLoggedIn(record);
    else if (isReplyOf(record, kAccountUserList))
        onUserList(record);
    else if (isReplyOf(record, kBindUser))
        onBound(record);
}

void MenuLogin::onUserList(HttpResponce* record) {
    tr::getAccountUserList::Response reply;
    if (!readReply(record, reply)) return;
    GlobalData* d = data();
    auto& system = d->getAccountSystem();
    // The index operator creates an empty record if the account is not stored yet, so the
    // reference is valid either way.
    GlobalData::AccountRecord& stored = system.Accounts[account_.GUID];
    system.__isset.Accounts = true;
    // The users stored before lend the fresh list what this device chose.
    GlobalData::LoginInfoMap users = stored.Users;
    // account_ was rebuilt at login without users, so this assignment empties stored.Users. The
    // copy taken above puts them back before the refresh works on them.
    stored = account_;
    stored.__set_Users(users);
    d->refreshAccountUserList(account_.GUID, reply.LoginInfoList);
    d->saveAccountSystem();

    // Looked up afresh after the refresh instead of trusting the earlier reference; an absent
    // account or an empty list skips the loop.
    auto account = system.Accounts.find(account_.GUID);
    if (account != system.Accounts.end() && !account->second.Users.empty()) {
        const int32_t gtype = partnerLogin_ ? package().GType3rd : package().GType;
        for (auto& entry : account->second.Users) {
            GlobalData::LoginInfo& user = entry.second;
            user.__set_AccountId(account_.GUID);
            user.__set_GType(gtype);
            // The comparison is strict, so on a tie the user visited first stays. Starting from 0,
            // login times 100, 250 and 250 select the second user.
            if (user.LoginTime > newestLoginTime_) {
                newestLoginTime_ = user.LoginTime;
                newestUserId_ = entry.first;
            }
        }
        d->saveAccountSystem();
    }

    // Binding ends here without a login: the active user stays in play and onBound finishes the
    // work.
    if (BindUser_) {
        tr::bindUser::Request request;
        request.__set_UserId(activeUserId());
        request.__set_Token(accountToken_);
        if (package().Use3rdAccount) {
            request.__set_GUID(partnerAccountId_);
            request.__set_GType(package().GType);
        } else if (package().Use3rdAccountType2 && partnerLogin_) {
            request.__set_GUID(partnerAccountId_);
            request.__set_GType(package().GType3rd);
        } else {
            request.__set_GUID(fieldText(this, kNameBox));
            request.__set_GType(package().GType);
        }
        request.__set_ClientInfo(makeClientInfo());
        // account_ is made to match what was sent, because onBound stores it as the bound account.
        account_.__set_Token(request.Token);
        account_.__set_GUID(request.GUID);
        account_.__set_GType(request.GType);
        sendStandardCall(kBindUser, request);
        return;
    }

    d->saveAccountSystem();
    GlobalData::LoginInfo* newest = nullptr;
    if (newestUserId_ >= 0 && account != system.Accounts.end()) {
        auto found = account->second.Users.find(newestUserId_);
        if (found != account->second.Users.end()) newest = &found->second;
    }
    // With no user to log in, the screen closes and returns at once, touching no member after the
    // pop.
    if (newest == nullptr) {
        ui::setTouch(false);
        QuorvelLib::Director::popScene();
        return;
    }
    // A copy: the login rewrites the list the record lives in.
    GlobalData::LoginInfo user = *newest;
    d->login(user, true);
}

void MenuLogin::onBound(HttpResponce* record) {
    tr::bindUser::Response reply;
    if (!readReply(record, reply)) return;
    showSuccess(kSuccessText);
    GlobalData* d = data();
    GlobalData::LoginInfo& active = d->getAccountSystem().ActiveLoginInfo;
    active.__set_AccountId(account_.GUID);
    active.__set_GType(partnerLogin_ ? package().GType3rd : package().GType);
    // Copied after the two setters, so the user added to the account carries the new account id
    // and type.
    GlobalData::LoginInfo user = active;
    d->addAccountUser(account_, user);
    d->addHardMoney(d->getGlobalVals().HardMoneyGotByBind);
    // Saved last, so the new active account and its added user are both in the saved data.
    d->saveAccountSystem();
}
}  // namespace ferv
