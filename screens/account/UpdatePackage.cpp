/*
 * Decides whether a downloaded package may be used and puts its content into the data folder. A
 * package is its body followed by a trailer with a signed statement; checkOpen ties announced
 * size, signature, offered identity and content digest together for both verifyFile and
 * installArchive. These two are alternatives for one file: the first cuts the trailer off, the
 * second still needs it. Installing goes through a stage folder and the install journal, which
 * settleAtStartUp tidies after an interruption. The asynchronous forms run the same steps on a
 * worker.
 */
#include "screens/account/UpdatePackage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <set>
#include <vector>

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include "core/state/GlobalData.h"
#include "engine/Log.h"
#include "engine/WorkerQueue.h"
#include "quorvel/base/ClientObserver.h"
#include "quorvel/script/ScriptEngine.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/InstallJournal.h"
#include "quorvel/util/ZipDescriptor.h"
#include "quorvel/util/Zipper.h"

namespace ferv {

namespace {

// The release key's public half; its private half never leaves the build
// host that signs packages.
const unsigned char kBuiltInKey[UpdatePackage::kPublicKeyBytes] = {
    0xf3, 0x60, 0xab, 0x14, 0x4d, 0xe8, 0x74, 0x02, 0xfb, 0xe0, 0xe6, 0x15, 0x9f, 0x6c, 0xf7, 0x99,
    0xea, 0xd3, 0xa2, 0x56, 0x53, 0x68, 0x2e, 0x2c, 0xb4, 0x00, 0x3c, 0xfd, 0x7d, 0x47, 0xf2, 0x4a};

// A fix script is a short text; anything longer is no script of ours.
constexpr off_t kMaxFixScriptBytes = 4 * 1024 * 1024;
// Packages are hashed in pieces of this size, so memory use does not grow with the package.
constexpr size_t kDigestChunk = 64 * 1024;

// Empty until a test sets it. signatureMatches uses it only at exactly the length of a public key,
// so any other value brings back the built-in key.
std::string& testKey() {
    static std::string key;
    return key;
}

// Empty unless a test sets it; installArchive calls it between the check and the unpacking.
std::function<void(const std::string&)>& checkedHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::string lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Unix "version made by" and a link in the upper half of the attributes.
bool isLinkEntry(const unz_file_info64& info) {
    // For attributes 0xA1FF0000 the shift gives 0120777 in octal; the mask keeps the file type,
    // 0120000, which is a symbolic link.
    const unsigned long mode = (info.external_fa >> 16) & 0170000u;
    return (info.version >> 8) == 3 && mode == 0120000u;
}

// pread may return less than asked, so the loop goes on from what is done and repeats an
// interrupted call. End of file counts as failure, so a short file never passes as a full read.
// The descriptor's own position is not moved.
bool readAt(int fd, unsigned char* out, size_t length, off_t at) {
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, out + done, length - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The SHA-256 of the first length bytes, read in chunks.
bool digestOf(int fd, uint64_t length, unsigned char* digest) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return false;
    std::vector<unsigned char> chunk(kDigestChunk);
    uint64_t at = 0;
    while (at < length) {
        // The last piece is cut to what remains: 150000 bytes are read as 65536, 65536 and 18928.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(chunk.size(), length - at));
        if (!readAt(fd, chunk.data(), want, static_cast<off_t>(at)) ||
            EVP_DigestUpdate(ctx.get(), chunk.data(), want) != 1)
            return false;
        at += want;
    }
    unsigned int size = 0;
    return EVP_DigestFinal_ex(ctx.get(), digest, &size) == 1 && size == UpdatePackage::kDigestBytes;
}

int32_t bigEndian(const unsigned char* p) {
    // Each byte is widened to unsigned before the shift, since a high first byte would overflow a
    // signed int. The bytes 00 00 01 02 give 258.
    const uint32_t v = (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                       (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
    return static_cast<int32_t>(v);
}

// Walks every entry before anything is unpacked and stops at the first one it refuses. fixScript
// may already be true when a later entry fails, so it counts only together with a true return.
bool checkEntries(unzFile zf, bool* fixScript) {
    std::set<std::string> names;
    unsigned long long declared = 0;
    bool ok = true;
    int rc = unzGoToFirstFile(zf);
    while (ok && rc == UNZ_OK) {
        unz_file_info64 info;
        char raw[4096];
        if (unzGetCurrentFileInfo64(zf, &info, raw, sizeof raw, nullptr, 0, nullptr, 0) != UNZ_OK) {
            ok = false;
            break;
        }
        // A name that fills the buffer has no terminator, so the search for one is bounded by the
        // buffer.
        const std::string stored(raw, strnlen(raw, sizeof raw));
        std::string name = QuorvelLib::Zipper::safeEntryName(stored);
        while (!name.empty() && name.back() == '/') name.pop_back();
        // The limit applies to the sum over the entries, so many small entries are stopped as well
        // as one large one.
        declared += info.uncompressed_size;
        // Trailing slashes are already gone, so "a/" and "a" count as the same name and the second
        // is refused as a duplicate.
        if (name.empty() || isLinkEntry(info) || !names.insert(name).second ||
            declared > QuorvelLib::Zipper::getSizeLimit()) {
            engine::log("update: an archive entry is refused; nothing of the archive is used");
            ok = false;
            break;
        }
        if (fixScript && name == UpdatePackage::kFixScript) *fixScript = true;
        rc = unzGoToNextFile(zf);
    }
    // Only reaching the end of the list is success; any other code means the directory could not
    // be read through.
    return ok && rc == UNZ_END_OF_LIST_OF_FILE;
}

void logRefusal(const std::string& path, const std::string& why) {
    engine::log("update: the package %s is refused: %s",
                QuorvelLib::FileManager::getFileName(path).c_str(), why.c_str());
}

}  // namespace

// Update packs are counted by their id and measured against the pack id in the configuration.
PackIdentity PackIdentity::updatePack(
    const kickvale::transport::getUpdatePacks::structPackInfo& pack) {
    GlobalData* data = GlobalData::sharedGlobalData();
    return PackIdentity{kUpdatePack, pack.PackId, data->getVersion(),
                        data->getConfig().CurrentUpdatePackId};
}

// Hot-fixes are counted by time instead, against the time of the last one taken, so the two kinds
// never share a counter.
PackIdentity PackIdentity::hotFix(const kickvale::transport::getUpdatePacks::structPackInfo& pack) {
    GlobalData* data = GlobalData::sharedGlobalData();
    return PackIdentity{kHotFix, pack.Time, data->getVersion(), data->getConfig().HotFixTime};
}

// Used in refusal messages and as the name given to the journal, for example "update pack 12 of
// release 1.4". The last wording covers a signed kind byte that is neither of the two.
std::string PackIdentity::describe() const {
    std::string text = kind == kUpdatePack ? "update pack "
                       : kind == kHotFix   ? "hot-fix of time "
                                           : "package ";
    return text + std::to_string(number) + " of release " + release;
}

// Callers append "/" and a name, so trailing slashes are cut; the size test keeps a bare "/"
// intact.
std::string UpdatePackage::datasFolder() {
    std::string folder = QuorvelLib::FileManager::getPathInLibrary("datas");
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Returns the lower-case extension if it is one of the three known ones, else an empty string. For
// "/d/pack.ZIP?v=2" the query is cut, the last segment is "pack.ZIP" and the result is "zip";
// "/d.zip/readme" gives nothing, since only the last segment counts.
std::string UpdatePackage::packExtension(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    const std::size_t scheme = path.find("://");
    // The host is no path segment: "http://a.zip" names no file.
    if (scheme != std::string::npos) {
        // The search starts 3 characters on, past "://", so the first slash found is the one that
        // ends the host.
        const std::size_t slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    const std::size_t slash = path.rfind('/');
    const std::string segment = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = segment.rfind('.');
    if (dot == std::string::npos) return std::string();
    const std::string ext = lower(segment.substr(dot + 1));
    return ext == "zip" || ext == "apk" || ext == "ipa" ? ext : std::string();
}

void UpdatePackage::setCheckedHookForTesting(std::function<void(const std::string&)> hook) {
    checkedHook() = std::move(hook);
}

void UpdatePackage::setTrustedKeyForTesting(const std::string& rawPublicKey) {
    testKey() = rawPublicKey;
}

bool UpdatePackage::signatureMatches(const unsigned char* data, std::size_t length,
                                     const unsigned char* signature) {
    const std::string& test = testKey();
    // A key of the wrong length falls back to the built-in one instead of being read past its end.
    const unsigned char* key = test.size() == kPublicKeyBytes
                                   ? reinterpret_cast<const unsigned char*>(test.data())
                                   : kBuiltInKey;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key, kPublicKeyBytes),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!pkey || !ctx) return false;
    // Ed25519 hashes internally, so no digest is named here, and OpenSSL verifies it only in the
    // one-shot form used below.
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
    // Only 1 means a match; 0 is a mismatch and other values are errors, so a plain truth test
    // would be wrong.
    return EVP_DigestVerify(ctx.get(), signature, kSignatureBytes, data, length) == 1;
}

// Removes the package and its temporary download. The results are ignored, so a file that is
// already gone does no harm.
void UpdatePackage::discard(const std::string& path) {
    std::remove(path.c_str());
    std::remove((path + ".tmp").c_str());
}

// Null means no objection. An equal number is refused too: with 7 taken, 7 is turned down and 8
// passes. checkOpen asks again, so the rule also holds for callers that skip this step.
const char* UpdatePackage::refusalBeforeDownload(const PackIdentity& offered) {
    if (offered.number <= offered.takenUpTo)
        return offered.kind == PackIdentity::kHotFix
                   ? "its time is not after the hot-fix already taken"
                   : "its number is not above the pack already installed";
    return nullptr;
}

// Returns an empty string when the package is accepted, else the reason; body is written only on
// acceptance. The cheap tests come first, and the signature is verified before any field of the
// statement is believed. Opening and closing the descriptor is left to the caller.
std::string UpdatePackage::checkOpen(int fd, int32_t packSize, const PackIdentity& offered,
                                     uint64_t* body) {
    if (const char* early = refusalBeforeDownload(offered)) return early;
    // The sign is tested before the cast, which would turn a negative size into a huge one. More
    // than a trailer is required, so the subtraction below leaves at least one byte of body.
    if (packSize <= 0 || static_cast<std::size_t>(packSize) <= kTrailerBytes)
        return "its announced size is not usable";
    struct stat st;
    // fstat asks about the open file itself, not about whatever the path names by now. A failed
    // open arrives here as a negative descriptor.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return "it cannot be read";
    if (st.st_size != static_cast<off_t>(packSize))
        return "its length differs from the announced size";
    const uint64_t length = static_cast<uint64_t>(st.st_size) - kTrailerBytes;
    unsigned char trailer[kTrailerBytes];
    if (!readAt(fd, trailer, sizeof trailer, static_cast<off_t>(length)))
        return "it cannot be read";
    if (std::memcmp(trailer, kTrailerMagic, kMagicBytes) != 0) return "it carries no signature";
    // The signature covers the statement at the start of the trailer, magic included, and follows
    // right after it. The body is covered indirectly, through the digest inside the statement.
    if (!signatureMatches(trailer, kStatementBytes, trailer + kStatementBytes))
        return "its signature does not match";
    // Offsets count from behind the magic: kind at 0, number at 4, release at 8, digest at 24.
    const unsigned char* p = trailer + kMagicBytes;
    const uint8_t kind = p[0];
    const int32_t number = bigEndian(p + 4);
    const char* release = reinterpret_cast<const char*>(p + 8);
    // A release text that fills its field has no terminator, so its length is bounded by the
    // field.
    const std::string signedRelease(release, strnlen(release, kReleaseBytes));
    // A valid signature is not enough: a package signed for another kind, number or release is
    // refused, even when its content is intact.
    if (kind != offered.kind || number != offered.number || signedRelease != offered.release) {
        const PackIdentity signedAs{kind, number, signedRelease, 0};
        return "it is signed as " + signedAs.describe() + ", not as the " + offered.describe() +
               " offered";
    }
    unsigned char digest[kDigestBytes];
    // Hashing reads the whole body, so it comes last, once the quick tests have passed.
    if (!digestOf(fd, length, digest)) return "it cannot be read";
    if (std::memcmp(digest, p + 24, kDigestBytes) != 0)
        return "its content differs from what was signed";
    *body = length;
    return std::string();
}

// Checks a package and leaves only its body in the file. Success changes the length, so a second
// check with the same announced size would refuse the file and delete it. Any failure deletes it
// as well.
bool UpdatePackage::verifyFile(const std::string& path, int32_t packSize,
                               const PackIdentity& offered) {
    // Write access is needed for cutting the trailer off. A path that is itself a symbolic link
    // fails to open and is refused as unreadable.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    uint64_t body = 0;
    std::string why = checkOpen(fd, packSize, offered, &body);
    if (why.empty() && ::ftruncate(fd, static_cast<off_t>(body)) != 0)
        why = "its signature could not be cut off";
    if (fd >= 0) ::close(fd);
    if (why.empty()) return true;
    logRefusal(path, why);
    discard(path);
    return false;
}

// Looks only at the entries, not at a signature, and never deletes the file. The whole file is
// taken as the archive, whereas installArchive passes the length of the body.
bool UpdatePackage::checkArchive(const std::string& path, bool* fixScript) {
    if (fixScript) *fixScript = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    bool ok = false;
    if (unzFile zf = QuorvelLib::openZipDescriptor(fd, static_cast<uint64_t>(st.st_size))) {
        ok = checkEntries(zf, fixScript);
        unzClose(zf);
    }
    ::close(fd);
    return ok;
}

// Checks, stages and installs a package in one run. The package file is deleted at the end whether
// or not this succeeds, and fixScript can become true only on success.
bool UpdatePackage::installArchive(const std::string& path, int32_t packSize,
                                   const PackIdentity& offered, bool* fixScript) {
    if (fixScript) *fixScript = false;
    // One open file is checked and unpacked: a name swapped after the check
    // does not reach the unpacking.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    uint64_t body = 0;
    const std::string refused = checkOpen(fd, packSize, offered, &body);
    if (!refused.empty()) {
        if (fd >= 0) ::close(fd);
        logRefusal(path, refused);
        discard(path);
        return false;
    }
    if (checkedHook()) checkedHook()(path);
    const std::string datas = datasFolder();
    const std::string stage = QuorvelLib::InstallJournal::stagePath(datas);
    bool script = false;
    std::string why = "an archive entry is refused";
    bool ok = false;
    // The body length keeps the trailer out of the archive reader's view, so the file need not be
    // cut. All entries are checked before the first one is written.
    if (unzFile zf = QuorvelLib::openZipDescriptor(fd, body)) {
        ok = checkEntries(zf, &script);
        unzClose(zf);
    }
    if (ok) {
        why = "it cannot be unpacked in full";
        // A stage left by an earlier run must go first, because mkdir fails on a folder that
        // exists. The new one is open to its owner only.
        QuorvelLib::InstallJournal::removeStage(datas);
        QuorvelLib::Zipper zipper;
        ok = QuorvelLib::FileManager::makeDir(datas) && ::mkdir(stage.c_str(), 0700) == 0 &&
             zipper.UnzipOpenDescriptor(fd, body) && zipper.UnzipFileInto(stage);
        // The call stands first in the expression, so the archive is closed even when an earlier
        // step has failed.
        ok = zipper.UnzipCloseFile() && ok;
    }
    ::close(fd);
    // Only a completely unpacked stage reaches the journal; until then the data folder's content
    // has not been replaced.
    if (ok) ok = QuorvelLib::InstallJournal::install(datas, offered.describe(), &why);
    if (!ok) {
        QuorvelLib::InstallJournal::removeStage(datas);
        engine::log("update: the archive %s is not installed (%s); it is deleted",
                    QuorvelLib::FileManager::getFileName(path).c_str(), why.c_str());
        discard(path);
        return false;
    }
    discard(path);
    if (fixScript) *fixScript = script;
    return true;
}

void UpdatePackage::verifyFileAsync(const std::string& path, int32_t packSize,
                                    const PackIdentity& offered,
                                    std::function<void(bool verified)> done) {
    // Shared by the job and the completion, so it outlives this call. It starts as false, and an
    // exception in the check therefore reports a refusal.
    auto verified = std::make_shared<bool>(false);
    engine::WorkerQueue::getInstance()->enqueue(
        [path, packSize, offered, verified] {
            // Nothing may leave the worker: a failure is a refusal.
            try {
                *verified = verifyFile(path, packSize, offered);
            } catch (const std::exception& e) {
                engine::log("update: the check of a package failed (%s)", e.what());
                discard(path);
            } catch (...) {
                engine::log("update: the check of a package failed");
                discard(path);
            }
        },
        [verified, done = std::move(done)] {
            if (done) done(*verified);
        });
}

void UpdatePackage::installArchiveAsync(const std::string& path, int32_t packSize,
                                        const PackIdentity& offered,
                                        std::function<void(bool installed, bool fixScript)> done) {
    struct Outcome {
        bool installed = false;
        bool fixScript = false;
    };
    // Carries both results from the job to the completion; each starts as false.
    auto outcome = std::make_shared<Outcome>();
    engine::WorkerQueue::getInstance()->enqueue(
        [path, packSize, offered, outcome] {
            try {
                outcome->installed = installArchive(path, packSize, offered, &outcome->fixScript);
            } catch (...) {
                // The journal has put datas back; the package goes.
                engine::log("update: the install of a package failed");
                // Both are reset, so a result written before the exception is not reported.
                outcome->installed = false;
                outcome->fixScript = false;
                discard(path);
            }
        },
        [outcome, done = std::move(done)] {
            if (done) done(outcome->installed, outcome->fixScript);
        });
}

// A leftover is only logged; start-up goes on either way.
void UpdatePackage::settleAtStartUp() {
    const std::string datas = datasFolder();
    if (!QuorvelLib::InstallJournal::settle(datas))
        engine::log("update: what an interrupted install left beside the data folder is cleared");
}

// Runs the script from the data folder if there is one; its absence is normal and passes silently.
void UpdatePackage::runFixScript() {
    const std::string path = datasFolder() + "/" + kFixScript;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    // The size is tested before reading, so an oversized file is never loaded into memory.
    if (st.st_size > kMaxFixScriptBytes) {
        engine::log("update: the fix script is too long to be a script; it is not run");
        return;
    }
    std::vector<unsigned char> bytes;
    if (!QuorvelLib::FileManager::readFileBytes(path, bytes)) return;
    // The engine takes a C string, and the raw bytes have no terminator; the string supplies it.
    const std::string source(bytes.begin(), bytes.end());
    QuorvelLib::ScriptEngine::sharedScriptEngine()->excute(source.c_str(), nullptr, nullptr);
    // Reached only after the script was handed to the engine; the early returns above report
    // nothing.
    QuorvelLib::ClientObserver::current()->hotFixScriptRun(kFixScript);
}

}  // namespace ferv
