// The overlay as the partner account service's listener: a log-in there
// becomes an account record, the login server names the account's game
// users and the latest one is logged in; a log-out there, or no user, ends
// the login.
#include <map>
#include <string>

#include "core/base/NotificationScene.h"
#include "core/base/ScreenOpener.h"
#include "core/state/Account3rdManager.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TransitionScene.h"
#include "getAccountUserList_types.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;

constexpr int kLoginOperation = 0;
constexpr int kLoggedIn = 0;
constexpr int kLoggedOut = 1;
constexpr int kLoginFailed = 2;

// The value under key; none when the key is missing or the value blank.
const std::string* valueOf(const std::map<std::string, std::string>& info, const char* key) {
    auto it = info.find(key);
    if (it == info.end() || QuorvelLib::Trim(it->second).empty()) return nullptr;
    return &it->second;
}

}  // namespace

void NotificationScene::onOperateResult(int operateType, int resultCode,
                                        std::map<std::string, std::string>* info) {
    if (operateType != kLoginOperation) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    if (!Account3rdManager::sharedAccount3rdManager()->isLogined() || resultCode == kLoggedOut ||
        resultCode == kLoginFailed) {
        data->logout();
        returnToIntro(true);
        return;
    }
    if (resultCode != kLoggedIn) return;

    // Without its id and token the account could never be asked for its users.
    if (info == nullptr) {
        failAccountLogin("any values");
        return;
    }
    const std::string* userId = valueOf(*info, "userId");
    const std::string* token = valueOf(*info, "token");
    if (userId == nullptr || token == nullptr) {
        failAccountLogin(userId == nullptr ? "its user id" : "its token");
        return;
    }
    auto nick = info->find("nickName");
    const std::string nickName = nick != info->end() ? nick->second : std::string();
    // Copies: the values outlive the plug-in's map.
    const std::string account = *userId;
    const std::string secret = *token;

    setUserCancelLogin(false);
    data->logout();
    const int32_t gtype = data->getPackageSpecial().GType;
    GlobalData::AccountRecord record;
    record.__set_GUID(account);
    record.__set_GType(gtype);
    record.__set_Token(secret);
    record.__set_NickName(nickName);
    kickvale::transport::getAccountUserList::AccountSystem& accounts = data->getAccountSystem();
    accounts.Accounts[account] = record;
    accounts.__isset.Accounts = true;
    accounts.ActiveLoginInfo.__set_UserId(-1);
    accounts.ActiveLoginInfo.__set_AccountId(account);
    accounts.__isset.ActiveLoginInfo = true;
    data->saveAccountSystem();

    getStringValues()[kAccountIdKey] = account;
    tr::getAccountUserList::Request request;
    request.__set_UserId(0);
    request.__set_GUID(account);
    request.__set_Token(secret);
    request.__set_GType(gtype);
    request.__set_ReadOnly(false);
    request.__set_ClientInfo(makeClientInfo());
    sendBackgroundCall(kAccountUserListService, request);

    onEnterExt();
    engine::Director::getInstance()->setTouchEnabled(true);
    // Locks the request just sent until its reply.
    showWebHint();
}

void NotificationScene::failAccountLogin(const char* reason) {
    engine::log("partner account: a log-in without %s counts as failed", reason);
    GlobalData::sharedGlobalData()->logout();
    returnToIntro(true);
}

void NotificationScene::onAccountUserListReply(HttpResponce* record) {
    tr::getAccountUserList::Response reply;
    if (!readReply(record, reply)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    const std::string accountId = getStringValues()[kAccountIdKey];
    data->refreshAccountUserList(accountId, reply.LoginInfoList);
    data->saveAccountSystem();

    // The user who logged in last; ties go to the lower user id, and when
    // nobody has a login time the lowest user id. Only users the account
    // holds are candidates.
    GlobalData::LoginInfo* picked = nullptr;
    kickvale::transport::getAccountUserList::AccountSystem& accounts = data->getAccountSystem();
    auto found = accounts.Accounts.find(accountId);
    if (found != accounts.Accounts.end()) {
        GlobalData::AccountRecord& account = found->second;
        int32_t latest = 0;
        for (auto& entry : account.Users) {
            GlobalData::LoginInfo& user = entry.second;
            user.__set_AccountId(accountId);
            user.__set_GType(account.GType);
            if (user.LoginTime > latest) {
                latest = user.LoginTime;
                picked = &user;
            }
        }
        if (picked == nullptr && !account.Users.empty()) picked = &account.Users.begin()->second;
    }
    data->saveAccountSystem();

    if (picked != nullptr) {
        // A copy: the login rewrites the list the record lives in.
        GlobalData::LoginInfo user = *picked;
        data->login(user, true);
        return;
    }
    QuorvelLib::Scene* screen = ScreenOpener::create("MenuCreateNewPlayer");
    if (screen == nullptr) return;
    QuorvelLib::Director::replaceScene(
        screen, engine::TransitionFadeUp::create(kCreatePlayerFadeSeconds, screen));
}

}  // namespace ferv
