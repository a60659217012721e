// The client's one way to ask the host for device facts (model and system,
// device ids, screen size, memory) and for a few actions (open a link,
// install a package, exit). Each call goes to the installed host backend;
// when the host lacks the method the call answers its fallback: "" for
// texts, 3.5 inches, 0 kilobytes, and the actions do nothing.
//
// getUUID is this installation's own id: a random id made on first use and
// kept in the writable folder, so it stays for the life of the install and
// tells nothing about the device or its owner.
#pragma once

#include <memory>
#include <string>

namespace platform {
class HostBackend;
}

class DeviceServices {
public:
    static constexpr float kDefaultInchSize = 3.5f;
    // The install id's file in the writable folder, readable only by the user.
    static constexpr const char* kInstallIdFile = "install-id";

    // Null: a host without any of the methods. A new host starts a new run:
    // the cached ids are forgotten and asked for again.
    static void setHostBackend(std::shared_ptr<platform::HostBackend> backend);
    static std::shared_ptr<platform::HostBackend> getHostBackend();

    static std::string getDeviceModelAndOs();
    static std::string getMacAddress();
    // The install id; "" while it can be neither read nor stored, and then
    // looked for again at the next call.
    static std::string getUUID();
    // The host's device id, cached from the first non-empty answer.
    static std::string getUDID();
    // Inches of the screen diagonal; an answer that is not a positive finite
    // number counts as none.
    static float getScreenInchSize();
    // Total memory in kilobytes.
    static int getFullMemory();
    // Only http and https links are handed to the host: links come from the
    // server and from layouts, and any other scheme could run or open
    // something on the device. Others are refused and logged.
    static void openUrl(const std::string& url);
    static int installPack(const std::string& path);
    static bool isUseAccelerometer() { return true; }
    static void exit_app();
    static void setIdleTimerDisabled(bool flag);

    // An absolute http or https address with a host and no blank or control
    // character.
    static bool isOpenableUrl(const std::string& url);
    // The shape of an install id: 36 characters, lower-case hex in groups of
    // 8-4-4-4-12.
    static bool isInstallId(const std::string& text);
};
