/*
 * Passes both id queries on to DeviceServices at each call, keeping no copy, once install() has
 * registered an adapter.
 */
#include "core/state/DeviceIdAdapter.h"

#include <memory>

#include "platform/DeviceServices.h"

namespace ferv {

std::string DeviceIdAdapter::getUUID() { return DeviceServices::getUUID(); }

std::string DeviceIdAdapter::getUDID() { return DeviceServices::getUDID(); }

void DeviceIdAdapter::install() {
    QuorvelLib::setDeviceIdSource(std::make_shared<DeviceIdAdapter>());
}

}  // namespace ferv
