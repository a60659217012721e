/*
 * Puts a tolerant front before the installed host: without a host, or when it has no answer,
 * callers get an empty string, 0 or a default instead of an error. The install id is the
 * exception, as it is made and kept here in a file in the writable folder. Both ids are cached in
 * one shared state, which is emptied when the host changes. Links are checked before the host sees
 * them.
 */
#include "platform/DeviceServices.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "platform/HostBackend.h"

namespace {

// An empty id means not obtained yet, so a failed attempt is repeated on the next request.
struct DeviceState {
    std::shared_ptr<platform::HostBackend> backend;
    std::string uuid;
    std::string udid;
};

DeviceState& state() {
    static DeviceState* const instance = new DeviceState();
    return *instance;
}

platform::HostBackend* host() { return state().backend.get(); }

std::string makeInstallId() {
    std::random_device device;
    uint8_t bytes[16];
    // Each 32-bit random word fills four bytes, lowest first, so four draws give the 16 bytes.
    for (int i = 0; i < 16; i += 4) {
        const uint32_t word = device();
        for (int k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
    }
    // A version 4 (random) UUID.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);
    // Sets the top two bits to 10, the UUID variant: 0xff becomes 0xbf, and the fourth group
    // starts with 8, 9, a or b.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);
    // 32 hex digits, 4 hyphens and the terminating null.
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

std::string readInstallId(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    std::ostringstream text;
    text << in.rdbuf();
    std::string id = text.str();
    // Removes the newline that writeInstallId adds; isInstallId demands exactly 36 characters and
    // would reject the id with it.
    if (!id.empty() && id.back() == '\n') id.pop_back();
    return id;
}

// Written beside the target and renamed over it, so a crash leaves either
// no file or a whole one.
bool writeInstallId(const std::string& path, const std::string& id) {
    const std::string temporary = path + ".tmp";
    // Truncates, so a temporary file left by an interrupted run is simply overwritten.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string line = id + "\n";
    // The mode given to open applies only when the file is created; this also narrows one that was
    // already there.
    bool ok = ::fchmod(fd, 0600) == 0;
    size_t written = 0;
    // A write may take just part of the line, so it goes on from the count reached. An interrupted
    // call is repeated; any other error, or no progress, ends the attempt.
    while (ok && written < line.size()) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            written += static_cast<size_t>(n);
    }
    // Flushed before the rename so the final name doesn't point to unwritten data. The calls stand
    // left of "&& ok" so that the descriptor is closed even after an earlier failure.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

std::string loadOrMakeInstallId() {
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    if (folder.empty()) {
        engine::log("device: no writable folder for the install id");
        return std::string();
    }
    const std::string path = folder + DeviceServices::kInstallIdFile;
    struct stat info;
    // Tells a first start, where no file exists and nothing is logged, from a file whose content
    // is not a valid id.
    if (::stat(path.c_str(), &info) == 0) {
        const std::string stored = readInstallId(path);
        if (DeviceServices::isInstallId(stored)) return stored;
        engine::log("device: the stored install id is damaged; a new one replaces it");
    }
    const std::string fresh = makeInstallId();
    // An id that could not be stored is not handed out, since the next start would make a
    // different one.
    if (!writeInstallId(path, fresh)) {
        engine::log("device: the install id could not be stored");
        return std::string();
    }
    return fresh;
}

}  // namespace

// The cached ids go with the old host. The device id is then asked of the new one, while the
// install id is read from its file again.
void DeviceServices::setHostBackend(std::shared_ptr<platform::HostBackend> backend) {
    state().backend = std::move(backend);
    state().uuid.clear();
    state().udid.clear();
}

std::shared_ptr<platform::HostBackend> DeviceServices::getHostBackend() { return state().backend; }

std::string DeviceServices::getDeviceModelAndOs() {
    if (!host()) return std::string();
    return host()->getDeviceModelAndOs().value_or(std::string());
}

std::string DeviceServices::getMacAddress() {
    if (!host()) return std::string();
    return host()->getMacAddress().value_or(std::string());
}

std::string DeviceServices::getUUID() {
    DeviceState& s = state();
    if (s.uuid.empty()) s.uuid = loadOrMakeInstallId();
    return s.uuid;
}

std::string DeviceServices::getUDID() {
    DeviceState& s = state();
    // Without a host nothing is cached, so a host installed later can still supply the id.
    if (s.udid.empty() && host()) s.udid = host()->getDeviceUDID().value_or(std::string());
    return s.udid;
}

float DeviceServices::getScreenInchSize() {
    if (!host()) return kDefaultInchSize;
    const std::optional<float> inches = host()->getScreenInchSize();
    // Zero, negative, infinite or NaN sizes are treated like a missing one, so callers get a
    // finite, positive number.
    if (!inches || !std::isfinite(*inches) || *inches <= 0.f) return kDefaultInchSize;
    return *inches;
}

int DeviceServices::getFullMemory() {
    if (!host()) return 0;
    return host()->getTotalMemory().value_or(0);
}

void DeviceServices::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        engine::log("device: refused to open a link that is not an http or https address");
        return;
    }
    if (host()) host()->openUrl(url);
}

// Answers 0 whatever the host reports, and without a host too.
int DeviceServices::installPack(const std::string& path) {
    if (host()) host()->installPack(path);
    return 0;
}

void DeviceServices::exit_app() {
    if (host()) host()->exitApp();
}

void DeviceServices::setIdleTimerDisabled(bool flag) {
    if (host()) host()->setIdleTimerDisabled(flag);
}

bool DeviceServices::isOpenableUrl(const std::string& url) {
    std::string::size_type hostStart;
    auto startsWith = [&url](const char* prefix) {
        const std::string p(prefix);
        if (url.size() < p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (startsWith("https://"))
        hostStart = 8;
    else if (startsWith("http://"))
        hostStart = 7;
    else
        return false;
    // Refuses spaces, control characters and DEL anywhere in the link; bytes above 0x7f pass.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    // A host must follow; "http:///x" or "http://?a" name none.
    return hostStart < url.size() && url[hostStart] != '/' && url[hostStart] != '?' &&
           url[hostStart] != '#';
}

// Accepts the form makeInstallId prints: lower-case hex in groups of 8, 4, 4, 4 and 12, with
// hyphens at 8, 13, 18 and 23. Upper-case digits are refused, and the version and variant digits
// are not examined.
bool DeviceServices::isInstallId(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}
