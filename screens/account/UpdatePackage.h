// Checks and installs the packages the login server points the client to:
// the hot-fix package and the update packs. A package is code and data that
// replace the client's own, so nothing of it is unpacked, installed or run
// before its length and its signature are confirmed.
//
// A package is the archive (or installer) followed by a trailer: the eight
// bytes "KVPKSIG1" and a 64-byte Ed25519 signature over every byte before
// the trailer. The announced size counts the trailer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace ferv {

class UpdatePackage {
public:
    static constexpr const char* kTrailerMagic = "KVPKSIG1";
    static constexpr std::size_t kMagicBytes = 8;
    static constexpr std::size_t kSignatureBytes = 64;
    static constexpr std::size_t kTrailerBytes = kMagicBytes + kSignatureBytes;
    static constexpr std::size_t kPublicKeyBytes = 32;
    static constexpr const char* kFixScript = "res/fix.script";

    // The library folder's "datas", without a closing separator.
    static std::string datasFolder();

    // The file extension a pack is stored under: taken from the last path
    // segment of the URL (query and fragment cut off), lower case, one of
    // "zip", "apk" and "ipa"; "" when the URL names none of them.
    static std::string packExtension(const std::string& url);

    // Length against packSize, then the trailer and its signature. On
    // success the file holds the bare package (the trailer cut off). A file
    // that fails is deleted with its partial download.
    static bool verifyFile(const std::string& path, int32_t packSize);

    // Verifies the download, checks every entry of the archive and unpacks
    // it into the library folder's "datas" through a staging folder. Any
    // failure deletes the download; "datas" then stays as it was. fixScript
    // tells whether this archive carried the fix script.
    static bool installArchive(const std::string& path, int32_t packSize, bool* fixScript);

    // The same two on the engine's worker queue: a big pack holds a frame far
    // too long on the main thread. `done` runs on the main thread in a later
    // frame; packages queued one after another are checked in that order.
    static void verifyFileAsync(const std::string& path, int32_t packSize,
                                std::function<void(bool verified)> done);
    static void installArchiveAsync(const std::string& path, int32_t packSize,
                                    std::function<void(bool installed, bool fixScript)> done);

    // Every entry of the archive has a safe name, is no link, appears once,
    // and the declared sizes stay within the extraction cap.
    static bool checkArchive(const std::string& path, bool* fixScript);

    // Runs the fix script an archive just unpacked, from "datas" itself.
    static void runFixScript();

    // Removes a download and its partial file.
    static void discard(const std::string& path);

    // The key packages are checked against. Tests install their own; an
    // empty key restores the built-in one. It is never read from a file.
    static void setTrustedKeyForTesting(const std::string& rawPublicKey);

private:
    static bool signatureMatches(const unsigned char* data, std::size_t length,
                                 const unsigned char* signature);
};

}  // namespace ferv
