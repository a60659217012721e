// The check and the install of downloaded packages: the signature trailer
// and the announced size, hostile archives written with minizip, and the
// file extension a pack's URL gives it.
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include "quorvel/util/InstallJournal.h"
#include "quorvel/util/Zipper.h"
#include "screens/account/UpdatePackage.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/PackSigner.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"

namespace {

using ferv::UpdatePackage;
namespace fs = std::filesystem;

// An archive entry written with the fields minizip's simple writer leaves
// out: a Unix mode (for links) or a stored body with a CRC of our choice.
struct RawEntry {
    std::string name;
    std::string body;
    // The entry gets a symbolic link's mode, and its body then serves as the link's target.
    bool link = false;
    // The body is stored uncompressed and the entry is closed with a checksum that does not belong
    // to it.
    bool wrongCrc = false;
};

// Returns the archive's bytes and leaves the file at path, so the caller has to remove it.
std::string zipWithRawEntries(const std::string& path, const std::vector<RawEntry>& entries) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    for (const RawEntry& e : entries) {
        zip_fileinfo info = {};
        // In an archive made on Unix the upper 16 bits of the external attributes hold the file
        // mode; octal 0120777 is a symbolic link with all permissions.
        if (e.link) info.external_fa = 0120777ul << 16;
        // Raw mode makes minizip write the bytes as given and take the size and checksum from the
        // closing call, instead of working them out itself.
        const int raw = e.wrongCrc ? 1 : 0;
        // The value (3 << 8) | 20 names Unix as the system the entry was made on; without it a
        // reader need not take the attributes for a Unix mode.
        zipOpenNewFileInZip4_64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                e.wrongCrc ? 0 : Z_DEFLATED, Z_DEFAULT_COMPRESSION, raw, -MAX_WBITS,
                                DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, (3 << 8) | 20, 0, 0);
        zipWriteInFileInZip(zf, e.body.data(), static_cast<unsigned>(e.body.size()));
        if (e.wrongCrc)
            zipCloseFileInZipRaw(zf, e.body.size(), 0x12345678ul);
        else
            zipCloseFileInZip(zf);
    }
    // Closing writes the central directory, so the bytes can be read back as a complete archive
    // only after this.
    zipClose(zf, nullptr);
    return testsupport::readText(path);
}

// Gives each test its own signing key, makes that key the trusted one, and offers helpers that
// build, download and compare. Refusals are mostly checked by taking tree() before the download
// and again after the install: equal sets mean that nothing was written and that both the archive
// and its partial file are gone.
class UpdatePackageTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UpdatePackage::setTrustedKeyForTesting(signer.publicKey());
        datas = UpdatePackage::datasFolder();
        // Two levels above datas, so tree() also sees files that land beside it. An entry named
        // ../x, for instance, would end up there and not in datas.
        root = fs::path(datas).parent_path().parent_path().string();
    }
    // The trusted key and the size limit are static and outlive the fixture, so they are set again
    // here before the engine is torn down.
    void TearDown() override {
        UpdatePackage::setTrustedKeyForTesting("");
        QuorvelLib::Zipper::setSizeLimit(savedLimit);
        EngineFixture::TearDown();
    }

    std::string zipOf(const testsupport::ZipEntries& entries) {
        const std::string path = scratch / "made.zip";
        testsupport::makeZip(path, entries);
        std::string bytes = testsupport::readText(path);
        // The bytes are in memory by now; removing the file frees the fixed name for the next
        // call.
        fs::remove(path);
        return bytes;
    }
    // Writes the package as a finished download in "datas", with a partial
    // file beside it; answers its path.
    std::string download(const std::string& bytes, const std::string& name = "7.zip") {
        // With the default name a later download overwrites the earlier one, which lets the loops
        // reuse the path.
        const std::string path = datas + "/" + name;
        testsupport::writeText(path, bytes);
        testsupport::writeText(path + ".tmp", "partial");
        return path;
    }
    // Every file below the writable folder with its content.
    std::set<std::string> tree() const {
        // A sorted set makes two snapshots comparable whatever order the directory is walked in.
        std::set<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string name = entry.path().string();
            // A file is recorded as name=content, so a changed content shows as well as a new
            // name. A folder is recorded by name alone, so an empty folder left behind is noticed
            // too.
            out.insert(entry.is_regular_file() ? name + "=" + testsupport::readText(name) : name);
        }
        return out;
    }

    // What the tests' packages are offered as: update pack 7 of this release.
    static ferv::PackIdentity pack7() {
        ferv::PackIdentity id;
        id.kind = ferv::PackIdentity::kUpdatePack;
        id.number = 7;
        id.release = testsupport::PackSigner::kRelease;
        // Nothing taken so far: 7 is above -1, so the number check passes and a refusal must have
        // another cause.
        id.takenUpTo = -1;
        return id;
    }

    testsupport::PackSigner signer;
    testsupport::TempDir scratch;
    std::string datas;
    std::string root;
    // Read when the fixture is built, before a test can change the limit.
    uint64_t savedLimit = QuorvelLib::Zipper::getSizeLimit();
};

TEST_F(UpdatePackageTest, SignedPackageUnpacksIntoDatasAndTellsWhetherItCarriedTheScript) {
    for (bool withScript : {true, false}) {
        SCOPED_TRACE(withScript);
        testsupport::ZipEntries entries = {{"res/data.txt", "new data"}};
        if (withScript) entries.push_back({"res/fix.script", "x = 1"});
        const std::string package = signer.signPack(zipOf(entries), 7);
        const std::string path = download(package);
        // Starts as the opposite of the expected answer, so the check below passes only if
        // installArchive sets it.
        bool script = !withScript;
        ASSERT_TRUE(UpdatePackage::installArchive(path, static_cast<int32_t>(package.size()),
                                                  pack7(), &script));
        EXPECT_EQ(script, withScript);
        EXPECT_EQ(testsupport::readText(datas + "/res/data.txt"), "new data");
        EXPECT_FALSE(testsupport::exists(path)) << "the archive goes once unpacked";
        // Without this the second round would find the first round's data.txt and pass its content
        // check even if nothing had been unpacked.
        fs::remove_all(datas + "/res");
    }
}

TEST_F(UpdatePackageTest, PackageThatFailsItsCheckIsDeletedWithItsPartialFileAndNothingIsUnpacked) {
    const std::string body = zipOf({{"res/data.txt", "forged"}});
    // The signature trailer comes after the archive, so good has the body in front and offset
    // body.size() is the trailer's first byte.
    const std::string good = signer.signPack(body, 7);
    testsupport::PackSigner stranger;
    std::string flipped = good;
    // Flipping one bit keeps the length, so the size check passes and the signature has to catch
    // the change.
    flipped[10] = static_cast<char>(flipped[10] ^ 0x01);
    std::string badMagic = good;
    // Damages the first byte of the trailer and leaves the archive in front of it as it was.
    badMagic[body.size()] = 'X';
    const std::string html = "<html><body>502 Bad Gateway</body></html>";
    struct Case {
        const char* name;
        std::string bytes;
        // The announced size, which may differ from the real one. Zero and negative values are
        // refused too and do not switch the length check off; even an empty file announced as 0
        // fails.
        long long size;
    } cases[] = {
        {"longer than announced", good, static_cast<long long>(good.size()) - 1},
        {"shorter than announced", good, static_cast<long long>(good.size()) + 1},
        {"signed by another key", stranger.signPack(body, 7), static_cast<long long>(good.size())},
        {"changed after signing", flipped, static_cast<long long>(good.size())},
        {"damaged trailer", badMagic, static_cast<long long>(good.size())},
        {"no trailer at all", body, static_cast<long long>(body.size())},
        {"an html page", html, static_cast<long long>(html.size())},
        {"nothing", "", 0},
        {"size zero announced", good, 0},
        {"negative size announced", good, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = download(c.bytes);
        // Starts as true so that a refusal has to clear it.
        bool script = true;
        EXPECT_FALSE(
            UpdatePackage::installArchive(path, static_cast<int32_t>(c.size), pack7(), &script));
        EXPECT_FALSE(script);
        EXPECT_FALSE(testsupport::exists(path));
        // download puts the partial file beside the archive, and a failed check must remove both.
        EXPECT_FALSE(testsupport::exists(path + ".tmp"));
        EXPECT_FALSE(testsupport::exists(datas + "/res/data.txt"));
    }
}

// The packages here are properly signed, so the refusal must come from looking at the archive
// itself. Most cases put the harmless res/ok.txt before the bad entry, so an install that unpacked
// entry by entry would leave a trace in the tree.
TEST_F(UpdatePackageTest, HostileArchiveInstallsNothingAnywhere) {
    const std::string made = scratch / "raw.zip";
    // A zip archive keeps its central directory at the end, so the first half of this one has
    // none.
    const std::string good = zipOf({{"res/data.txt", "x"}, {"res/more.txt", "y"}});
    struct Case {
        const char* name;
        // Built when its round runs, because the raw cases share the file made, which is removed
        // after each round.
        std::function<std::string()> archive;
        // The unpacked size allowed for this case; 0 leaves the current limit in place.
        uint64_t limit;
    } cases[] = {
        {"climbing name",
         [&] {
             return zipOf({{"res/ok.txt", "a"}, {"../x", "b"}});
         },
         0},
        {"deep climbing name",
         [&] {
             // From datas this leads to save/config next to it: res and the first .. cancel out,
             // and the second .. climbs out of the folder.
             return zipOf({{"res/ok.txt", "a"}, {"res/../../save/config", "b"}});
         },
         0},
        {"absolute name",
         [&] {
             return zipOf({{"res/ok.txt", "a"}, {"/abs", "b"}});
         },
         0},
        {"drive letter",
         [&] {
             return zipOf({{"res/ok.txt", "a"}, {"C:\\x", "b"}});
         },
         0},
        {"back slashes climbing",
         [&] {
             // Read with back slashes as separators this is a/../../b, one level above datas,
             // although it contains no forward slash.
             return zipOf({{"res/ok.txt", "a"}, {"a\\..\\..\\b", "b"}});
         },
         0},
        {"link",
         [&] {
             return zipWithRawEntries(made, {{"res/ok.txt", "a"}, {"res/l", "/etc/passwd", true}});
         },
         0},
        {"duplicate name",
         [&] {
             return zipOf({{"res/ok.txt", "a"}, {"res/ok.txt", "b"}});
         },
         0},
        {"bomb over the cap",
         [&] {
             // 200000 zero bytes deflate to a small archive, so the package's own size gives no
             // hint; unpacked they are far above the cap of 1000.
             return zipOf({{"res/ok.txt", std::string(200000, '\0')}});
         },
         1000},
        {"wrong checksum",
         [&] {
             // The two flags are link and wrongCrc, so this is a plain file whose checksum does
             // not fit its body.
             return zipWithRawEntries(made, {{"res/ok.txt", "abcd", false, true}});
         },
         0},
        {"truncated archive", [&] { return good.substr(0, good.size() / 2); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.limit != 0) QuorvelLib::Zipper::setSizeLimit(c.limit);
        const std::string package = signer.signPack(c.archive(), 7);
        // Its bytes are already in the package. For cases that did not use the file the removal
        // does nothing.
        fs::remove(made);
        // Taken before the download, so equality at the end also demands that the archive and its
        // partial file are gone.
        const std::set<std::string> before = tree();
        const std::string path = download(package);
        EXPECT_FALSE(UpdatePackage::installArchive(path, static_cast<int32_t>(package.size()),
                                                   pack7(), nullptr));
        EXPECT_EQ(tree(), before) << "nothing written, the download removed";
        // Puts the limit back, so that the cap of one case does not refuse the next one for the
        // wrong reason.
        QuorvelLib::Zipper::setSizeLimit(savedLimit);
    }
}

TEST_F(UpdatePackageTest, GenuinePackageOfferedAsAnotherOrAnOlderOneIsRefusedWithNothingChanged) {
    const std::string body = zipOf({{"res/data.txt", "pack one"}});
    // Differs from the content in the packages, so an install that should not happen would change
    // the tree.
    testsupport::writeText(datas + "/res/data.txt", "release two");
    // Builds the identity a package is offered under, which can differ from what it was signed as.
    // The third argument is the highest number already taken.
    const auto offered = [](uint8_t kind, int32_t number, int32_t taken) {
        ferv::PackIdentity id;
        id.kind = kind;
        id.number = number;
        id.release = testsupport::PackSigner::kRelease;
        id.takenUpTo = taken;
        return id;
    };
    using ferv::PackIdentity;
    struct Case {
        const char* name;
        std::string package;
        PackIdentity offered;
        // Part of the expected log line. It ties each refusal to its own rule, since a false
        // result alone could come from another check. Pack 1 offered as 3 with 2 taken passes the
        // number check, as 3 is above 2, and fails on the signed number; pack 2 offered as 2 fails
        // because 2 is not above 2.
        const char* reason;
    } cases[] = {
        {"pack 1 offered as pack 3", signer.signPack(body, 1),
         offered(PackIdentity::kUpdatePack, 3, 2), "signed as update pack 1"},
        {"pack 1 offered as the last pack number", signer.signPack(body, 1),
         offered(PackIdentity::kUpdatePack, 2147483647, 2), "signed as update pack 1"},
        {"pack of another release", signer.signPack(body, 3, "0.9.0"),
         offered(PackIdentity::kUpdatePack, 3, 2), "of release 0.9.0"},
        {"hot-fix offered as a pack", signer.signHotFix(body, 3),
         offered(PackIdentity::kUpdatePack, 3, 2), "signed as hot-fix"},
        {"pack offered as a hot-fix", signer.signPack(body, 600),
         offered(PackIdentity::kHotFix, 600, 500), "signed as update pack 600"},
        {"pack number already installed", signer.signPack(body, 2),
         offered(PackIdentity::kUpdatePack, 2, 2), "not above the pack already installed"},
        {"pack number below the installed", signer.signPack(body, 1),
         offered(PackIdentity::kUpdatePack, 1, 2), "not above the pack already installed"},
        {"hot-fix replayed", signer.signHotFix(body, 500), offered(PackIdentity::kHotFix, 500, 500),
         "not after the hot-fix already taken"},
        {"older hot-fix", signer.signHotFix(body, 100), offered(PackIdentity::kHotFix, 100, 500),
         "not after the hot-fix already taken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::set<std::string> before = tree();
        const std::string path = download(c.package);
        testsupport::LogCapture log;
        bool script = true;
        EXPECT_FALSE(UpdatePackage::installArchive(path, static_cast<int32_t>(c.package.size()),
                                                   c.offered, &script));
        EXPECT_FALSE(script);
        // Counted by a capture made anew in each round, so one line means this install logged its
        // reason once.
        EXPECT_EQ(log.count(c.reason), 1u);
        EXPECT_EQ(tree(), before) << "nothing changed, the download removed";
    }
    // Genuine and offered as what it is signed as, it is taken.
    const std::string three = signer.signPack(body, 3);
    // The counterpart to the refusals: signed as 3, offered as 3, and above the 2 already taken.
    const std::string path = download(three);
    EXPECT_TRUE(UpdatePackage::installArchive(path, static_cast<int32_t>(three.size()),
                                              offered(PackIdentity::kUpdatePack, 3, 2), nullptr));
    EXPECT_EQ(testsupport::readText(datas + "/res/data.txt"), "pack one");
}

TEST_F(UpdatePackageTest, ArchiveThatClashesWithDatasFailsWholeAndItsRetryFailsAtOnce) {
    testsupport::writeText(datas + "/res/a.txt", "old a");
    // Writing a file below data.txt makes data.txt a folder, which the archive's file of that name
    // cannot replace.
    testsupport::writeText(datas + "/res/data.txt/inside", "a folder where a file goes");
    int moved = 0;
    // Counts the files the install moves into place. The hook is static and refers to the local
    // counter, so it has to be cleared before the test returns.
    QuorvelLib::InstallJournal::setStepHookForTesting(
        [&](QuorvelLib::InstallJournal::Step at, int) {
            if (at == QuorvelLib::InstallJournal::Step::FileMoved) ++moved;
        });
    const std::string package =
        signer.signPack(zipOf({{"res/a.txt", "new a"}, {"res/data.txt", "file"}}), 7);
    // The same package is downloaded twice, as the first failure deletes it; the second attempt
    // must fail with the same message and leave the same tree.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const std::set<std::string> before = tree();
        const std::string path = download(package);
        testsupport::LogCapture log;
        EXPECT_FALSE(UpdatePackage::installArchive(path, static_cast<int32_t>(package.size()),
                                                   pack7(), nullptr));
        EXPECT_EQ(log.count("res/data.txt is a folder in the way"), 1u);
        // res/a.txt comes first in the archive and could be replaced, so a count of zero shows
        // that the clash is found before the first move.
        EXPECT_EQ(moved, 0) << "no file replaced";
        EXPECT_EQ(tree(), before);
    }
    QuorvelLib::InstallJournal::setStepHookForTesting(nullptr);
}

TEST_F(UpdatePackageTest, EntryThatCannotBeWrittenFailsTheInstall) {
    // Entries of one archive that cannot both be files: the second one used
    // to be dropped and the pack counted as installed.
    const testsupport::ZipEntries cases[] = {
        {{"res/x", "a file"}, {"res/x/a.txt", "under it"}},
        {{"res/x/a.txt", "under it"}, {"res/x", "a file"}},
    };
    testsupport::writeText(datas + "/res/a.txt", "old a");
    // Both orders are tried: the file first and then an entry below it, and the other way round.
    for (const testsupport::ZipEntries& entries : cases) {
        SCOPED_TRACE(entries.front().first);
        const std::string package = signer.signPack(zipOf(entries), 7);
        const std::set<std::string> before = tree();
        const std::string path = download(package);
        EXPECT_FALSE(UpdatePackage::installArchive(path, static_cast<int32_t>(package.size()),
                                                   pack7(), nullptr));
        // The old res/a.txt must survive and no half of the archive may remain, whichever entry
        // came first.
        EXPECT_EQ(tree(), before);
    }
}

TEST_F(UpdatePackageTest, FileSwappedAfterItsCheckIsNeverUnpacked) {
    // Only this version is signed. The swapped one differs in content and also carries a script,
    // so both the file and the flag tell which was unpacked.
    const std::string checked = signer.signPack(zipOf({{"res/data.txt", "checked"}}), 7);
    const std::string swapped = zipOf({{"res/data.txt", "swapped"}, {"res/fix.script", "x()"}});
    const std::string path = download(checked);
    // Runs with the archive's path once the check is done and before unpacking, the moment at
    // which a swap would matter.
    UpdatePackage::setCheckedHookForTesting([&](const std::string& at) {
        // A new file takes the name; the checked one is still open.
        testsupport::writeText(at + ".new", swapped);
        // Renaming gives the path a new file and leaves the open one untouched. Writing to the
        // path directly would change the very file that is being installed.
        fs::rename(at + ".new", at);
    });
    bool script = true;
    EXPECT_TRUE(UpdatePackage::installArchive(path, static_cast<int32_t>(checked.size()), pack7(),
                                              &script));
    // The hook refers to a local string, so it must not outlive this test.
    UpdatePackage::setCheckedHookForTesting(nullptr);
    EXPECT_FALSE(script);
    EXPECT_EQ(testsupport::readText(datas + "/res/data.txt"), "checked");
    EXPECT_FALSE(testsupport::exists(datas + "/res/fix.script"));
}

// The first file is refused by its length alone: two terabytes against 4096 announced. The second
// matches its announced size exactly, so it passes the length check and is refused for its missing
// signature.
TEST_F(UpdatePackageTest, HugeFileIsRefusedWithoutBeingReadIntoMemory) {
    // Sparse files: no disk, and reading one whole would need gigabytes.
    const struct {
        const char* name;
        long long size;
        int32_t announced;
        const char* reason;
    } cases[] = {
        {"two terabytes", 2ll << 40, 4096, "length differs"},
        {"the largest announced size", 2147483647ll, 2147483647, "carries no signature"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = download("");
        // Extends the empty download with a hole, which reads as zeros and takes up next to no
        // disk space.
        fs::resize_file(path, static_cast<uintmax_t>(c.size));
        // Each file goes through both verifyFile and installArchive, which must give the same
        // reason and delete it.
        for (bool installer : {false, true}) {
            // The first pass has deleted the file, so it is made again for the second.
            if (!testsupport::exists(path)) {
                download("");
                fs::resize_file(path, static_cast<uintmax_t>(c.size));
            }
            testsupport::LogCapture log;
            if (installer)
                EXPECT_FALSE(UpdatePackage::verifyFile(path, c.announced, pack7()));
            else
                EXPECT_FALSE(UpdatePackage::installArchive(path, c.announced, pack7(), nullptr));
            EXPECT_EQ(log.count(c.reason), 1u);
            EXPECT_FALSE(testsupport::exists(path));
        }
    }
}

TEST_F(UpdatePackageTest, StartUpUndoesAnInstallAKillCutShort) {
    testsupport::writeText(datas + "/res/a.txt", "old a");
    // Taken before the download, so the archive and its partial file are not part of the state to
    // return to.
    const std::set<std::string> before = tree();
    const std::string package =
        signer.signPack(zipOf({{"res/a.txt", "new a"}, {"res/b.txt", "new b"}}), 7);
    const std::string path = download(package);
    // A child process is needed because SIGKILL ends it without destructors or clean-up, leaving
    // the files on disk just as a real kill does. The parent then plays the next start of the
    // game.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set after the fork, so the hook exists in the child alone and the parent keeps its own
        // copy of the state.
        QuorvelLib::InstallJournal::setStepHookForTesting(
            [](QuorvelLib::InstallJournal::Step at, int index) {
                // Kills at the move with index 1, in the middle of the install, so there is
                // something to undo.
                if (at == QuorvelLib::InstallJournal::Step::FileMoved && index == 1)
                    ::kill(::getpid(), SIGKILL);
            });
        // Does not return if the hook fires. If it does return, the child leaves with a normal
        // exit, which the parent's signal check reports.
        UpdatePackage::installArchive(path, static_cast<int32_t>(package.size()), pack7(), nullptr);
        ::_exit(0);
    }
    int status = 0;
    // The child must be gone before the parent works on the same files.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Makes sure the install really was cut short; after a normal exit the comparison below would
    // prove nothing about the undo.
    ASSERT_TRUE(WIFSIGNALED(status));
    UpdatePackage::settleAtStartUp();
    // Removed by hand so that the comparison is about the installed files; a missing file is no
    // error for fs::remove.
    fs::remove(path);
    fs::remove(path + ".tmp");
    // The old content of res/a.txt must be back, and res/b.txt, which did not exist before, must
    // be gone.
    EXPECT_EQ(tree(), before);
}

TEST_F(UpdatePackageTest, ExtensionComesFromTheLastPathSegmentAndOnlyPackKindsAreTaken) {
    const struct {
        const char* url;
        // Empty when the URL names no pack kind. Upper case is folded, so P.ZIP gives zip, while
        // exe is refused.
        const char* ext;
    } cases[] = {
        {"http://h/p.zip", "zip"},
        {"http://h/p.zip?x=/../../save/config", "zip"},
        {"http://h/dir/P.ZIP#frag.exe", "zip"},
        {"http://h/game.APK", "apk"},
        {"http://h/game.Ipa?v=2", "ipa"},
        {"http://h/p", ""},
        {"http://h/a.b/c", ""},
        {"http://h.zip", ""},
        {"http://h/p.exe", ""},
        {"http://h/p.zip/", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UpdatePackage::packExtension(c.url), c.ext) << c.url;
}

}  // namespace
