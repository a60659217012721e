/*
 * Lays out files in temporary folders and checks how a name is resolved through the ordered search
 * paths and then the root, and how the file behind it is read. The tests share one FileUtils
 * singleton, so the fixture resets it before and after and points it at a fresh root. Resolved
 * answers are kept between calls. Several tests therefore depend on the order of writes, removals
 * and announcements, since these decide whether a kept answer still stands.
 */
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/FileUtils.h"
#include "support/TempDir.h"

using engine::FileUtils;
using testsupport::TempDir;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    // The reset comes first, because it would otherwise undo the root set after it. The root's
    // path ends with a slash, which is why the tests can append relative names to it directly.
    void SetUp() override {
        fu = FileUtils::getInstance();
        fu->reset();
        fu->setDefaultResourceRootPath(root.path());
    }
    void TearDown() override { fu->reset(); }

    TempDir root;
    FileUtils* fu = nullptr;
};

TEST_F(FileUtilsTest, FirstSearchPathHoldingTheFileWins) {
    root.write("cache/datas/a.dat", "cache");
    root.write("lib/datas/a.dat", "lib");
    root.write("lib/datas/b.dat", "lib-b");
    root.write("datas/a.dat", "packaged");
    root.write("datas/c.dat", "packaged-c");
    // One path is given with its closing slash and two without, and both forms resolve alike. The
    // name a.dat exists under three paths and comes from the first, b.dat falls through to the
    // second and c.dat to the third.
    fu->setSearchPaths({"cache/datas", "lib/datas/", "datas"});

    struct Case {
        const char* name;
        std::string expectedPath;
        const char* content;
    } cases[] = {
        {"a.dat", root.path() + "cache/datas/a.dat", "cache"},
        {"b.dat", root.path() + "lib/datas/b.dat", "lib-b"},
        {"c.dat", root.path() + "datas/c.dat", "packaged-c"},
        {"missing.dat", "", ""},
    };
    for (const Case& c : cases) {
        // A missing name resolves to an empty path, reads as an empty string and does not exist,
        // so the three calls agree on every row.
        EXPECT_EQ(fu->fullPathForFilename(c.name), c.expectedPath) << c.name;
        EXPECT_EQ(fu->getStringFromFile(c.name), c.content) << c.name;
        EXPECT_EQ(fu->isFileExist(c.name), !c.expectedPath.empty()) << c.name;
    }
}

TEST_F(FileUtilsTest, SearchPathsEndWithSlashAndAddRespectsFront) {
    fu->setSearchPaths({"one", "two/"});
    // With the flag set the path goes to the front, without it to the end. The slash is added
    // where it is lacking, and "two/" does not get a second one.
    fu->addSearchPath("zero", true);
    fu->addSearchPath("three");
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{"zero/", "one/", "two/", "three/"}));
}

TEST_F(FileUtilsTest, AddingAPathInFrontOverridesThePackagedFile) {
    root.write("datas/x.txt", "old");
    root.write("update/x.txt", "new");
    fu->setSearchPaths({"datas"});
    EXPECT_EQ(fu->getStringFromFile("x.txt"), "old");
    // The name was already resolved to the packaged file by the read above. Adding a path drops
    // that answer, otherwise "old" would be read again.
    fu->addSearchPath("update", true);
    EXPECT_EQ(fu->getStringFromFile("x.txt"), "new");
}

// Answers are kept, so each change that can alter them is announced: a new
// list of paths, a new root, or files said to have changed.
TEST_F(FileUtilsTest, AKeptAnswerGivesWayToEveryAnnouncedChange) {
    TempDir otherRoot;
    otherRoot.write("datas/x.txt", "other root");
    fu->setSearchPaths({"update", "datas"});
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), "");
    // The rows build on each other and must run in this order. The second row's file hides the
    // first row's, the third drops "update" from the list, and the fourth moves the root. The last
    // names its path in full because the root is by then the other folder.
    const struct {
        const char* change;
        std::function<void()> apply;
        std::string found;
    } rows[] = {
        {"a file written, then announced",
         [&] {
             root.write("datas/x.txt", "packaged");
             fu->filesChanged();
         },
         root.path() + "datas/x.txt"},
        {"a file written in front, then announced",
         [&] {
             root.write("update/x.txt", "update");
             fu->filesChanged();
         },
         root.path() + "update/x.txt"},
        {"another list of paths", [&] { fu->setSearchPaths({"datas"}); },
         root.path() + "datas/x.txt"},
        {"another root", [&] { fu->setDefaultResourceRootPath(otherRoot.path()); },
         otherRoot.path() + "datas/x.txt"},
        {"a path added in front", [&] { fu->addSearchPath(root.path() + "update", true); },
         root.path() + "update/x.txt"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.change);
        // Every change must give a new generation, so code that holds on to resolved paths can
        // compare the number to learn that they may be stale.
        const std::uint64_t generation = fu->filesGeneration();
        r.apply();
        EXPECT_NE(fu->filesGeneration(), generation);
        EXPECT_EQ(fu->fullPathForFilename("x.txt"), r.found);
    }
}

// Writers outside the client announce nothing: a name that was missing is
// found once written, and a kept file that went is not given out.
TEST_F(FileUtilsTest, AMissingNameIsLookedForAgainAndAGoneFileIsNotKept) {
    fu->setSearchPaths({"update", "datas"});
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), "");
    root.write("update/x.txt", "update");
    // There was no filesChanged call between the miss and this lookup, so a miss is not kept the
    // way a found path is.
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), root.path() + "update/x.txt");
    root.write("datas/x.txt", "packaged");
    std::filesystem::remove(root.path() + "update/x.txt");
    // The kept path no longer exists, so the search starts again and reaches the second folder.
    // Once that file is removed too, the answer is empty.
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), root.path() + "datas/x.txt");
    std::filesystem::remove(root.path() + "datas/x.txt");
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), "");
    EXPECT_FALSE(fu->isFileExist("x.txt"));
}

// The look that resolves a name also tells what it saw of the file, the
// same as a stat of the path answered; nothing is told of what is no file.
TEST_F(FileUtilsTest, ResolvingANameTellsWhatItsStatSaw) {
    root.write("datas/x.txt", "twelve bytes");
    root.makeDir("datas/folder");
    fu->setSearchPaths({"update", "datas"});
    // This first lookup makes the answer a kept one, so the "a name kept" row tests the info given
    // for a remembered path and not for a new search.
    const std::string kept = fu->fullPathForFilename("x.txt");
    struct Case {
        const char* what;
        std::string name;
        std::string found;
    } cases[] = {
        {"a name kept", "x.txt", kept},
        {"an absolute name", root / "datas/x.txt", root / "datas/x.txt"},
        {"a missing name", "y.txt", ""},
        {"an absolute folder", root / "datas/folder", root / "datas/folder"},
        {"an absolute missing name", root / "none.txt", root / "none.txt"},
        {"an empty name", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::FileInfo info;
        // A size left over from before shows whether the call clears the info: rows that name no
        // file must end up with an invalid one.
        info.size = 99;
        EXPECT_EQ(fu->fullPathForFilename(c.name, info), c.found);
        struct stat st;
        // The expected values come from a separate stat of the same path. The folder row has a
        // path but fails the regular file test, and the missing absolute name fails the stat, so
        // both go to the else branch.
        if (!c.found.empty() && ::stat(c.found.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            // The text "twelve bytes" is 12 characters long, and both rows that name a file point
            // at it.
            EXPECT_EQ(info.size, 12);
            EXPECT_EQ(info.inode, static_cast<std::uint64_t>(st.st_ino));
            EXPECT_EQ(info.device, static_cast<std::uint64_t>(st.st_dev));
            // Seconds are widened to 64 bits before the multiplication, and the nanoseconds are
            // added to make one number.
            EXPECT_EQ(
                info.modifiedNs,
                static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec);
            EXPECT_EQ(info.changedNs, static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 +
                                          st.st_ctim.tv_nsec);
        } else {
            EXPECT_FALSE(info.valid());
        }
    }
    // A file written in front after the name was kept: what is told is of
    // the kept file, the one answered.
    root.write("update/x.txt", "new");
    engine::FileInfo info;
    // Nothing announced the new file and the kept one still exists, so the kept path stands. The
    // sizes tell them apart: "new" has 3 bytes, the kept file 12.
    EXPECT_EQ(fu->fullPathForFilename("x.txt", info), kept);
    EXPECT_EQ(info.size, 12);
}

TEST_F(FileUtilsTest, TheRootIsTriedAfterTheListedPaths) {
    root.write("res/sounds/a.mp3", "snd");
    fu->setSearchPaths({"datas"});
    // The name is not under "datas", so it is found by joining it to the root itself.
    EXPECT_EQ(fu->fullPathForFilename("res/sounds/a.mp3"), root.path() + "res/sounds/a.mp3");
}

TEST_F(FileUtilsTest, AbsoluteSearchPathsAndAbsoluteNamesStay) {
    TempDir other;
    std::string file = other.write("pic.png", "p");
    // An absolute search path is used as given. Were the root put in front of it, the file would
    // not be found.
    fu->setSearchPaths({other.path()});
    EXPECT_EQ(fu->fullPathForFilename("pic.png"), file);
    // An absolute name is answered as it stands, present or not.
    EXPECT_EQ(fu->fullPathForFilename(file), file);
    // A non-empty path is therefore no proof that the file exists. Callers that pass absolute
    // names need isFileExist for that.
    EXPECT_EQ(fu->fullPathForFilename("/no/such/file"), "/no/such/file");
    EXPECT_FALSE(fu->isFileExist("/no/such/file"));
    EXPECT_TRUE(fu->isFileExist(file));
    EXPECT_TRUE(fu->isAbsolutePath(file));
    EXPECT_FALSE(fu->isAbsolutePath("res/a.png"));
    EXPECT_FALSE(fu->isAbsolutePath(""));
}

TEST_F(FileUtilsTest, FoldersAreNotFiles) {
    root.makeDir("datas/sub");
    fu->setSearchPaths({"datas"});
    EXPECT_FALSE(fu->isFileExist("sub"));
    // A folder in a search path does not satisfy a file lookup, though isDirectoryExist resolves
    // the same relative name.
    EXPECT_EQ(fu->fullPathForFilename("sub"), "");
    EXPECT_TRUE(fu->isDirectoryExist("sub"));
    EXPECT_TRUE(fu->isDirectoryExist(root.path() + "datas"));
    EXPECT_FALSE(fu->isDirectoryExist("nothing"));
    // The buffer starts with three bytes so that the check shows a failed read empties it and
    // leaves no old content.
    std::vector<unsigned char> data{1, 2, 3};
    EXPECT_FALSE(fu->getFileData("sub", data));
    EXPECT_TRUE(data.empty());
}

TEST_F(FileUtilsTest, WholeFileReadsKeepBinaryBytes) {
    // The length is given because the text holds a zero byte. Without it the string would end
    // after the 'a'.
    std::string bytes("a\0b\xff", 4);
    root.write("bin.dat", bytes);
    std::vector<unsigned char> data;
    ASSERT_TRUE(fu->getFileData("bin.dat", data));
    EXPECT_EQ(data, (std::vector<unsigned char>{'a', 0, 'b', 0xff}));
    EXPECT_EQ(fu->getStringFromFile("bin.dat"), bytes);
    root.write("empty.dat", "");
    // An empty file is a successful read. The buffer still holds the four bytes of the previous
    // read, so it must be cleared here as well.
    ASSERT_TRUE(fu->getFileData("empty.dat", data));
    EXPECT_TRUE(data.empty());
}

// An absolute name is taken as it stands, so the read checks it itself: a
// folder or a pipe is no file (a pipe would hold the open).
TEST_F(FileUtilsTest, AbsoluteNamesOfFoldersAndPipesAreNotRead) {
    const std::string folder = root.makeDir("folder");
    const std::string pipe = root / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    root.write("plain.dat", "plain");
    std::vector<unsigned char> data;
    for (const std::string& path : {folder, pipe, root / "missing.dat"}) {
        // The buffer is refilled for each path, as the failed read before it left it empty and
        // would hide a missing clear.
        data.assign(3, 1);
        EXPECT_FALSE(fu->getFileData(path, data)) << path;
        EXPECT_TRUE(data.empty()) << path;
    }
    EXPECT_EQ(fu->getStringFromFile(root / "plain.dat"), "plain");
}

// A file that says it is empty while it has bytes (as the kernel's own
// files do) is read to its end, not cut at the size it gave.
TEST_F(FileUtilsTest, AFileLargerThanItsStatedSizeIsReadToItsEnd) {
    const std::string text = fu->getStringFromFile("/proc/self/status");
    // "Name:" is the first line of that file and "VmRSS:" comes further down, so finding both
    // shows that the read went on past the start.
    EXPECT_NE(text.find("Name:"), std::string::npos);
    EXPECT_NE(text.find("VmRSS:"), std::string::npos);
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated) {
    TempDir w;
    // Two folder levels are missing and no closing slash is given: both levels are created and the
    // slash is added.
    fu->setWritablePath(w.path() + "app/files");
    std::string path = fu->getWritablePath();
    EXPECT_EQ(path, w.path() + "app/files/");
    EXPECT_TRUE(fu->isDirectoryExist(path));
    fu->setWritablePath("");
    // An empty setting still yields a usable path. This has to stop the test on failure, since
    // back() on an empty string is undefined.
    ASSERT_FALSE(fu->getWritablePath().empty());
    EXPECT_EQ(fu->getWritablePath().back(), '/');
}

}  // namespace
