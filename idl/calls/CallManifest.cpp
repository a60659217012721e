/*
 * Builds the table of services once from the rows each group adds, then answers lookups by service
 * id. Requests and replies are decoded, and empty responses made, through the codecs stored in the
 * entry found. A lookup by find reports an unknown id as nullptr, while the decoding and making
 * methods go through require and throw.
 */
#include "idl/calls/CallManifest.h"

#include <stdexcept>
#include <utility>

#include "idl/calls/CallRows.h"

const char* CallEntry::hostFolder(CallHost host) {
    switch (host) {
        case CallHost::Login:
            return "/ferv_login_server/";
        case CallHost::Account:
            return "/vrx_account/";
        case CallHost::Game:
            // Game shares the return after the switch, which also covers a value outside the enum.
            break;
    }
    return "/ferv/";
}

// A Game entry named "calcMatch" gives "/ferv/" + "calcMatch" + ".php", so "/ferv/calcMatch.php".
std::string CallEntry::path() const { return std::string(hostFolder(host)) + pathName + ".php"; }

const CallManifest& CallManifest::shared() {
    // A function-local static: the lambda runs once, even when several threads make the first call
    // together.
    static const CallManifest manifest = [] {
        CallRows rows;
        addNoMessageRows(rows);
        addAccountRows(rows);
        addClientStateRows(rows);
        addProfileRows(rows);
        addFriendsRows(rows);
        addGuildRows(rows);
        addSquadRows(rows);
        addGrowthRows(rows);
        addTrainingRoomsRows(rows);
        addCampaignRows(rows);
        addBettingRows(rows);
        addCampRows(rows);
        addLadderRows(rows);
        addCupsRows(rows);
        addShopRows(rows);
        return CallManifest(std::move(rows.services), std::move(rows.unlisted));
    }();
    return manifest;
}

CallManifest::CallManifest(std::vector<CallEntry> entries, std::vector<CallUnit> unlisted)
    : entries_(std::move(entries)), unlisted_(std::move(unlisted)) {
    // The index stores positions in entries_, and emplace keeps the first position when an id
    // repeats. A later duplicate stays in entries() but find never returns it.
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].serviceId, i);
}

const CallEntry* CallManifest::find(int32_t serviceId) const {
    auto it = index_.find(serviceId);
    // The pointer goes into entries_, so it is valid only as long as the manifest itself.
    return it == index_.end() ? nullptr : &entries_[it->second];
}

const CallEntry& CallManifest::require(int32_t serviceId) const {
    const CallEntry* e = find(serviceId);
    if (e == nullptr) throw std::out_of_range("unknown service " + std::to_string(serviceId));
    return *e;
}

std::unique_ptr<CallMessage> CallManifest::decodeRequest(int32_t serviceId, const uint8_t* bytes,
                                                         int length) const {
    const CallEntry& e = require(serviceId);
    // A known id can still lack a request codec, as heartbeat services do; it throws the same
    // exception type as an unknown id, with a different message.
    if (!e.request.present())
        throw std::out_of_range("service " + std::to_string(serviceId) + " has no request");
    return e.request.decode(bytes, length);
}

std::unique_ptr<CallMessage> CallManifest::makeResponse(int32_t serviceId) const {
    const CallEntry& e = require(serviceId);
    if (!e.response.present())
        throw std::out_of_range("service " + std::to_string(serviceId) + " has no response");
    return e.response.make();
}

std::unique_ptr<CallMessage> CallManifest::decodeResponse(int32_t serviceId, const uint8_t* bytes,
                                                          int length) const {
    const CallEntry& e = require(serviceId);
    if (!e.response.present())
        throw std::out_of_range("service " + std::to_string(serviceId) + " has no response");
    return e.response.decode(bytes, length);
}
