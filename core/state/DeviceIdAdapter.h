// Feeds the library's device ids from DeviceServices. The library lies
// above the host layer and cannot reach it itself, so start-up installs
// this adapter as the library's source.
#pragma once

#include <string>

#include "quorvel/util/DeviceId.h"

namespace ferv {

class DeviceIdAdapter : public QuorvelLib::DeviceIdSource {
public:
    // The install id.
    std::string getUUID() override;
    // The host's device id.
    std::string getUDID() override;

    // Makes an adapter the library's device-id source.
    static void install();
};

}  // namespace ferv
