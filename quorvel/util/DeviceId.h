#pragma once
// The two device identifiers the client sends to its servers: digests of
// what the host application reports. The host is reached through a small
// interface so that the platform layer (or a test) can supply it.
#include <memory>
#include <string>

namespace QuorvelLib {

class DeviceIdSource {
public:
    virtual ~DeviceIdSource() {}
    // This installation's own id; may be empty while it cannot be stored.
    virtual std::string getUUID() = 0;
    // The host application's device identifier; may be empty.
    virtual std::string getUDID() = 0;
};

// Installs the host; also forgets identifiers computed from an earlier one.
void setDeviceIdSource(std::shared_ptr<DeviceIdSource> source);

// Computed once per process from a non-empty host answer. While the host
// answers with an empty text the result is empty and the host is asked
// again at the next call, so no two devices share the digest of nothing.
std::string getUserUID();
std::string getDeviceUDID();

}  // namespace QuorvelLib
