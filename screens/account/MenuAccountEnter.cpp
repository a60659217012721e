/*
 * Lists the stored accounts and the device's own users, and lets one of them log in. onInit sends
 * background calls for the accounts and the device; onUserList stores a usable reply and redraws
 * through initAccounts once onInitAvatars has run and no web lock is held. Binding an account row
 * fills its inner user list and takes those users out of deviceUsers_, after which setFree fills
 * the device row with the rest. onSelect shows a user's login button, and onLogin finds the user
 * by the id its row carries.
 */
#include "screens/account/MenuAccountEnter.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Account_types.h"
#include "core/base/ScreenHelpers.h"
#include "core/base/VisitLog.h"
#include "core/state/Account3rdManager.h"
#include "getAccountUserList_types.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/DeviceId.h"
#include "quorvel/util/SoundUtils.h"
#include "screens/account/AccountForms.h"
#include "screens/account/MenuCreateNewPlayer.h"
#include "screens/account/MenuIntro.h"
#include "screens/account/MenuLogin.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;
using namespace AccountForms;

constexpr int kAccountsAddAnimation = 2;
constexpr int kNoAddAnimation = -1;
constexpr int kChannelNickNameText = 47;
constexpr int kDeviceRowText = 1514;
constexpr int32_t kStepLogin = 440;
// A reply with this Result is dropped: onUserList neither stores it nor redraws.
constexpr int8_t kUnchanged = 1;

bool partnerAccounts() { return ui::data()->getPackageSpecial().Use3rdAccount; }

// Swaps the info node and the login button. A null cell is accepted, as there is no earlier
// selection at the first tap.
void showLoginButton(QuorvelLib::ZelkItem* cell, bool shown) {
    if (cell == nullptr) return;
    if (engine::Node* node = cell->getControlByName("infoNode")) node->setVisible(!shown);
    if (engine::Node* node = cell->getControlByName("btnLogin")) node->setVisible(shown);
}

}  // namespace

// Newest first. The strict comparison gives false for equal times, as the sort requires.
bool compLoginTime(GlobalData::LoginInfo* first, GlobalData::LoginInfo* second) {
    return first->LoginTime > second->LoginTime;
}

bool MenuAccountEnter::onInit() {
    loadCCB(kLayoutFile);
    if (auto* list = getControlByName<QuorvelLib::ZelkList>("lstAccounts"))
        list->registerEvent(kRowBoundEvent, this, &MenuAccountEnter::onBindAccount);
    refreshAccountUsers();
    return true;
}

void MenuAccountEnter::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerCallFuncHandle("onInitAvatars", &MenuAccountEnter::onInitAvatars);
    registerMenuEventHandle("onNew", &MenuAccountEnter::onNew);
    registerMenuEventHandle("onLogin", &MenuAccountEnter::onLogin);
    registerMenuEventHandle("onAddAccount", &MenuAccountEnter::onAddAccount);
    registerControlEventHandle("onSelect", &MenuAccountEnter::onSelect);
}

// ---- The users of the accounts and of the device -------------------------------------

void MenuAccountEnter::refreshAccountUsers() {
    for (const auto& entry : ui::data()->getAccountSystem().Accounts) {
        const GlobalData::AccountRecord& account = entry.second;
        // An empty GUID would come back as an empty kExid, which onUserList discards.
        if (account.GUID.empty()) continue;
        tr::getAccountUserList::Request request;
        request.__set_UserId(0);
        request.__set_GUID(account.GUID);
        request.__set_GType(account.GType);
        request.__set_Token(account.Token);
        request.__set_ReadOnly(true);
        request.__set_ClientInfo(makeClientInfo());
        // kExid travels with the call so onUserList can tell whose users the reply holds.
        const Params extras{{kExid, account.GUID}};
        // The hint is raised only for a call that was accepted, since onUserList takes one down
        // per reply.
        if (sendBackgroundCall(kAccountUserList, request, &extras) >= 0) showWebHintNoLocker();
    }
    const std::string device = QuorvelLib::getUserUID();
    tr::getAccountUserList::Request request;
    request.__set_UserId(0);
    request.__set_GUID(device);
    request.__set_GType(kickvale::Account::GuidType::GT_UUID);
    request.__set_Token(device);
    request.__set_ReadOnly(true);
    request.__set_ClientInfo(makeClientInfo());
    const Params extras{{kExid, device}};
    if (sendBackgroundCall(kAccountUserList, request, &extras) >= 0) showWebHintNoLocker();
    QuorvelLib::SoundUtils::switchMusic(kMusic, -1);
}

void MenuAccountEnter::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kAccountUserList)) onUserList(record);
}

void MenuAccountEnter::onUserList(HttpResponce* record) {
    // Comes before the checks, so a failed or unchanged reply takes its hint down as well.
    hideWebHintNoLocker();
    tr::getAccountUserList::Response reply;
    if (!readReplyUnlocked(record, reply)) return;
    if (reply.Result == kUnchanged) return;
    auto exid = record->getKeyValues().find(kExid);
    if (exid == record->getKeyValues().end() || exid->second.empty()) return;
    const std::string key = exid->second;
    GlobalData* d = ui::data();
    if (key == QuorvelLib::getUserUID()) {
        // Replaces the whole set, so users that an account also holds may be back in it until
        // onBindAccount removes them again.
        deviceUsers_ = reply.LoginInfoList;
    } else {
        d->refreshAccountUserList(key, reply.LoginInfoList);
        d->saveAccountSystem();
        auto& accounts = d->getAccountSystem().Accounts;
        auto account = accounts.find(key);
        if (account != accounts.end() && !account->second.Users.empty()) {
            // Stamps each user with its account's id and type; the save below is repeated because
            // the first one came before the stamps.
            for (auto& entry : account->second.Users) {
                entry.second.__set_AccountId(account->second.GUID);
                entry.second.__set_GType(account->second.GType);
            }
            d->saveAccountSystem();
        }
    }
    // Before onInitAvatars the users are only stored; that call then draws them if no web lock is
    // held.
    if (avatarsReady_ && getWebLockCount() < 1) initAccounts();
}

void MenuAccountEnter::onInitAvatars(engine::Node*) {
    // Set even if a web lock stops the drawing below, so that a later reply can do it.
    avatarsReady_ = true;
    if (ui::data()->getAccountSystem().Accounts.empty()) runAutoAdd();
    if (getWebLockCount() > 0) return;
    initAccounts();
}

void MenuAccountEnter::runAutoAdd() {
    // onInitAvatars and initAccounts can both get here with no account to show; only the first
    // call goes on to onAddAccount.
    if (autoAddDone_) return;
    autoAddDone_ = true;
    onAddAccount(nullptr);
}

// ---- The list -------------------------------------------------------------------------

void MenuAccountEnter::initAccounts() {
    auto* list = getControlByName<QuorvelLib::ZelkList>("lstAccounts");
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    GlobalData* d = ui::data();
    const bool partner = partnerAccounts();
    const std::string activeAccount = d->getAccountId();
    const bool nickNames = d->getPackageSpecial().ChannelName == ui::textOf(kChannelNickNameText);
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    int accountRows = 0;
    for (const auto& entry : d->getAccountSystem().Accounts) {
        const GlobalData::AccountRecord& account = entry.second;
        if (partner && account.GUID != activeAccount) continue;
        if (account.GUID.empty()) continue;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kAccountRowFile);
        // Only the shown name varies; "id" stays the GUID, by which onBindAccount finds the
        // account.
        row->append("name.String", (nickNames ? account.NickName : account.GUID).c_str());
        row->append("id", account.GUID.c_str());
        // Row ids count from 0. With two accounts they are 0 and 1, and the device row below gets
        // 2.
        row->setGUID(accountRows++);
        rows.push_back(row);
    }
    // -1 matches no account row, so without a device row onBindAccount skips none of them.
    deviceRowId_ = -1;
    if (!partner) {
        const std::string name = ui::textOf(kDeviceRowText);
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kAccountRowFile);
        row->append("name.String", name.c_str());
        row->append("id", name.c_str());
        deviceRowId_ = accountRows;
        row->setGUID(deviceRowId_);
        rows.push_back(row);
    }
    // The old cells go with the clear.
    selectedUser_ = nullptr;
    ui::fillList(list, this, rows,
                 ui::ListSetup().clear().animation(kAccountsAddAnimation).allAtOnce(true));
    // Must follow fillList: by then onBindAccount has removed the accounts' users from
    // deviceUsers_.
    if (!partner) setFree(deviceRowId_);
    if (accountRows == 0) runAutoAdd();
}

void MenuAccountEnter::setFree(int rowId) {
    auto* list = getControlByName<QuorvelLib::ZelkList>("lstAccounts");
    QuorvelLib::ZelkItem* cell = list != nullptr ? list->getItemByGuid(rowId) : nullptr;
    if (cell == nullptr) return;
    // fillUsers sorts pointers into the map it is given, and nothing else can change this copy
    // meanwhile.
    GlobalData::LoginInfoMap users = deviceUsers_;
    fillUsers(cell, users, true);
}

void MenuAccountEnter::onBindAccount(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    // The device row is filled by setFree once all rows are bound.
    if (row == nullptr || row->getGUID() == deviceRowId_) return;
    QuorvelLib::VariantPtr id = row->getValue("id");
    if (id == nullptr) return;
    GlobalData::LoginInfoMap users;
    auto& accounts = ui::data()->getAccountSystem().Accounts;
    auto account = accounts.find(id->getStringValue());
    if (account != accounts.end()) users = account->second.Users;
    // A user shown under an account is not offered again as free: if deviceUsers_ has 5 and 7 and
    // the account has 5, the device row shows just 7.
    for (const auto& entry : users) deviceUsers_.erase(entry.first);
    fillUsers(cell, users, false);
}

void MenuAccountEnter::fillUsers(QuorvelLib::ZelkItem* accountCell, GlobalData::LoginInfoMap& users,
                                 bool fullInit) {
    auto* list = accountCell->getControlByName<QuorvelLib::ZelkHList>("lstUsers");
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    std::vector<GlobalData::LoginInfo*> sorted;
    for (auto& entry : users) sorted.push_back(&entry.second);
    // Stable, so equal times keep the map's order. Times 10, 30, 20 come out as 30, 20, 10.
    std::stable_sort(sorted.begin(), sorted.end(), compLoginTime);
    GlobalData* d = ui::data();
    const auto& servers = d->getId2ServerList();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (GlobalData::LoginInfo* user : sorted) {
        // A user whose server is not in the current list gets no row.
        if (servers.find(user->ServerId) == servers.end()) continue;
        const bool fixing = user->ServerStatus == kFixingStatus;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kUserRowFile);
        row->append("server.String", d->getServerNameById(user->ServerId).c_str());
        row->append("name.String", user->UserName.c_str());
        d->setAvatarData(user->Profile.c_str(), row.get(), nullptr);
        row->append("token", user->GameToken.c_str());
        // A user with kFixingStatus shows infix in place of tb and avatar.
        row->append("infix.Visible", fixing);
        row->append("tb.Visible", !fixing);
        row->append("avatar.Visible", !fixing);
        // onLogin reads this id back to find the user.
        row->setGUID(user->UserId);
        rows.push_back(row);
    }
    // A selected user may sit in the cells this clear lets go.
    selectedUser_ = nullptr;
    ui::fillList(
        list, this, rows,
        ui::ListSetup().clear().withClip(false).animation(kNoAddAnimation).allAtOnce(fullInit));
}

// ---- Choosing -------------------------------------------------------------------------

void MenuAccountEnter::onSelect(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItem* cell =
        QuorvelLib::ZelkItem::findParentZelkItem(dynamic_cast<engine::Node*>(sender));
    if (cell == nullptr) return;
    // The old cell goes first: when the same cell is tapped twice, its button is hidden, shown
    // again and stays visible.
    showLoginButton(selectedUser_, false);
    showLoginButton(cell, true);
    selectedUser_ = cell;
}

void MenuAccountEnter::onLogin(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (row == nullptr) return;
    const int userId = row->getGUID();
    GlobalData* d = ui::data();
    // A copy, so the data stays valid whatever login does to the stored lists.
    GlobalData::LoginInfo user;
    if (GlobalData::LoginInfo* stored = d->getLoginInfoByUserId(userId)) {
        user = *stored;
    } else {
        // Users of the device row need not be in the stored accounts, so they are sought here; an
        // id found in neither place does nothing.
        auto device = deviceUsers_.find(userId);
        if (device == deviceUsers_.end()) return;
        user = device->second;
    }
    d->login(user, false);
    VisitLog::sendStep(kStepLogin);
}

void MenuAccountEnter::onNew(engine::Ref*) {
    MenuCreateNewPlayer* next = MenuCreateNewPlayer::create();
    // Checked first, so a failed create leaves the list and touch as they were.
    if (next == nullptr) return;
    ui::showControl(this, "lstAccounts", false);
    ui::setTouch(false);
    QuorvelLib::Director::replaceScene(next);
}

void MenuAccountEnter::onAddAccount(engine::Ref*) {
    if (partnerAccounts()) {
        // A partner account is left by logging out on both sides; the intro then replaces the
        // whole scene stack.
        ui::data()->logout();
        Account3rdManager::sharedAccount3rdManager()->logout(nullptr);
        MenuIntro* intro = MenuIntro::create_noinit();
        if (intro == nullptr) return;
        // The flags are set between create_noinit and doinit, so initialisation already sees them.
        intro->setFirstLunch(false);
        intro->setFromLogout(true);
        if (intro->doinit() == nullptr) return;
        QuorvelLib::Director::popAllAndRunWithScene(intro);
        return;
    }
    MenuLogin* login = MenuLogin::create_noinit();
    if (login == nullptr) return;
    login->setBindUser(false);
    if (login->doinit() == nullptr) return;
    // Touch goes off only when the login screen is ready, as an early return stays on this screen.
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(login);
}

}  // namespace ferv
