// The account list, the active login and the names of the game servers.
#include <cstdint>
#include <string>

#include "core/state/GlobalData.h"
#include "core/state/RecordFiles.h"
#include "core/state/Server.h"
#include "core/state/StateScreens.h"
#include "engine/Log.h"
#include "quorvel/util/StringUtils.h"

namespace ferv {

// The stored users are copied into the caller's account first, because the whole record then
// replaces the stored one; without that step a record fresh from a login reply would drop the
// other users. With users 1 and 2 stored and user 3 added, the list holds 1, 2 and 3, while the
// caller's account ends with 1 and 2. The save at the end may erase this very entry when its token
// or GUID is empty, so the reference kept must not be used after it.
void GlobalData::addAccountUser(AccountRecord& account, LoginInfo& user) {
    auto& accounts = AccountSystem_.Accounts;
    auto stored = accounts.find(account.GUID);
    if (stored != accounts.end()) account.__set_Users(stored->second.Users);
    AccountRecord& kept = accounts[account.GUID];
    kept = account;
    kept.Users[user.UserId] = user;
    // The map was changed through a reference and not through its setter, so the flag is raised by
    // hand; Thrift leaves an optional field out of its output while the flag is down.
    AccountSystem_.__isset.Accounts = true;
    saveAccountSystem();
}

// An unknown key changes nothing. A stored user missing from the new list is gone afterwards, and
// a user that is new to the account is taken as the server sent it.
void GlobalData::refreshAccountUserList(std::string key, LoginInfoMap& users) {
    auto account = AccountSystem_.Accounts.find(key);
    if (account == AccountSystem_.Accounts.end()) return;
    LoginInfo& active = AccountSystem_.ActiveLoginInfo;
    for (auto& entry : users) {
        auto stored = account->second.Users.find(entry.first);
        if (stored == account->second.Users.end()) continue;
        LoginInfo& fresh = entry.second;
        // The login server may leave out what the user chose on this device.
        if (fresh.Profile.empty()) {
            // The three fields move together: an empty picture also brings back the stored name,
            // even when the fresh entry has a name of its own.
            fresh.__set_ProfileId(stored->second.ProfileId);
            fresh.__set_Profile(stored->second.Profile);
            fresh.__set_UserName(stored->second.UserName);
        }
        // The active login is a separate copy, not a reference into the account, so its status has
        // to be carried over here.
        if (entry.first == active.UserId) active.__set_ServerStatus(fresh.ServerStatus);
    }
    // The old list is replaced last, since the loop still reads the stored entries.
    account->second.__set_Users(users);
}

void GlobalData::saveAccountSystem() {
    auto& accounts = AccountSystem_.Accounts;
    // erase hands back the next entry, so the iterator is moved on only when the account stays.
    for (auto it = accounts.begin(); it != accounts.end();) {
        const AccountRecord& account = it->second;
        // An account without a key, token or GUID cannot log anyone in again.
        if (QuorvelLib::Trim(it->first).empty() || account.Token.empty() || account.GUID.empty())
            it = accounts.erase(it);
        else
            ++it;
    }
    // Changes to the active login reach the account list only through this step. logout sets the
    // user id to -1 before saving, so the user who just left is not looked up here.
    const LoginInfo& active = AccountSystem_.ActiveLoginInfo;
    for (auto& entry : accounts) {
        auto user = entry.second.Users.find(active.UserId);
        if (user == entry.second.Users.end()) continue;
        user->second = active;
        break;
    }
    RecordFiles::saveSaveFile(AccountSystem_, kAccountSystemFile, "account list");
}

// The pointer leads into the account map. Replacing the account's users or dropping the account,
// as a save may do, leaves it dangling, so it should not be kept.
GlobalData::LoginInfo* GlobalData::getLoginInfoByUserId(int userId) {
    for (auto& entry : AccountSystem_.Accounts) {
        auto user = entry.second.Users.find(userId);
        if (user != entry.second.Users.end()) return &user->second;
    }
    return nullptr;
}

// AccountId serves as the map key here, so it must hold the account's GUID. logout leaves
// AccountId in place, and the account is still found afterwards.
GlobalData::AccountRecord* GlobalData::getCurrentAccount() {
    auto account = AccountSystem_.Accounts.find(AccountSystem_.ActiveLoginInfo.AccountId);
    return account == AccountSystem_.Accounts.end() ? nullptr : &account->second;
}

std::string GlobalData::getEmail() {
    const AccountRecord* account = getCurrentAccount();
    return account != nullptr ? account->Email : std::string();
}

bool GlobalData::getEmailVerified() {
    const AccountRecord* account = getCurrentAccount();
    return account != nullptr && account->HasEmailVerified;
}

std::string GlobalData::getAccountNickName() {
    const AccountRecord* account = getCurrentAccount();
    return account != nullptr ? account->NickName : std::string();
}

void GlobalData::login(LoginInfo& user, bool popAll) {
    LoginInfo& active = AccountSystem_.ActiveLoginInfo;
    active = user;
    AccountSystem_.__isset.ActiveLoginInfo = true;
    // The account's own GType overrides the one the user record brought along; an unlisted account
    // leaves the user's value.
    if (!active.AccountId.empty()) {
        auto account = AccountSystem_.Accounts.find(active.AccountId);
        if (account != AccountSystem_.Accounts.end()) active.__set_GType(account->second.GType);
    }

    // At this point the active login has already changed in memory, even when the server turns out
    // not to be listed.
    auto server = Id2ServerList_.find(active.ServerId);
    if (server == Id2ServerList_.end()) {
        // Without its server the login cannot go on: the user picks again.
        if (StateScreens* screens = StateScreens::installed())
            screens->openAccountEntry();
        else
            engine::log("login: no screens to pick the account again");
        return;
    }
    // The host is set before the addresses are refreshed, and both before the login flow opens, so
    // that flow starts against the chosen server.
    Server* endpoints = Server::sharedServer();
    endpoints->setHostIp(server->second.Host);
    endpoints->refreshUrls();
    saveAccountSystem();

    if (StateScreens* screens = StateScreens::installed())
        screens->startAutoLogin(popAll);
    else
        engine::log("login: no screens to open the login flow");
}

void GlobalData::logout() {
    // Only the user id is cleared. The account and server ids stay, so getAccountId and
    // getServerName still answer for the last login.
    AccountSystem_.ActiveLoginInfo.__set_UserId(-1);
    saveAccountSystem();
    if (StateScreens* screens = StateScreens::installed())
        screens->loggedOut();
    else
        engine::log("logout: no overlay to tell");
}

std::string GlobalData::getServerNameById(int id) {
    // The cast can fold a wide id onto a listed one: 65537 becomes 1. The range test below rejects
    // such an id even though the lookup found a server.
    auto server = Id2ServerList_.find(static_cast<int16_t>(id));
    // A wider id is no listed server, whatever its low bits.
    if (id < INT16_MIN || id > INT16_MAX || server == Id2ServerList_.end()) return std::string();
    return server->second.Name;
}

std::string GlobalData::getServerName() {
    return getServerNameById(AccountSystem_.ActiveLoginInfo.ServerId);
}

}  // namespace ferv
