/*
 * Keeps one shared record of the host source and the identifiers derived from it. Each getter
 * fills its own field from the host's answer when it is first needed and returns the stored text
 * from then on, until a new source is set.
 */
#include "quorvel/util/DeviceId.h"

#include "quorvel/util/Digest.h"

namespace QuorvelLib {

namespace {

struct DeviceIds {
    std::shared_ptr<DeviceIdSource> source;
    std::string userUID;
    std::string deviceUDID;
};

DeviceIds& ids() {
    // Never deleted, so the record stays usable while other static objects are destroyed at exit.
    static DeviceIds* instance = new DeviceIds();
    return *instance;
}

}  // namespace

void setDeviceIdSource(std::shared_ptr<DeviceIdSource> source) {
    ids().source = std::move(source);
    ids().userUID.clear();
    ids().deviceUDID.clear();
}

std::string getUserUID() {
    DeviceIds& d = ids();
    if (d.userUID.empty() && d.source) {
        std::string mac = d.source->getUUID();
        if (!mac.empty()) d.userUID = getMd5(mac);
    }
    return d.userUID;
}

std::string getDeviceUDID() {
    DeviceIds& d = ids();
    if (d.deviceUDID.empty() && d.source) {
        std::string udid = d.source->getUDID();
        if (!udid.empty()) d.deviceUDID = getMd5(udid);
    }
    return d.deviceUDID;
}

}  // namespace QuorvelLib
