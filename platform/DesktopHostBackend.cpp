/*
 * Answers the host queries from Linux system calls and the machine id files; a query that fails
 * gives nullopt, while the actions report success.
 */
#include "platform/DesktopHostBackend.h"

#include <climits>
#include <fstream>
#include <string>

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include "engine/Director.h"
#include "engine/Log.h"

namespace platform {

namespace {

// Prefixed to the machine id: the library digests the device id, and a
// digest of the bare machine id would match that of any other program.
constexpr const char* kDeviceIdPrefix = "kickvale-client:";

// A file that is missing or empty gives an empty string, which sends getDeviceUDID on to its next
// source.
std::string firstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return std::string();
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

}  // namespace

std::optional<std::string> DesktopHostBackend::getDeviceModelAndOs() {
    struct utsname name;
    if (uname(&name) != 0) return std::nullopt;
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

std::optional<std::string> DesktopHostBackend::getDeviceUDID() {
    std::string id = firstLine("/etc/machine-id");
    if (id.empty()) id = firstLine("/var/lib/dbus/machine-id");
    // Tested before the prefix is added; otherwise machines without an id would share the bare
    // prefix as theirs.
    if (id.empty()) return std::nullopt;
    return kDeviceIdPrefix + id;
}

std::optional<int32_t> DesktopHostBackend::getTotalMemory() {
    struct sysinfo info;
    if (sysinfo(&info) != 0) return std::nullopt;
    // totalram counts units of mem_unit bytes, so it is widened before multiplying. 16 GiB in
    // 1-byte units gives 16777216 kilobytes.
    const unsigned long long kilobytes =
        static_cast<unsigned long long>(info.totalram) * info.mem_unit / 1024ull;
    // Capped at INT32_MAX, since about 2 TiB or more would not fit the result.
    return kilobytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(kilobytes);
}

bool DesktopHostBackend::openUrl(const std::string& url) {
    engine::logLine("host: open link " + url);
    return true;
}

bool DesktopHostBackend::installPack(const std::string& path) {
    engine::logLine("host: a desktop installs no package (" + path + ")");
    return true;
}

bool DesktopHostBackend::exitApp() {
    engine::Director::getInstance()->end();
    return true;
}

}  // namespace platform
