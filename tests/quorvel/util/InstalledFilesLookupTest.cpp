// What an update pack installs, or what goes, is seen by the next name
// lookup and the next layout read, whatever was looked up or read before:
// real zip packs through the staged install.
#include <fstream>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/FileUtils.h"
#include "engine/LayoutDocument.h"
#include "engine/NodeLoaderLibrary.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/InstallJournal.h"
#include "quorvel/util/Zipper.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"

namespace {

using QuorvelLib::FileManager;
using QuorvelLib::InstallJournal;
using Step = InstallJournal::Step;

// Two layouts of the same length that build different roots.
const std::string kNodeLayout = R"({"root": {"class": "Node" }})";
// The space after "Node" in the other text makes up for the extra letter of "Layer", so a
// comparison of sizes cannot tell the two apart.
const std::string kLayerLayout = R"({"root": {"class": "Layer"}})";

// Joins the shared file lookup, a target that is searched first, and the layout reader, so that a
// stale answer in either kind of lookup shows up after an install or a removal.
class InstalledFilesLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = engine::FileUtils::getInstance();
        files->reset();
        files->setDefaultResourceRootPath(dir.path());
        // Order matters: the install target comes before the packaged folder, so an installed file
        // hides a packaged one of the same name, and removing it uncovers the packaged one again.
        files->setSearchPaths({"cache/datas", "datas"});
        dir.write("datas/a.png", "packaged a");
        dir.makeDir("cache/datas");
        target = dir / "cache/datas";
        library = engine::NodeLoaderLibrary::newDefaultLibrary();
        // The reference taken here is given back in TearDown, which keeps the library alive across
        // every parse in a test.
        library->retain();
    }
    void TearDown() override {
        InstallJournal::setStepHookForTesting(nullptr);
        library->release();
        // The file lookup is one shared instance, so its search paths and remembered answers must
        // not reach the next test.
        files->reset();
    }

    // As the update screen installs a pack: unpacked into the stage, then
    // moved into the target.
    bool installPack(const testsupport::ZipEntries& entries, std::string* why) {
        const std::string zip = dir / "pack.zip";
        if (!testsupport::makeZip(zip, entries)) return false;
        // mkdir fails on a folder that already exists, so a stage left by an earlier call has to
        // go first.
        InstallJournal::removeStage(target);
        const std::string stage = InstallJournal::stagePath(target);
        QuorvelLib::Zipper zipper;
        // The steps stop at the first failure: nothing is unpacked unless the stage was made and
        // the zip opened.
        bool ok = ::mkdir(stage.c_str(), 0700) == 0 && zipper.UnzipOpenFile(zip) &&
                  zipper.UnzipFileInto(stage);
        // The close comes first in the expression so that it runs even when unpacking failed; with
        // the operands swapped, a failure would skip it.
        ok = zipper.UnzipCloseFile() && ok;
        // The reason is filled by the install alone, so a failure in an earlier step returns false
        // without setting it.
        return ok && InstallJournal::install(target, "pack", why);
    }

    // Returns the class of the root, or the error text when the parse fails, so a failed
    // comparison prints the cause. The parser is new on each call; a layout kept between two calls
    // is therefore not held by this object.
    std::string rootClass(const std::string& name) {
        engine::LayoutParser parser(library, "res/");
        std::string error;
        std::shared_ptr<engine::LayoutDocument> doc = parser.parseFile(name, &error);
        return doc ? doc->root.className : error;
    }

    testsupport::TempDir dir;
    engine::FileUtils* files = nullptr;
    engine::NodeLoaderLibrary* library = nullptr;
    std::string target;
};

TEST_F(InstalledFilesLookupTest, InstalledFilesAreFoundAndRemovedOnesAreNot) {
    // These lookups are made before the install on purpose: one miss and one hit on the packaged
    // file. Both answers go out of date with the install, and a remembered one would make the
    // checks below fail.
    EXPECT_EQ(files->fullPathForFilename("new.dat"), "");
    EXPECT_EQ(files->fullPathForFilename("a.png"), dir / "datas/a.png");

    std::string why;
    ASSERT_TRUE(installPack({{"new.dat", "from the pack"}, {"a.png", "pack a"}}, &why)) << why;
    EXPECT_EQ(files->fullPathForFilename("new.dat"), dir / "cache/datas/new.dat");
    EXPECT_EQ(files->getStringFromFile("new.dat"), "from the pack");
    EXPECT_EQ(files->getStringFromFile("a.png"), "pack a") << "the pack's file comes first";

    const struct {
        const char* removed;
        const char* name;
        std::string found;
    } rows[] = {
        {"cache/datas/a.png", "a.png", dir / "datas/a.png"},
        {"cache/datas/new.dat", "new.dat", ""},
    };
    // Removing a.png uncovers the packaged copy, while new.dat has no other copy and is no longer
    // found. The existence check must agree with the path lookup in both rows.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.removed);
        ASSERT_TRUE(FileManager::deleteFile(dir / r.removed));
        EXPECT_EQ(files->fullPathForFilename(r.name), r.found);
        EXPECT_EQ(files->isFileExist(r.name), !r.found.empty());
    }
}

TEST_F(InstalledFilesLookupTest, AnInstallUndoneHalfWayLeavesTheLookupsAsBefore) {
    std::string seenHalfWay;
    InstallJournal::setStepHookForTesting([&](Step at, int moved) {
        if (at != Step::FileMoved || moved != 1) return;
        // Looked up while the target is half new, then the install fails.
        seenHalfWay = files->fullPathForFilename("new.dat") + files->fullPathForFilename("a.png");
        // An exception from the hook counts as a failed install, so the moved file is put back and
        // installPack returns false.
        throw std::runtime_error("stopped half-way");
    });
    std::string why;
    EXPECT_FALSE(installPack({{"new.dat", "from the pack"}, {"a.png", "pack a"}}, &why));
    EXPECT_NE(seenHalfWay.find("cache/datas"), std::string::npos) << "one file had moved";
    // The lookups made half-way saw a file that has since been undone; their answers must be
    // dropped along with it.
    EXPECT_EQ(files->fullPathForFilename("new.dat"), "");
    EXPECT_EQ(files->getStringFromFile("a.png"), "packaged a");
}

TEST_F(InstalledFilesLookupTest, ALayoutChangedBesideItsCopyIsReadAgain) {
    dir.write("datas/uis/l.ccbi", kNodeLayout);
    ASSERT_EQ(rootClass("uis/l.ccbi"), "Node");
    // The second read gives the reader the chance to answer from a kept copy, which the install
    // must then make invalid.
    ASSERT_EQ(rootClass("uis/l.ccbi"), "Node") << "kept";

    std::string why;
    ASSERT_TRUE(installPack({{"uis/l.ccbi", kLayerLayout}}, &why)) << why;
    EXPECT_EQ(rootClass("uis/l.ccbi"), "Layer") << "the pack's layout hides the packaged one";

    // The same length and modification time, written in place after the
    // install by something that tells no one: only the bytes tell.
    const std::string installed = dir / "cache/datas/uis/l.ccbi";
    struct stat before;
    ASSERT_EQ(::stat(installed.c_str(), &before), 0);
    // Truncating in place keeps the same inode, and the temporary stream is closed at the end of
    // this statement. That has to come before the times are restored, since a later write would
    // change them again.
    std::ofstream(installed, std::ios::binary | std::ios::trunc) << kNodeLayout;
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, installed.c_str(), times, 0), 0);
    struct stat after;
    ASSERT_EQ(::stat(installed.c_str(), &after), 0);
    // These checks confirm that size, inode and the nanoseconds of the modification time really
    // match, so the read below cannot pass merely because one of them differed.
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(rootClass("uis/l.ccbi"), "Node");

    ASSERT_TRUE(FileManager::deleteFile(installed));
    // The packaged file was first read as "Node" and now holds "Layer", so a copy kept from that
    // first read would give the wrong class.
    dir.write("datas/uis/l.ccbi", kLayerLayout);
    EXPECT_EQ(rootClass("uis/l.ccbi"), "Layer") << "back to the packaged file, itself rewritten";
}

}  // namespace
