/*
 * Shows the settings and carries out their buttons: sound switches, web pages, account screens,
 * log-out and the partner's log-in. What is visible depends on the package's flags and on whether
 * a profile is bound, and initButtons works this out again on entry. Log-out splits after its
 * dialog: the game's own accounts go straight to the entry screen, while partner accounts wait for
 * a report in onOperateResult. A partner log-in goes from there to partnerLoggedIn, which saves
 * the account and requests its users, and then to onAccountUserList, which logs one of them in or
 * opens the new-player screen.
 */
#include "core/home/MenuConfig.h"

#include <cctype>
#include <cstdint>
#include <string>

#include "Account_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/home/MenuAbout.h"
#include "core/home/MenuChooseAvatar.h"
#include "core/state/Account3rdManager.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/TransitionScene.h"
#include "getAccountUserList_types.h"
#include "platform/DeviceServices.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkScript.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"
#include "screens/account/MenuAccountEnter.h"
#include "screens/account/MenuBindEmail.h"
#include "screens/account/MenuChangePassword.h"
#include "screens/account/MenuCreateNewPlayer.h"
#include "screens/account/MenuIntro.h"
#include "screens/account/MenuLogin.h"
#include "screens/account/MenuLoginFlow.h"
#include "screens/account/MenuRegister.h"
#include "screens/account/MenuSwitchServer.h"
#include "screens/squad/MenuCollection.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;

// The first three values are operation types and the next three are result codes of the log-in
// operation. The numbers overlap, so they must not be mixed: 1 as a type is a finished log-out,
// but as a result it is a failed log-in.
constexpr int kLoginOperation = 0;
constexpr int kLoggedOutOperation = 1;
constexpr int kUserCenterClosed = 2;
constexpr int kLoggedIn = 0;
constexpr int kLoginFailed = 1;
constexpr int kLoginCancelled = 2;
constexpr float kFloatDistance = 4.f;
constexpr float kFloatSpeed = 1.f;

using ui::setTouch;
using ui::textOf;

GlobalData* data() { return GlobalData::sharedGlobalData(); }

bool partnerAccounts() { return data()->getPackageSpecial().Use3rdAccount; }

// A package on the second partner scheme whose login is not one of the
// game's own accounts may neither bind a mail address nor change a password.
bool limitedAccount() {
    return data()->getPackageSpecial().Use3rdAccountType2 &&
           data()->getAccountSystem().ActiveLoginInfo.GType != kickvale::Account::GuidType::GT_VRX;
}

bool emailAllowed() { return !partnerAccounts() && !limitedAccount(); }

// Unlike the mail button, this one is not ruled out by partner accounts, since onChangePassword
// opens the partner's user centre for them.
bool passwordAllowed() { return data()->getPackageSpecial().UseUserCenter && !limitedAccount(); }

void showNode(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

// Only web pages: a layout's address never runs a script or opens a file.
bool isWebAddress(const std::string& url) {
    std::string lower = url;
    // Works on a lower-case copy, so an address written with HTTPS in capitals is accepted too.
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // rfind with position 0 can match only at the start, so a scheme further inside the text does
    // not count.
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

// For screens that need no settings before their init. Those that take a flag first are built with
// create_noinit and doinit instead, as in onBind.
template <class Screen>
void pushNew() {
    setTouch(false);
    if (Screen* screen = Screen::create()) QuorvelLib::Director::pushScene(screen);
}

// Makes the intro the sole scene. The flags are set between construction and doinit, so that they
// are already in place when the init runs. A failed init leaves the present scenes as they are.
void introAlone(bool fromLogout) {
    MenuIntro* intro = MenuIntro::create_noinit();
    if (intro == nullptr) return;
    intro->setFirstLunch(false);
    intro->setFromLogout(fromLogout);
    if (intro->doinit() == nullptr) return;
    QuorvelLib::Director::popAllAndRunWithScene(intro);
}

}  // namespace

MenuConfig::~MenuConfig() {
    // The partner service must never report to a screen that is gone; a
    // newer screen that took the role keeps it.
    Account3rdManager* bridge = Account3rdManager::sharedAccount3rdManager();
    if (partnerAccounts() && bridge->getResultListener() == this) {
        auto* overlay =
            dynamic_cast<NotificationScene*>(QuorvelLib::Director::getNotificationScene());
        // The cast gives null when the notification scene is missing or of another type; the
        // service is then left without a listener.
        bridge->setResultListener(overlay);
    }
}

// ---- Building and entry --------------------------------------------------------------

bool MenuConfig::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    const kickvale::structs::config& config = data()->getConfig();
    // A checked box means off, so the stored flag is inverted: MusicOn true gives an unchecked
    // box. The event is suppressed, because otherwise building the screen could run onMusic and
    // save the configuration.
    if (auto* music = getControlByName<QuorvelLib::ZelkCheckBox>("btnMusic"))
        music->setCheckedNoEvent(!config.MusicOn);
    if (auto* sound = getControlByName<QuorvelLib::ZelkCheckBox>("btnSound")) {
        sound->setCheckedNoEvent(!config.SoundOn);
        // Switching effects on plays the click itself, once they are on.
        sound->setAutoPlaySfx(false);
    }
    if (auto* bonus = getControlByName<engine::LabelTTF>("bonusCount"))
        bonus->setString(std::to_string(data()->getGlobalVals().HardMoneyGotByBind));
    if (auto* version = getControlByName<engine::LabelTTF>("version"))
        version->setString(QuorvelLib::safe_format(textOf(kVersionText), {kVersion}));
    showNode(getControlByName("btnEmail"), emailAllowed());
    showNode(getControlByName("btnChangePassword"), passwordAllowed());
    showNode(getControlByName("nodeHelp"), false);
    return true;
}

// Entry refreshes the buttons, so a binding or account change made since the screen was built is
// shown.
void MenuConfig::onEnterExt() {
    MenuCommon::onEnterExt();
    initButtons();
}

void MenuConfig::initButtons() {
    // Exactly one of the two button groups is in view. With a bound profile 4Btns stands at x 0
    // and 3Btns is moved to kOutOfSight; without one they change places. They are moved and not
    // hidden, so their visible flag says nothing about which one is in use.
    const bool bound = data()->hasBindProfile();
    if (engine::Node* four = getControlByName("4Btns"))
        four->setPositionX(bound ? 0.f : kOutOfSight);
    if (engine::Node* three = getControlByName("3Btns"))
        three->setPositionX(bound ? kOutOfSight : 0.f);
    showNode(getControlByName("worning"), !bound);
    engine::Node* noProfile = getControlByName("nodeNoProfile");
    showNode(noProfile, !bound);
    showNode(getControlByName("nodeProfile"), bound);
    if (!bound && noProfile != nullptr)
        QuorvelLib::flowNode(noProfile, kFloatDistance, kFloatSpeed);
    showNode(getControlByName("btnEmail"), emailAllowed());
    showNode(getControlByName("btnChangePassword"), passwordAllowed());
}

void MenuConfig::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuConfig::onBack);
    registerMenuEventHandle("onBind", &MenuConfig::onBind);
    registerMenuEventHandle("onNewAccount", &MenuConfig::onNewAccount);
    registerMenuEventHandle("onLogout", &MenuConfig::onLogout);
    registerMenuEventHandle("onSwitchUser", &MenuConfig::onSwitchUser);
    registerMenuEventHandle("onChangePassword", &MenuConfig::onChangePassword);
    registerMenuEventHandle("onSound", &MenuConfig::onSound);
    registerMenuEventHandle("onEmail", &MenuConfig::onEmail);
    registerMenuEventHandle("onMusic", &MenuConfig::onMusic);
    registerMenuEventHandle("onAbout", &MenuConfig::onAbout);
    registerMenuEventHandle("onHelp", &MenuConfig::onHelp);
    registerMenuEventHandle("onCollection", &MenuConfig::onCollection);
    registerControlEventHandle("onFake", &MenuConfig::onFake);
    registerControlEventHandle("onChangeAvatar2", &MenuConfig::onChangeAvatar2);
}

// ---- Callbacks ---------------------------------------------------------------------------

void MenuConfig::onBack(engine::Ref*) {
    setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuConfig::onMusic(engine::Ref* sender) {
    auto* box = dynamic_cast<QuorvelLib::ZelkCheckBox*>(sender);
    if (box == nullptr) return;
    kickvale::structs::config& config = data()->getConfig();
    // The box already holds its new state here, and checked stands for off.
    if (box->getChecked()) {
        QuorvelLib::SoundUtils::bgMusicOff();
        config.__set_MusicOn(false);
    } else {
        QuorvelLib::SoundUtils::bgMusicOn();
        config.__set_MusicOn(true);
        // Switching on also names the track to play; the off branch needs none.
        QuorvelLib::SoundUtils::switchMusic(kMusic, -1);
    }
    data()->saveConfig();
}

void MenuConfig::onSound(engine::Ref* sender) {
    auto* box = dynamic_cast<QuorvelLib::ZelkCheckBox*>(sender);
    if (box == nullptr) return;
    kickvale::structs::config& config = data()->getConfig();
    if (box->getChecked()) {
        QuorvelLib::SoundUtils::sfxOff();
        config.__set_SoundOn(false);
    } else {
        QuorvelLib::SoundUtils::sfxOn();
        config.__set_SoundOn(true);
        QuorvelLib::SoundUtils::playSfx(kClickSound);
    }
    // Saved after either branch, so the choice is kept whichever way the box went.
    data()->saveConfig();
}

void MenuConfig::onLogout(engine::Ref*) {
    const std::string title = textOf(kLogoutTitleText);
    // The placeholder in the message gets the warning when there is no account id and an empty
    // text when there is one, so a single message serves both cases.
    const std::string notBound = data()->getAccountId().empty() ? textOf(kNotBoundText) : "";
    const std::string message = QuorvelLib::safe_format(textOf(kLogoutMessageText), {notBound});
    // Nothing is logged out yet; that waits for the button's answer in SolveConfirmDialogResult.
    ConfirmDialog::confirm(title.c_str(), message.c_str(), ConfirmDialog::kClose, kLogoutButton,
                           this, kLogoutDialogGuid, 0);
}

void MenuConfig::onBind(engine::Ref*) {
    MenuLogin* login = MenuLogin::create_noinit();
    if (login == nullptr) return;
    // Set before doinit, so that the login screen's init already finds the bind mode.
    login->setBindUser(true);
    if (login->doinit() == nullptr) return;
    // Touch goes off only once the new screen exists; when its creation or init fails, the
    // settings stay usable.
    setTouch(false);
    QuorvelLib::Director::pushScene(login);
}

void MenuConfig::onNewAccount(engine::Ref*) {
    MenuRegister* screen = MenuRegister::create_noinit();
    if (screen == nullptr || screen->doinit() == nullptr) return;
    setTouch(false);
    QuorvelLib::Director::pushScene(screen);
}

void MenuConfig::onSwitchUser(engine::Ref*) {
    MenuSwitchServer* screen = MenuSwitchServer::create_noinit();
    if (screen == nullptr || screen->doinit() == nullptr) return;
    setTouch(false);
    QuorvelLib::Director::pushScene(screen);
}

void MenuConfig::onChangePassword(engine::Ref*) {
    if (partnerAccounts()) {
        // The screen stands still while the partner's user centre is open;
        // its closing report brings the screen back.
        onExit();
        setTouch(false);
        Account3rdManager::sharedAccount3rdManager()->enterUserCenter(this);
        return;
    }
    pushNew<MenuChangePassword>();
}

void MenuConfig::onEmail(engine::Ref*) { pushNew<MenuBindEmail>(); }

void MenuConfig::onAbout(engine::Ref*) { pushNew<MenuAbout>(); }

void MenuConfig::onCollection(engine::Ref*) { pushNew<MenuCollection>(); }

void MenuConfig::onChangeAvatar2(engine::Ref*, unsigned) { pushNew<MenuChooseAvatar>(); }

void MenuConfig::onFake(engine::Ref*, unsigned) {
    if (!partnerAccounts()) openScriptUrl("fakeUrl");
}

void MenuConfig::onHelp(engine::Ref*) {
    if (!partnerAccounts()) openScriptUrl("helpUrl");
}

// The address is the text of a script control in the layout. A missing control or a blank text
// ends quietly, while an address that is not a web page is logged by control name and not opened.
void MenuConfig::openScriptUrl(const char* control) {
    auto* script = getControlByName<QuorvelLib::ZelkScript>(control);
    if (script == nullptr) return;
    const std::string url = QuorvelLib::Trim(script->getScript());
    if (url.empty()) return;
    if (!isWebAddress(url)) {
        engine::log("settings: the address of %s is not a web page; not opened", control);
        return;
    }
    DeviceServices::openUrl(url);
}

// ---- Log-out ----------------------------------------------------------------------------

void MenuConfig::SolveConfirmDialogResult(int guid, int buttonCode, int) {
    if (guid != kLogoutDialogGuid || buttonCode != kLogoutButton) return;
    // The partner path changes no scene here. onOperateResult does so when the report arrives, and
    // it calls data()->logout() again, so that call has to tolerate being repeated.
    if (partnerAccounts()) {
        data()->logout();
        // The partner's report of the log-out takes the client on.
        Account3rdManager::sharedAccount3rdManager()->logout(this);
        return;
    }
    MenuLoginFlow::logout();
    // Created after the log-out, so the entry screen starts without the old login.
    MenuAccountEnter* entry = MenuAccountEnter::create();
    if (entry != nullptr) QuorvelLib::Director::popAllAndRunWithScene(entry);
}

// ---- Partner reports ----------------------------------------------------------------------

void MenuConfig::onOperateResult(int operateType, int resultCode,
                                 std::map<std::string, std::string>* info) {
    if (operateType == kUserCenterClosed) {
        // onChangePassword stopped the screen by calling onExit itself. The check keeps onEnter
        // from running twice on a screen that is already running.
        if (!isRunning()) onEnter();
        setTouch(true);
        return;
    }
    if (operateType == kLoggedOutOperation) {
        data()->logout();
        // The intro takes the place of the whole scene stack, this screen included, so nothing may
        // follow that uses its members.
        introAlone(true);
        return;
    }
    if (operateType != kLoginOperation) return;
    const bool loggedIn = Account3rdManager::sharedAccount3rdManager()->isLogined();
    // Both the service's own state and the result code must agree. A code of 0 while the service
    // says nobody is logged in falls through to the log-out below.
    if (loggedIn && resultCode == kLoggedIn) {
        std::string userId, token, nickName;
        // Without its id and token the account could never be asked for
        // its users: a failed log-in.
        if (Account3rdManager::readLoginValues(info, userId, token, nickName)) {
            partnerLoggedIn(userId, token, nickName);
            return;
        }
    } else if (loggedIn && resultCode != kLoginFailed && resultCode != kLoginCancelled) {
        // A code outside the three known ones is ignored while the service is logged in: 5, for
        // example, changes nothing and keeps the present login.
        return;
    }
    // Reached by a failed or cancelled log-in, by a service that is not logged in, and by a
    // success that lacks its id or token. Each ends with the local login cleared and the intro
    // shown.
    data()->logout();
    introAlone(false);
}

void MenuConfig::partnerLoggedIn(const std::string& userId, const std::string& token,
                                 const std::string& nickName) {
    if (auto* overlay =
            dynamic_cast<NotificationScene*>(QuorvelLib::Director::getNotificationScene()))
        overlay->setUserCancelLogin(false);
    GlobalData* d = data();
    // The old login is cleared before the new account is written; done later, the log-out would
    // act on the new one.
    d->logout();
    const int32_t gtype = d->getPackageSpecial().GType;
    GlobalData::AccountRecord record;
    record.__set_GUID(userId);
    record.__set_GType(gtype);
    record.__set_Token(token);
    record.__set_NickName(nickName);
    tr::getAccountUserList::AccountSystem& accounts = d->getAccountSystem();
    // A fresh record replaces an earlier one with the same id, so the account's users come from
    // the reply requested below. The map is changed in place and not through a __set_ method,
    // which is why its presence flag is set by hand on the next line.
    accounts.Accounts[userId] = record;
    accounts.__isset.Accounts = true;
    accounts.ActiveLoginInfo.__set_AccountId(userId);
    // The account is known but its user is not; -1 stands until onAccountUserList has picked one.
    accounts.ActiveLoginInfo.__set_UserId(-1);
    accounts.__isset.ActiveLoginInfo = true;
    d->saveAccountSystem();
    // Kept as a scene value because onAccountUserList needs the id to find the account again when
    // the reply arrives.
    getStringValues()[kAccountIdKey] = userId;

    tr::getAccountUserList::Request request;
    request.__set_GUID(userId);
    request.__set_Token(token);
    request.__set_GType(gtype);
    request.__set_ReadOnly(false);
    request.__set_ClientInfo(makeClientInfo());
    sendBackgroundCall(kAccountUserListService, request);
    if (!isRunning()) onEnter();
    setTouch(true);
    // Locks the request just sent until its reply.
    showWebHint();
}

void MenuConfig::solveFinished(HttpResponce* record) {
    // Only its own call: the base's replies never reach this screen.
    if (isReplyOf(record, kAccountUserListService)) onAccountUserList(record);
}

void MenuConfig::onAccountUserList(HttpResponce* record) {
    tr::getAccountUserList::Response reply;
    if (!readReply(record, reply)) return;
    GlobalData* d = data();
    const std::string accountId = getStringValues()[kAccountIdKey];
    // Must run before the search below, which reads the users from the local account record and
    // not from the reply.
    d->refreshAccountUserList(accountId, reply.LoginInfoList);
    d->saveAccountSystem();

    // The user who logged in last; when nobody has a login time, the lowest
    // user id, so an account with users never opens the new-player screen.
    GlobalData::LoginInfo* picked = nullptr;
    tr::getAccountUserList::AccountSystem& accounts = d->getAccountSystem();
    auto found = accounts.Accounts.find(accountId);
    if (found != accounts.Accounts.end() && !found->second.Users.empty()) {
        const int32_t gtype = d->getPackageSpecial().GType;
        // Starting at 0 with a strict comparison, a user without a login time is not picked here,
        // and of two equal times the first in map order wins. Times 0, 500 and 500 pick the second
        // user.
        int32_t latest = 0;
        for (auto& entry : found->second.Users) {
            GlobalData::LoginInfo& user = entry.second;
            user.__set_AccountId(accountId);
            user.__set_GType(gtype);
            if (user.LoginTime > latest) {
                latest = user.LoginTime;
                picked = &user;
            }
        }
        // The map is ordered by key, so begin() is the lowest user id; the list was checked above
        // to hold at least one user.
        if (picked == nullptr) picked = &found->second.Users.begin()->second;
    }
    // Saved a second time, because the loop wrote the account id and type into each user after the
    // first save.
    d->saveAccountSystem();
    if (picked != nullptr) {
        // A copy: the login rewrites the list the record lives in.
        GlobalData::LoginInfo user = *picked;
        d->login(user, true);
        return;
    }
    // Reached only when the account is not in the local map or has no users, so a new player has
    // to be made.
    setTouch(false);
    MenuCreateNewPlayer* next = MenuCreateNewPlayer::create();
    if (next == nullptr) return;
    QuorvelLib::Director::replaceScene(
        next, engine::TransitionFadeUp::create(kCreatePlayerFadeSeconds, next));
}

}  // namespace ferv
