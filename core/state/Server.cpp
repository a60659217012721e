#include "core/state/Server.h"

#include <cstdio>
#include <utility>

#include "core/state/GlobalData.h"
#include "idl/calls/CallManifest.h"

namespace ferv {

namespace {

// Never sent; it is built on the game host even before one is chosen.
constexpr int32_t kDebugService = -1;
// The invitation status lives on the login host but only concerns a user
// of a game server, so it joins the table with the game entries.
constexpr int32_t kInvitationStatusService = 20000;

}  // namespace

Server* Server::sharedServer() {
    static Server* const instance = new Server(*GlobalData::sharedGlobalData());
    return instance;
}

Server::Server(GlobalData& data)
    : loginHostIp_(data.getLoginServer()), vrxAccountHostIp_(data.getVrxAccountServer()) {
    refreshUrls();
}

Server::~Server() = default;

std::string Server::getUrl(int serviceId) const {
    auto it = table_.find(serviceId);
    return it == table_.end() ? std::string(kUrlError) : it->second;
}

std::string Server::getServiceName(int serviceId) const {
    if (table_.find(serviceId) == table_.end()) return kUrlError;
    char name[32];
    std::snprintf(name, sizeof name, "service %d", serviceId);
    return name;
}

void Server::refreshUrls() {
    table_.clear();
    const std::vector<CallEntry>& entries = CallManifest::shared().entries();
    for (const CallEntry& e : entries) {
        if (e.serviceId == kDebugService)
            table_[e.serviceId] = hostIp_ + e.path();
        else if (e.host == CallHost::Login && e.serviceId != kInvitationStatusService)
            table_[e.serviceId] = loginHostIp_ + e.path();
        else if (e.host == CallHost::Account)
            table_[e.serviceId] = vrxAccountHostIp_ + e.path();
    }
    // Until a game server is chosen, inited keeps whatever value it has.
    if (hostIp_ == kNotInited) return;
    for (const CallEntry& e : entries) {
        if (e.host == CallHost::Game && e.serviceId != kDebugService)
            table_[e.serviceId] = hostIp_ + e.path();
        else if (e.serviceId == kInvitationStatusService)
            table_[e.serviceId] = loginHostIp_ + e.path();
    }
    inited_ = true;
}

}  // namespace ferv
