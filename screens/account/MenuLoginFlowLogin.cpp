// The login calls: the automatic login at the login server, then the global
// values, fresh or the stored copy.
#include <vector>

#include "autoLogin_types.h"
#include "core/base/VisitLog.h"
#include "core/state/AchievementManager.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/ReplyStrings.h"
#include "core/state/Server.h"
#include "engine/Log.h"
#include "getGlobalVals_types.h"
#include "idl/records/Thriftserialize.h"
#include "quorvel/util/Digest.h"
#include "quorvel/util/FileManager.h"
#include "screens/account/MenuLoginFlowShared.h"

namespace ferv {

namespace tr = kickvale::transport;
namespace ks = kickvale::structs;
using namespace loginflow;

namespace {

// Both ways through onGlobalVals end here, the fresh reply and the stored copy alike. The player
// and goods dictionaries and the achievement definitions come from the same values as the whole
// set, so the parts handed on always belong together.
void applyGlobalVals(ks::structGlobalVals& values) {
    GlobalData* d = data();
    d->setGlobalVals(values);
    d->setPlayersDic(values.PlayersDic);
    d->setGoodsDic(values.GoodsDic);
    AchievementManager::sharedAchievementManager()->initAchievementSystem(values.Achievements);
}

}  // namespace

// Asks the server for the global values. With the MD5 of the stored reply the server can answer
// that the copy is current instead of sending the values again. The retry in onGlobalVals passes
// false, so that a damaged copy is not offered a second time.
void MenuLoginFlow::sendGlobalVals(bool withStoredDigest) {
    tr::getGlobalVals::Request request;
    const std::string path = globalValsPath();
    std::string digest;
    if (withStoredDigest && !path.empty() && QuorvelLib::FileManager::isFileExist(path))
        digest = QuorvelLib::getFileMd5(path.c_str());
    request.__set_ClientMD5(digest);
    sendChainCall(kGlobalVals, request);
}

// ---- Login replies ----------------------------------------------------------------

void MenuLoginFlow::onAutoLogin(HttpResponce* record) {
    hideWebHint();
    tr::autoLogin::Response reply = decode<tr::autoLogin::Response>(record);
    // This test comes before the general failure branch: -5 is negative too and would otherwise
    // show the title 293 instead of 292.
    if (reply.Result == kBlockedLoginResult) {
        showErrorDialog(kTitleBlockedLogin, reply.Message);
        return;
    }
    // A token the client would send with every call is checked first: one
    // that fails is a failed login, answered as an undecodable reply.
    if (reply.Result >= 0 &&
        !ReplyStrings::acceptToken("login", "game token", reply.NewGameToken)) {
        // Rewriting the reply sends a refused token into the failure branch below, so it reaches
        // neither the active record nor the saved accounts.
        reply.__set_Result(HttpResponce::kUndecodableResult);
        reply.__set_Message(HttpResponce::kUndecodableMessage);
    }
    GlobalData* d = data();
    const GlobalData::ServerListMap& servers = d->getId2ServerList();
    // One branch covers both a negative result and an unknown server id. Only past it may the
    // iterator be dereferenced for the host.
    auto server = servers.find(reply.ServerId);
    // A server the list does not hold has no game host to talk to.
    if (reply.Result < 0 || server == servers.end()) {
        showErrorDialog(kTitleLoginFailed, reply.Message);
        VisitLog::sendStep(kStepLoginFailed);
        return;
    }
    percent_ = 10;
    AnalyticsManager* analytics = AnalyticsManager::sharedAnalyticsManager();
    analytics->start();
    d->setCrtSelectServer(reply.ServerId);
    Server* endpoints = Server::sharedServer();
    // The host is set first, then the URLs are refreshed, and both happen before sendGlobalVals
    // sends the next call of the chain.
    endpoints->setHostIp(server->second.Host);
    endpoints->refreshUrls();
    tr::getAccountUserList::AccountSystem& accounts = d->getAccountSystem();
    // A reference into the account system, so the setters below change the record that
    // saveAccountSystem writes.
    GlobalData::LoginInfo& active = accounts.ActiveLoginInfo;
    active.__set_ServerId(reply.ServerId);
    active.__set_GameToken(reply.NewGameToken);
    analytics->AppCpaLogin({{"userid", d->getServerUDID()}});
    // A login without an account, or with one the list does not hold, skips this copy and still
    // goes on. Otherwise the user's earlier entry is replaced, so the account's list carries the
    // new server and token.
    if (!active.AccountId.empty()) {
        auto account = accounts.Accounts.find(active.AccountId);
        if (account != accounts.Accounts.end()) {
            account->second.Users[active.UserId] = active;
            // Writing into the map directly does not raise the Thrift presence flag as a __set_
            // call would, and an optional field without it is left out when the record is written.
            account->second.__isset.Users = true;
        }
    }
    d->saveAccountSystem();
    sendGlobalVals(true);
    VisitLog::sendStep(kStepLoggedIn);
}

// Three outcomes: negative is a failure, 0 brings fresh values, positive means the stored copy is
// current. decode has already taken off the achievement bit, so a raw 0x41 arrives as 1 (use the
// copy) and a raw 0x40 as 0 (fresh).
void MenuLoginFlow::onGlobalVals(HttpResponce* record) {
    tr::getGlobalVals::Response reply = decode<tr::getGlobalVals::Response>(record);
    if (reply.Result < 0) {
        showErrorDialog(kTitleDataFailed, reply.Message);
        VisitLog::sendStep(kStepGlobalValsFailed);
        return;
    }
    GlobalData* d = data();
    if (reply.Result == 0) {
        VisitLog::sendStep(kStepGlobalVals);
        percent_ = 15;
        // The raw body is stored, not the decoded record: the next login takes its MD5 from this
        // file, and the branch for a current copy decodes the same bytes.
        const std::vector<unsigned char>& body = record->getBody();
        const std::string path = globalValsPath();
        // Written through a temporary file and a rename, readable by the user only.
        if (path.empty() || !QuorvelLib::FileManager::saveFileWithString(
                                path, reinterpret_cast<const char*>(body.data()), body.size()))
            engine::log("login: the global values could not be saved; they come again next login");
        applyGlobalVals(reply.GlobalVals);
        d->setAvatarSystem(reply.GlobalVals.AvatarSystemDef);
        d->setSymbolSystem(reply.GlobalVals.SymbolSystemDef);
        switchState(LF_GETGAMEDATA);
        return;
    }
    // The server calls the stored copy current: it must be there and whole.
    tr::getGlobalVals::Response stored;
    std::vector<unsigned char> bytes;
    const std::string path = globalValsPath();
    // The tests stop at the first failure, so nothing is read without a path and a file; an empty
    // file counts as unusable.
    bool usable = !path.empty() && QuorvelLib::FileManager::isFileExist(path) &&
                  QuorvelLib::FileManager::readFileBytes(path, bytes) && !bytes.empty();
    if (usable) {
        try {
            Thriftserialize::deserialize(&stored, bytes.data(), static_cast<int>(bytes.size()));
        } catch (const std::exception&) {
            usable = false;
        }
    }
    if (!usable) {
        // The flag is raised before the second request, so a copy that is still unusable after it
        // ends in the dialog instead of an endless exchange.
        if (globalValsRetried_) {
            showErrorDialog(kTitleDataFailed, reply.Message);
            VisitLog::sendStep(kStepGlobalValsFailed);
            return;
        }
        engine::log("login: the stored global values are missing or damaged; asked for anew");
        globalValsRetried_ = true;
        sendGlobalVals(false);
        return;
    }
    VisitLog::sendStep(kStepGlobalVals);
    applyGlobalVals(stored.GlobalVals);
    switchState(LF_GETGAMEDATA);
}

}  // namespace ferv
