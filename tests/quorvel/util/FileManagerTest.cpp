/*
 * Checks path splitting, folder creation, whole-file reads and writes, and record saving against a
 * real file system. The path-splitting tests work on plain strings, while the others use a fixture
 * that points the shared FileUtils singleton at a temporary folder and resets it afterwards. Files
 * are usually written through FileManager and read back through the testsupport helpers, or the
 * other way round, so a mistake in one direction is not hidden by the same mistake in the other.
 * Steps within a test often depend on what earlier steps left on disk, so their order matters.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TextSystem_types.h"
#include "engine/FileUtils.h"
#include "quorvel/util/FileManager.h"
#include "support/TempDir.h"

using namespace QuorvelLib;
using testsupport::TempDir;

namespace {

class FileManagerTest : public ::testing::Test {
protected:
    // FileUtils is a singleton shared by the whole process, so the path set here would leak into
    // later tests without the reset in TearDown. That reset runs before the member dir is
    // destroyed.
    void SetUp() override { engine::FileUtils::getInstance()->setWritablePath(dir.path()); }
    void TearDown() override { engine::FileUtils::getInstance()->reset(); }
    TempDir dir;
};

// Puts one entry in each of three maps, so comparing a decoded record with this one notices the
// loss of any of them.
Texts sampleTexts() {
    Texts t;
    t.m_id2String[7].m_langString = {"seven", "sept"};
    t.m_name2Id["SEVEN"] = 7;
    t.m_lang2Id["EN"] = 0;
    return t;
}

}  // namespace

TEST(FileManagerPaths, Names) {
    struct Case {
        const char* path;
        const char* ext;
        const char* name;
        const char* bare;
    };
    // The extension starts at the last dot of the whole path and includes it: "a/b.tar.gz" gives
    // ".gz" and leaves "b.tar". A backslash separates folders just as a slash does.
    const Case cases[] = {
        {"a/b.tar.gz", ".gz", "b.tar.gz", "b.tar"},
        {"dir/file", "", "file", "file"},
        {"d\\x.png", ".png", "x.png", "x"},
        {"my.dir/file", ".dir/file", "file", "my"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileManager::getFileExt(c.path), c.ext) << c.path;
        EXPECT_EQ(FileManager::getFileName(c.path), c.name) << c.path;
        EXPECT_EQ(FileManager::getFileNameWithoutExt(c.path), c.bare) << c.path;
    }
}

TEST(FileManagerPaths, Parent) {
    struct Case {
        const char* path;
        const char* parent;
    };
    // Trailing separators go before the last part is cut off: "a/b//" becomes "a/b", then "a". A
    // name directly under the root has an empty parent, not "/".
    const Case cases[] = {
        {"a/b/", "a"}, {"a/b//", "a"}, {"a/b/c", "a/b"}, {"/top", ""},
        {"/top/", ""}, {"name", ""},   {"", ""},         {"a\\b", "a"},
    };
    for (const Case& c : cases) EXPECT_EQ(FileManager::getParentPath(c.path), c.parent) << c.path;
    // Unlike getParentPath, which answers "" for a bare name, this falls back to the current
    // folder.
    EXPECT_EQ(FileManager::getFileDir("no-such-bare-name"), "./");
}

TEST_F(FileManagerTest, FolderGettersCreateTheirFolders) {
    const std::string w = engine::FileUtils::getInstance()->getWritablePath();
    struct Case {
        std::string got;
        std::string want;
    };
    // The getters run in this order before the first check. The cache path comes first, so it has
    // to make both Library and Cache itself.
    const Case cases[] = {
        {FileManager::getCachePath(), w + "/Library/Cache/"},
        {FileManager::getDocumentPath(), w + "/Documents/"},
        {FileManager::getLibraryPath(), w + "/Library/"},
        {FileManager::getPathInLibrary("save"), w + "/Library/save/"},
        {FileManager::getPathInCache("datas"), w + "/Library/Cache/datas/"},
        {FileManager::getPathInDocument("x"), w + "/Documents/x/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want);
        EXPECT_EQ(c.got.back(), '/');
        EXPECT_TRUE(testsupport::isDir(c.got)) << c.got;
    }
}

// The folders are kept between calls: they follow a writable folder set
// anew, and one removed meanwhile is made again.
TEST_F(FileManagerTest, KeptFoldersFollowTheWritableFolderAndAreMadeAgain) {
    // Fills the kept path under the first writable folder; without this call there would be no old
    // value to go stale.
    const std::string before = FileManager::getCachePath();
    TempDir other;
    engine::FileUtils::getInstance()->setWritablePath(other.path());
    const std::string w = engine::FileUtils::getInstance()->getWritablePath();
    // A nonzero result means the old path does not start with the new folder, so a stale answer
    // cannot pass the checks below.
    ASSERT_NE(before.compare(0, w.size(), w), 0);
    // Starts with unrelated text to show that the call replaces the string rather than appending
    // to it.
    std::string kept = "a-long-text-left-from-before/a-long-text-left-from-before";
    FileManager::cachePathInto(kept);
    EXPECT_EQ(kept, w + "/Library/Cache/");
    EXPECT_EQ(FileManager::getLibraryPath(), w + "/Library/");
    EXPECT_TRUE(testsupport::isDir(w + "/Library/Cache/"));

    std::string sub;
    FileManager::pathInCacheInto("datas/res/images/profiles", sub);
    EXPECT_EQ(sub, w + "/Library/Cache/datas/res/images/profiles/");
    EXPECT_TRUE(testsupport::isDir(sub));
    // The room of a longer text holds only the shorter one.
    FileManager::pathInCacheInto("emblem", sub);
    EXPECT_EQ(sub, w + "/Library/Cache/emblem/");

    // rmdir removes only empty folders, so the deepest come first and Library last.
    for (const char* gone : {"/Library/Cache/emblem", "/Library/Cache/datas/res/images/profiles",
                             "/Library/Cache/datas/res/images", "/Library/Cache/datas/res",
                             "/Library/Cache/datas", "/Library/Cache", "/Library"})
        ASSERT_EQ(::rmdir((w + gone).c_str()), 0) << gone;
    // The same path was asked for just before its removal. Returning the remembered text alone
    // would satisfy this line but fail the folder check after it.
    EXPECT_EQ(FileManager::getPathInCache("emblem"), w + "/Library/Cache/emblem/");
    EXPECT_TRUE(testsupport::isDir(w + "/Library/Cache/emblem/"));
    // This time Library stays, so finding it in place must not be taken as proof that Cache still
    // exists.
    ASSERT_EQ(::rmdir((w + "/Library/Cache/emblem").c_str()), 0);
    ASSERT_EQ(::rmdir((w + "/Library/Cache").c_str()), 0);
    EXPECT_EQ(FileManager::getLibraryPath(), w + "/Library/");
    EXPECT_EQ(FileManager::getCachePath(), w + "/Library/Cache/");
    EXPECT_TRUE(testsupport::isDir(w + "/Library/Cache/"));
}

TEST_F(FileManagerTest, MakeDirKeepsWorkingDirectoryAndReportsFailure) {
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    EXPECT_TRUE(FileManager::makeDir(dir / "x/y/z"));
    EXPECT_TRUE(testsupport::isDir(dir / "x/y/z"));
    // A folder that is already there counts as success.
    EXPECT_TRUE(FileManager::makeDir(dir / "x/y/z"));
    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after);
    // A file in the way: failure is reported, the process goes on.
    testsupport::writeText(dir / "file", "x");
    EXPECT_FALSE(FileManager::makeDir(dir / "file/sub"));
    EXPECT_FALSE(FileManager::makeDir(""));
}

TEST_F(FileManagerTest, ReadAndWrite) {
    const std::string p = dir / "data.bin";
    // The explicit length keeps the bytes after the embedded zero; built from the literal alone,
    // the string would end at "ab".
    const std::string bytes("ab\0cd", 5);
    ASSERT_TRUE(FileManager::saveFileWithString(p, bytes.data(), bytes.size()));
    EXPECT_EQ(testsupport::readText(p), bytes);
    EXPECT_EQ(FileManager::getFileAsString(p), "ab");  // ends at the zero byte
    int size = -1;
    unsigned char* raw = FileManager::getFileAsBinary(p, &size);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(size, 5);
    // The buffer holds one zero byte beyond the reported size, so it can also be read as C text.
    EXPECT_EQ(raw[5], 0);
    // The caller owns the buffer and must free it with the array form of delete.
    delete[] raw;
    size = -1;
    EXPECT_EQ(FileManager::getFileAsBinary(dir / "missing", &size), nullptr);
    // A failed read sets the size to 0 instead of leaving the earlier -1.
    EXPECT_EQ(size, 0);
    EXPECT_EQ(FileManager::getFileAsString(dir / "missing"), "");
    // An empty file reads as empty text (no byte to point at, no null pointer
    // handed on).
    const std::string empty = dir / "empty.json";
    ASSERT_TRUE(FileManager::saveFileWithString(empty, "", 0));
    EXPECT_EQ(FileManager::getFileAsString(empty), "");
    // Length 0 means the zero-terminated length; the file is private.
    ASSERT_TRUE(FileManager::saveFileWithString(p, "hello", 0));
    EXPECT_EQ(testsupport::readText(p), "hello");
    struct stat st;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(FileManager::saveFileWithString(dir / "nofolder/x", "a", 1));
}

TEST_F(FileManagerTest, OperationsAnswerWhatHappened) {
    const std::string a = dir / "a.txt";
    testsupport::writeText(a, std::string(3000, 'q'));
    EXPECT_TRUE(FileManager::copyFile(a, dir / "b.txt"));
    EXPECT_EQ(testsupport::readText(dir / "b.txt"), std::string(3000, 'q'));
    EXPECT_FALSE(FileManager::copyFile(dir / "missing", dir / "c.txt"));
    EXPECT_FALSE(FileManager::copyFile(a, dir / "nofolder/c.txt"));

    EXPECT_TRUE(FileManager::moveFile(dir / "b.txt", dir / "m.txt"));
    EXPECT_FALSE(testsupport::exists(dir / "b.txt"));
    EXPECT_FALSE(FileManager::moveFile(dir / "b.txt", dir / "n.txt"));

    // Only the last part of the new name is used: "other/r.txt" ends up as r.txt beside the old
    // file, and no folder "other" is needed.
    EXPECT_TRUE(FileManager::renameFile(dir / "m.txt", "other/r.txt"));
    EXPECT_TRUE(testsupport::exists(dir / "r.txt"));
    EXPECT_FALSE(FileManager::renameFile(dir / "m.txt", "s.txt"));

    EXPECT_TRUE(FileManager::deleteFile(dir / "r.txt"));
    EXPECT_FALSE(FileManager::deleteFile(dir / "r.txt"));
    ASSERT_TRUE(FileManager::makeDir(dir / "d/e"));
    EXPECT_FALSE(FileManager::deleteDir(dir / "d"));  // not empty
    EXPECT_TRUE(FileManager::deleteDir(dir / "d/e"));
    EXPECT_TRUE(FileManager::deleteDir(dir / "d"));
    EXPECT_FALSE(FileManager::deleteDir(dir / "d"));
    EXPECT_TRUE(FileManager::isFileExist(a));
    // The folder "d" was deleted above, so this asks about a missing path, not about a folder.
    EXPECT_FALSE(FileManager::isFileExist(dir / "d"));
    EXPECT_FALSE(FileManager::isDirExist(a));
}

TEST_F(FileManagerTest, RecordFiles) {
    Texts t = sampleTexts();
    int length = -1;
    // A missing folder: nothing is written, the folder is not made.
    EXPECT_FALSE(FileManager::serializeToFile(&t, dir / "nosave/config", &length));
    // The length is left untouched when saving fails.
    EXPECT_EQ(length, -1);
    EXPECT_FALSE(testsupport::exists(dir / "nosave"));

    ASSERT_TRUE(FileManager::serializeToFile(&t, dir / "config", &length));
    EXPECT_GT(length, 0);
    EXPECT_EQ(static_cast<int>(testsupport::readText(dir / "config").size()), length);

    Texts back;
    FileManager::deserializeFromFile(&back, dir / "config");
    EXPECT_EQ(back, t);

    // A missing file keeps what the record held.
    Texts kept = sampleTexts();
    FileManager::deserializeFromFile(&kept, dir / "missing");
    EXPECT_EQ(kept, t);

    // A damaged file raises the decoding error.
    std::string bytes = testsupport::readText(dir / "config");
    testsupport::writeText(dir / "broken", bytes.substr(0, bytes.size() / 2));
    Texts damaged;
    EXPECT_ANY_THROW(FileManager::deserializeFromFile(&damaged, dir / "broken"));

    Texts fromBuffer;
    // The broken file was made from a copy of the first half, so bytes still holds the complete
    // record.
    FileManager::deserializeFromBuffer(&fromBuffer, bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(fromBuffer, t);
}

TEST_F(FileManagerTest, SaveReplacesTheOldFileWhole) {
    // Saving over an existing save file leaves no temporary files behind and
    // never truncates the old one in place.
    Texts t = sampleTexts();
    ASSERT_TRUE(FileManager::serializeToFile(&t, dir / "accountsystem"));
    ino_t first;
    struct stat st;
    ASSERT_EQ(stat((dir / "accountsystem").c_str(), &st), 0);
    // Saved now because the second stat call overwrites st.
    first = st.st_ino;
    // The extra entry lets the final read tell the second save from the first.
    t.m_name2Id["MORE"] = 8;
    ASSERT_TRUE(FileManager::serializeToFile(&t, dir / "accountsystem"));
    ASSERT_EQ(stat((dir / "accountsystem").c_str(), &st), 0);
    // Truncating and rewriting the file would keep its inode number; a different one shows that a
    // new file took its place.
    EXPECT_NE(st.st_ino, first);
    Texts back;
    FileManager::deserializeFromFile(&back, dir / "accountsystem");
    EXPECT_EQ(back.m_name2Id.count("MORE"), 1u);
    // Names starting with a dot are not counted, which leaves out "." and ".."; the one expected
    // entry is the save file itself.
    int entries = 0;
    if (DIR* d = opendir(dir.path().c_str())) {
        while (struct dirent* e = readdir(d)) entries += e->d_name[0] != '.';
        closedir(d);
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(FileManagerTest, SearchPathsResolveRelativeNames) {
    ASSERT_TRUE(FileManager::makeDir(dir / "res/texts"));
    testsupport::writeText(dir / "res/texts/a.txt", "A");
    engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
    EXPECT_TRUE(FileManager::isFileExist("res/texts/a.txt"));
    EXPECT_EQ(FileManager::getFullPath("res/texts/a.txt"), dir / "res/texts/a.txt");
    // A name found in no search path comes back unchanged.
    EXPECT_EQ(FileManager::getFullPath("res/none.txt"), "res/none.txt");
    EXPECT_EQ(FileManager::getFileAsString("res/texts/a.txt"), "A");
    // The folder is that of the resolved file, not of the relative name, and has no trailing
    // slash.
    EXPECT_EQ(FileManager::getFileDir("res/texts/a.txt"), dir / "res/texts");
}
