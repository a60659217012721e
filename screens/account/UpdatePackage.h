// Checks and installs the packages the login server points the client to:
// the hot-fix package and the update packs. A package is code and data that
// replace the client's own, so nothing of it is unpacked, installed or run
// before its length, its signature and what it is signed as are confirmed.
//
// A package is the archive (or installer) followed by a 128-byte trailer:
//   statement, 64 bytes:
//     "KVPKSIG2"                     8 bytes
//     kind                           1 byte: 1 update pack, 2 hot-fix
//     zero                           3 bytes
//     number                         4 bytes, big-endian, signed: the pack
//                                    number or the hot-fix's time
//     release                       16 bytes: the client release the package
//                                    applies to, NUL-padded
//     digest                        32 bytes: SHA-256 of every byte before
//                                    the trailer
//   signature, 64 bytes: Ed25519 of the statement.
// The announced size counts the trailer. A package is taken only when the
// statement names exactly what was offered (kind, number, this release) and
// the number is above the one already taken, so a genuine package cannot be
// replayed under another number, over a newer one, or twice.
//
// The install is all or nothing: the archive is unpacked complete into a
// stage beside "datas" and moved in under a journal (quorvel/util/
// InstallJournal.h); settleAtStartUp undoes an install a kill cut short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "getUpdatePacks_types.h"

namespace ferv {

// What a package must be signed as to be taken.
struct PackIdentity {
    enum Kind : uint8_t { kUpdatePack = 1, kHotFix = 2 };
    uint8_t kind = kUpdatePack;
    // The pack number or the hot-fix's time, as offered.
    int32_t number = 0;
    // The client release.
    std::string release;
    // The number already taken: a package at or below it is refused.
    int32_t takenUpTo = -1;

    // What a package is offered as, from the saved settings (main thread).
    static PackIdentity updatePack(const kickvale::transport::getUpdatePacks::structPackInfo& pack);
    static PackIdentity hotFix(const kickvale::transport::getUpdatePacks::structPackInfo& pack);
    // "update pack 7 of release 1.0.6", for the log.
    std::string describe() const;
};

class UpdatePackage {
public:
    static constexpr const char* kTrailerMagic = "KVPKSIG2";
    static constexpr std::size_t kMagicBytes = 8;
    static constexpr std::size_t kReleaseBytes = 16;
    static constexpr std::size_t kDigestBytes = 32;
    static constexpr std::size_t kStatementBytes = 64;
    static constexpr std::size_t kSignatureBytes = 64;
    static constexpr std::size_t kTrailerBytes = kStatementBytes + kSignatureBytes;
    static constexpr std::size_t kPublicKeyBytes = 32;
    static constexpr const char* kFixScript = "res/fix.script";

    // The library folder's "datas", without a closing separator.
    static std::string datasFolder();

    // The file extension a pack is stored under: taken from the last path
    // segment of the URL (query and fragment cut off), lower case, one of
    // "zip", "apk" and "ipa"; "" when the URL names none of them.
    static std::string packExtension(const std::string& url);

    // Why a package offered as that identity is not even fetched, or null:
    // a number at or below the one taken.
    static const char* refusalBeforeDownload(const PackIdentity& offered);

    // Length against packSize (from the file's size), then the trailer, what
    // it is signed as and the digest of the body. On success the file holds
    // the bare package (the trailer cut off). A file that fails is deleted
    // with its partial download, and the reason logged.
    static bool verifyFile(const std::string& path, int32_t packSize, const PackIdentity& offered);

    // Verifies the download, checks every entry of the archive and installs
    // it into the library folder's "datas", all from one open file. Any
    // failure deletes the download; "datas" then stays as it was. fixScript
    // tells whether this archive carried the fix script.
    static bool installArchive(const std::string& path, int32_t packSize,
                               const PackIdentity& offered, bool* fixScript);

    // The same two on the engine's worker queue: a big pack holds a frame far
    // too long on the main thread. `done` runs on the main thread in a later
    // frame; packages queued one after another are checked in that order.
    static void verifyFileAsync(const std::string& path, int32_t packSize,
                                const PackIdentity& offered,
                                std::function<void(bool verified)> done);
    static void installArchiveAsync(const std::string& path, int32_t packSize,
                                    const PackIdentity& offered,
                                    std::function<void(bool installed, bool fixScript)> done);

    // Every entry of the archive has a safe name, is no link, appears once,
    // and the declared sizes stay within the extraction cap.
    static bool checkArchive(const std::string& path, bool* fixScript);

    // Runs the fix script an archive just unpacked, from "datas" itself.
    static void runFixScript();

    // Removes a download and its partial file.
    static void discard(const std::string& path);

    // At start-up, before anything reads "datas": an install a kill cut
    // short is undone, and stages it left are removed.
    static void settleAtStartUp();

    // Called once a package passed its check, before it is unpacked, so a
    // test can swap the file under its name there.
    static void setCheckedHookForTesting(std::function<void(const std::string& path)> hook);

    // The key packages are checked against. Tests install their own; an
    // empty key restores the built-in one. It is never read from a file.
    static void setTrustedKeyForTesting(const std::string& rawPublicKey);

private:
    // Why the open package fails, or ""; *body gets the archive's length.
    static std::string checkOpen(int fd, int32_t packSize, const PackIdentity& offered,
                                 uint64_t* body);
    static bool signatureMatches(const unsigned char* data, std::size_t length,
                                 const unsigned char* signature);
};

}  // namespace ferv
