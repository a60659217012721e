/*
 * Builds small archives, extracts them into a temporary folder and inspects what lands on disk.
 * unZip does the whole job: entries go through a staging folder and reach the target only if the
 * extraction succeeds, after which the archive file is deleted; on failure it is kept and the
 * target stays as it was. Entries with refused names are skipped and do not count as a failure.
 * Zipper offers the same work in steps, which must run as open, extract, close.
 */
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "quorvel/util/Archive.h"
#include "quorvel/util/Zipper.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"

using namespace QuorvelLib;
using testsupport::TempDir;

namespace {

// Counts one level only, without the two dot entries. A folder that cannot be opened gives 0, just
// like an empty one.
int countEntries(const std::string& folder) {
    int n = 0;
    if (DIR* d = opendir(folder.c_str())) {
        while (struct dirent* e = readdir(d))
            n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
        closedir(d);
    }
    return n;
}

// The content depends on n alone, so a test can build the expected bytes again instead of keeping
// them. It starts with a zero byte, which would cut short any handling as C text.
std::string binary(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131) ^ (i >> 3));
    return s;
}

}  // namespace

TEST(Zipper, NormalPackExtractsByteForByte) {
    TempDir dir;
    // The first entry is a folder, marked by its trailing slash. res/img has no entry of its own
    // and must be made for its file, and 70000 bytes do not fit one 64 KiB buffer.
    const testsupport::ZipEntries entries = {
        {"res/", ""},
        {"res/fix.script", "print('fixed')"},
        {"res/img/a.png", binary(70000)},
        {"datas\\sub.txt", "back slash"},
        {"empty.txt", ""},
    };
    ASSERT_TRUE(testsupport::makeZip(dir / "pack.zip", entries));
    ASSERT_TRUE(unZip((dir / "pack.zip").c_str(), (dir / "out").c_str()));
    EXPECT_EQ(testsupport::readText(dir / "out/res/fix.script"), "print('fixed')");
    EXPECT_EQ(testsupport::readText(dir / "out/res/img/a.png"), binary(70000));
    EXPECT_EQ(testsupport::readText(dir / "out/datas/sub.txt"), "back slash");
    EXPECT_TRUE(testsupport::exists(dir / "out/empty.txt"));
    EXPECT_FALSE(testsupport::exists(dir / "pack.zip"));  // deleted after success
    EXPECT_EQ(countEntries(dir.path()), 1);               // no staging folder left
}

TEST(Zipper, LaterPacksReplaceFiles) {
    TempDir dir;
    ASSERT_TRUE(testsupport::makeZip(dir / "1.zip", {{"a.txt", "old"}, {"b.txt", "keep"}}));
    ASSERT_TRUE(testsupport::makeZip(dir / "2.zip", {{"a.txt", "new"}}));
    ASSERT_TRUE(unZip((dir / "1.zip").c_str(), (dir / "out").c_str()));
    // The second pack is laid over the first: a.txt is replaced and b.txt, which it does not
    // contain, stays.
    ASSERT_TRUE(unZip((dir / "2.zip").c_str(), (dir / "out").c_str()));
    EXPECT_EQ(testsupport::readText(dir / "out/a.txt"), "new");
    EXPECT_EQ(testsupport::readText(dir / "out/b.txt"), "keep");

    // Without the overwrite flag an existing file is left alone.
    ASSERT_TRUE(testsupport::makeZip(dir / "3.zip", {{"a.txt", "third"}, {"c.txt", "C"}}));
    Zipper z;
    ASSERT_TRUE(z.UnzipOpenFile(dir / "3.zip"));
    // Skipping a.txt is not a failure: the call returns true and c.txt still arrives.
    EXPECT_TRUE(z.UnzipFileTo(dir / "out", false));
    EXPECT_TRUE(z.UnzipCloseFile());
    EXPECT_EQ(testsupport::readText(dir / "out/a.txt"), "new");
    EXPECT_EQ(testsupport::readText(dir / "out/c.txt"), "C");
}

TEST(Zipper, HostileEntriesWriteNothingOutside) {
    TempDir dir;
    // This path lies outside the temporary folder, so the process id keeps runs at the same time
    // from meeting in one name.
    const std::string absName = "/tmp/kv-zip-abs-" + std::to_string(getpid());
    const testsupport::ZipEntries entries = {
        {"../x", "escape"},  {absName, "absolute"},     {"a/../../b", "escape"},
        {"..\\y", "escape"}, {"C:\\evil.txt", "drive"}, {"c:/evil2.txt", "drive"},
        {"good.txt", "ok"},
    };
    ASSERT_TRUE(testsupport::makeZip(dir / "bad.zip", entries));
    // The target sits two levels down so that an escaping entry would still land where the test
    // can look: ../x would become out/x, and a/../../b would become out/b.
    ASSERT_TRUE(unZip((dir / "bad.zip").c_str(), (dir / "out/target").c_str()));
    EXPECT_EQ(testsupport::readText(dir / "out/target/good.txt"), "ok");
    // One entry means that the drive names did not turn into files inside the target either.
    EXPECT_EQ(countEntries(dir / "out/target"), 1);
    EXPECT_EQ(countEntries(dir / "out"), 1);
    EXPECT_FALSE(testsupport::exists(dir / "out/x"));
    EXPECT_FALSE(testsupport::exists(dir / "out/b"));
    EXPECT_FALSE(testsupport::exists(dir / "b"));
    EXPECT_FALSE(testsupport::exists(dir / "out/y"));
    EXPECT_FALSE(testsupport::exists(absName));
}

TEST(Zipper, EntryNames) {
    struct Case {
        const char* stored;
        const char* safe;
    };
    // An empty result means the name is refused. Backslashes count as separators, so d\..\e is
    // refused as well, while ..b is an ordinary name because only a whole piece of two dots climbs
    // up.
    const Case cases[] = {
        {"a/b.txt", "a/b.txt"},
        {"a\\b.txt", "a/b.txt"},
        {"../x", ""},
        {"/abs", ""},
        {"a/../../b", ""},
        {"C:x", ""},
        {"", ""},
        {"a/..b/c", "a/..b/c"},
        {"d\\..\\e", ""},
        {"bad\x01name", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Zipper::safeEntryName(c.stored), c.safe) << c.stored;
}

TEST(Zipper, FoldersArriveWholeAndAnEmptyTargetKeepsItsPermissions) {
    TempDir dir;
    ASSERT_EQ(::mkdir((dir / "out").c_str(), 0700), 0);
    // mkdir applies the umask to its mode and chmod does not, so this sets exactly 0750.
    ASSERT_EQ(::chmod((dir / "out").c_str(), 0750), 0);
    ASSERT_TRUE(testsupport::makeZip(dir / "1.zip", {{"a/b.txt", "B"}, {"c.txt", "C"}}));
    ASSERT_TRUE(unZip((dir / "1.zip").c_str(), (dir / "out").c_str()));
    EXPECT_EQ(testsupport::readText(dir / "out/a/b.txt"), "B");
    EXPECT_EQ(testsupport::readText(dir / "out/c.txt"), "C");
    struct stat st;
    ASSERT_EQ(::stat((dir / "out").c_str(), &st), 0);
    // The mask removes the file type bits. What is left must be the mode the folder had before,
    // not that of a newly made one.
    EXPECT_EQ(st.st_mode & 07777, 0750u);

    // Into a target with files: a new folder and files beside the old ones.
    ASSERT_TRUE(testsupport::makeZip(dir / "2.zip", {{"a/d.txt", "D"}, {"e/f/g.txt", "G"}}));
    ASSERT_TRUE(unZip((dir / "2.zip").c_str(), (dir / "out").c_str()));
    EXPECT_EQ(testsupport::readText(dir / "out/a/b.txt"), "B");
    EXPECT_EQ(testsupport::readText(dir / "out/a/d.txt"), "D");
    EXPECT_EQ(testsupport::readText(dir / "out/e/f/g.txt"), "G");
    // The three are a, c.txt and e; the second pack added d.txt to the existing a.
    EXPECT_EQ(countEntries(dir / "out"), 3);
    EXPECT_EQ(countEntries(dir.path()), 1);  // no staging folder left
}

TEST(Zipper, TruncatedArchiveFailsAndIsKept) {
    TempDir dir;
    ASSERT_TRUE(
        testsupport::makeZip(dir / "full.zip", {{"a.txt", binary(5000)}, {"b.txt", binary(5000)}}));
    std::string bytes = testsupport::readText(dir / "full.zip");
    ASSERT_EQ(mkdir((dir / "out").c_str(), 0775), 0);
    testsupport::writeText(dir / "out/a.txt", "previous");
    // A zip ends with a record of at least 22 bytes that leads to its directory, so even the cut
    // of 10 bytes damages it. The other two lose it altogether.
    for (size_t cut : {bytes.size() / 2, bytes.size() - 10, size_t(30)}) {
        testsupport::writeText(dir / "cut.zip", bytes.substr(0, cut));
        EXPECT_FALSE(unZip((dir / "cut.zip").c_str(), (dir / "out").c_str())) << cut;
        EXPECT_TRUE(testsupport::exists(dir / "cut.zip"));
        // The old a.txt must survive although the archive has an entry of that name, so nothing
        // may be written over it before the extraction has succeeded.
        EXPECT_EQ(testsupport::readText(dir / "out/a.txt"), "previous");
        EXPECT_FALSE(testsupport::exists(dir / "out/b.txt"));
    }
    // A damaged entry (its data changed, the directory intact) fails the CRC.
    std::string damaged = bytes;
    // The local header takes 30 bytes and the name a.txt 5 more, which puts offset 60 beyond both.
    // XOR with a value other than 0 changes the byte whatever it was.
    damaged[60] = static_cast<char>(damaged[60] ^ 0x55);
    testsupport::writeText(dir / "crc.zip", damaged);
    EXPECT_FALSE(unZip((dir / "crc.zip").c_str(), (dir / "out").c_str()));
    EXPECT_TRUE(testsupport::exists(dir / "crc.zip"));
    EXPECT_EQ(testsupport::readText(dir / "out/a.txt"), "previous");
    // Not an archive at all.
    testsupport::writeText(dir / "text.zip", "hello");
    EXPECT_FALSE(unZip((dir / "text.zip").c_str(), (dir / "out").c_str()));
    EXPECT_TRUE(testsupport::exists(dir / "text.zip"));
    // The five are full.zip, cut.zip, crc.zip, text.zip and out.
    EXPECT_EQ(countEntries(dir.path()), 5);  // the archives and out, no staging left
}

TEST(Zipper, SizeCap) {
    TempDir dir;
    ASSERT_TRUE(testsupport::makeZip(
        dir / "big.zip", {{"small.txt", "s"}, {"big.bin", std::string(4096 * 3, 'z')}}));
    const uint64_t old = Zipper::getSizeLimit();
    // The big entry unpacks to 4096 * 3 = 12288 bytes, over this limit. small.txt would fit, but
    // must not appear either, since the archive fails as a whole.
    Zipper::setSizeLimit(5000);
    EXPECT_FALSE(unZip((dir / "big.zip").c_str(), (dir / "out").c_str()));
    // The limit is static and would otherwise stay in force for later tests.
    Zipper::setSizeLimit(old);
    EXPECT_FALSE(testsupport::exists(dir / "out/small.txt"));
    EXPECT_TRUE(testsupport::exists(dir / "big.zip"));
    // The same archive passes under the old limit, so the cap alone made it fail before.
    EXPECT_TRUE(unZip((dir / "big.zip").c_str(), (dir / "out").c_str()));
    EXPECT_EQ(testsupport::readText(dir / "out/big.bin").size(), 4096u * 3);
}

TEST(Zipper, AnEntryThatCannotBeWrittenFailsTheExtraction) {
    // A file and a folder of one name: whichever comes second cannot be
    // written, and is not dropped in silence.
    const testsupport::ZipEntries cases[] = {
        {{"a", "file"}, {"a/b.txt", "under it"}},
        {{"a/b.txt", "under it"}, {"a", "file"}},
    };
    // In the first order the file a stands where a folder is needed; in the second the folder a
    // stands where the file should go.
    for (const auto& entries : cases) {
        SCOPED_TRACE(entries.front().first);
        TempDir dir;
        ASSERT_TRUE(testsupport::makeZip(dir / "p.zip", entries));
        EXPECT_FALSE(unZip((dir / "p.zip").c_str(), (dir / "out").c_str()));
        // This also holds if out was never created.
        EXPECT_EQ(countEntries(dir / "out"), 0);
        EXPECT_TRUE(testsupport::exists(dir / "p.zip")) << "a failed archive is kept";
    }
}

TEST(Zipper, AnOpenFileIsReadOnlyUpToTheLengthGiven) {
    TempDir dir;
    ASSERT_TRUE(testsupport::makeZip(dir / "p.zip", {{"a.txt", "A"}, {"b/c.txt", "C"}}));
    const std::string archive = testsupport::readText(dir / "p.zip");
    // Bytes after the archive (a trailer) are out of reach.
    testsupport::writeText(dir / "p.zip", archive + std::string(128, 'T'));
    // One descriptor serves both blocks below, each with a Zipper of its own that is gone before
    // the descriptor is closed.
    const int fd = ::open((dir / "p.zip").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    {
        Zipper z;
        // The length is that of the archive without the trailer, so the search for the end record
        // starts at the right place and not among the T bytes.
        ASSERT_TRUE(z.UnzipOpenDescriptor(fd, archive.size()));
        dir.makeDir("out");
        EXPECT_TRUE(z.UnzipFileInto(dir / "out"));
        EXPECT_TRUE(z.UnzipCloseFile());
        EXPECT_EQ(testsupport::readText(dir / "out/a.txt"), "A");
        EXPECT_EQ(testsupport::readText(dir / "out/b/c.txt"), "C");
    }
    {
        // Cut short, the same file is no archive.
        Zipper z;
        // The file on disk still has its end record, so the refusal shows that the given length
        // counts and not the file size.
        EXPECT_FALSE(z.UnzipOpenDescriptor(fd, archive.size() / 2));
        // After a failed open there is nothing to extract, and the call says so.
        EXPECT_FALSE(z.UnzipFileInto(dir / "out"));
    }
    // Had a Zipper closed the descriptor, this call would fail with EBADF.
    EXPECT_EQ(::close(fd), 0) << "the descriptor stays the caller's";
}

TEST(Zipper, FromBytes) {
    TempDir dir;
    ASSERT_TRUE(testsupport::makeZip(dir / "ann.zip", {{"announcements/1/a.png", "png"}}));
    std::string bytes = testsupport::readText(dir / "ann.zip");
    // This overload takes the archive from memory, with its length, as zip data contains zero
    // bytes.
    ASSERT_TRUE(unZip(bytes.data(), static_cast<int>(bytes.size()), (dir / "cache").c_str()));
    EXPECT_EQ(testsupport::readText(dir / "cache/announcements/1/a.png"), "png");
    EXPECT_EQ(countEntries(dir / "cache"), 1);  // the temporary archive is gone
    // Bytes that are no archive fail and leave what was extracted before as it is.
    EXPECT_FALSE(unZip("garbage", 7, (dir / "cache").c_str()));
    EXPECT_EQ(countEntries(dir / "cache"), 1);
}

TEST(Zipper, OpenAndClose) {
    Zipper z;
    // Closing with nothing open counts as success, so cleanup code need not check first.
    EXPECT_TRUE(z.UnzipCloseFile());
    EXPECT_FALSE(z.UnzipOpenFile("/nonexistent/archive.zip"));
    // The failed open left no archive, so extraction returns false.
    EXPECT_FALSE(z.UnzipFileTo("/tmp", true));
    TempDir dir;
    ASSERT_TRUE(testsupport::makeZip(dir / "p.zip", {{"a", "1"}}));
    // A password given for an archive that was made without one does not stop it from opening.
    EXPECT_TRUE(z.UnzipOpenFile(dir / "p.zip", "secret"));
    EXPECT_TRUE(z.UnzipCloseFile());
}
