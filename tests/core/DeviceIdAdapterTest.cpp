// The library's device ids, fed from the host layer through the adapter.
#include <memory>

#include <gtest/gtest.h>

#include "core/state/DeviceIdAdapter.h"
#include "platform/DeviceServices.h"
#include "platform/RecordingHostBackend.h"
#include "quorvel/util/DeviceId.h"
#include "quorvel/util/Digest.h"
#include "support/EngineFixture.h"

namespace {

// Installs the adapter over a recording host and checks that the library returns MD5 digests of
// the install id and of the host's device id.
class DeviceIdAdapterTest : public testsupport::EngineFixture {
protected:
    // Source and backend are set globally, so both are cleared before the base tears down;
    // otherwise later tests would inherit them.
    void TearDown() override {
        QuorvelLib::setDeviceIdSource(nullptr);
        DeviceServices::setHostBackend(nullptr);
        EngineFixture::TearDown();
    }
};

TEST_F(DeviceIdAdapterTest, TheLibraryDigestsTheInstallIdAndTheHostDeviceId) {
    auto host = std::make_shared<platform::RecordingHostBackend>();
    host->deviceUdid = "android-42";
    DeviceServices::setHostBackend(host);
    ferv::DeviceIdAdapter::install();

    const std::string installId = DeviceServices::getUUID();
    ASSERT_TRUE(DeviceServices::isInstallId(installId));
    EXPECT_EQ(QuorvelLib::getUserUID(), QuorvelLib::getMd5(installId));
    EXPECT_EQ(QuorvelLib::getDeviceUDID(), QuorvelLib::getMd5("android-42"));
    // Rules out the host's MAC address as the input of the user id.
    EXPECT_NE(QuorvelLib::getUserUID(), QuorvelLib::getMd5(host->macAddress));
}

}  // namespace
