// The journaled install of a staged folder: a real process killed with
// SIGKILL at each step of an install, then the start-up's settle, leaves
// the target wholly old or wholly new; a clash found before anything moves;
// a failure half-way that puts every moved file back.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "quorvel/util/InstallJournal.h"
#include "support/TempDir.h"

namespace {

using QuorvelLib::InstallJournal;
using Step = InstallJournal::Step;
namespace fs = std::filesystem;

using Tree = std::map<std::string, std::string>;

// The target is a folder inside a temporary directory, because the install keeps its journal,
// stage and backup beside the target; checks can then look there without touching anything else.
class InstallJournalTest : public ::testing::Test {
protected:
    // The target path has to be set here first, as the helpers below and every test build their
    // paths from it. The old files give each test the same starting state.
    void SetUp() override {
        target = dir / "datas";
        for (const auto& [rel, body] : oldFiles()) dir.write("datas/" + rel, body);
    }
    // The hook is static and outlives the test that set it. Left in place, it would run in the
    // next test's install with references to locals that are gone.
    void TearDown() override { InstallJournal::setStepHookForTesting(nullptr); }

    static Tree oldFiles() {
        return {{"a.txt", "old a"}, {"res/b.txt", "old b"}, {"res/c.txt", "old c"}};
    }
    // Two of these replace old files (a.txt, res/b.txt) and two are added (res/new/d.txt, e.txt).
    // res/c.txt is absent on purpose: an install must keep files the package does not name. The
    // count of four is also the index expected at Step::MovesDone below.
    static Tree stagedFiles() {
        return {{"a.txt", "new a"},
                {"res/b.txt", "new b"},
                {"res/new/d.txt", "new d"},
                {"e.txt", "new e"}};
    }
    // The target as it is: files with their content, folders with "/".
    Tree tree() const {
        // Folders are recorded too, so an empty folder left by an undone install makes the
        // comparison fail, where a list of files alone would still match.
        Tree out;
        for (const auto& entry : fs::recursive_directory_iterator(target)) {
            const std::string rel = fs::relative(entry.path(), target).string();
            out[rel] = entry.is_directory() ? "/" : testsupport::readText(entry.path().string());
        }
        return out;
    }
    // Builds the tree that a set of files should produce, in the same form as tree(). Later layers
    // overwrite earlier ones, so old files followed by staged files give the state after an
    // install.
    Tree wholly(const std::vector<Tree>& layers) const {
        Tree out;
        for (const Tree& layer : layers) {
            for (const auto& [rel, body] : layer) {
                out[rel] = body;
                // Adds each parent folder of the file by cutting the path at every slash:
                // "res/new/d.txt" yields "res" and "res/new".
                for (size_t sep = rel.find('/'); sep != std::string::npos;
                     sep = rel.find('/', sep + 1))
                    out[rel.substr(0, sep)] = "/";
            }
        }
        return out;
    }
    Tree oldTree() const { return wholly({oldFiles()}); }
    Tree newTree() const { return wholly({oldFiles(), stagedFiles()}); }
    // Fills the stage directly, without a zip. A finished or refused install removes the stage, so
    // this has to be called again before another attempt.
    void stage() const {
        const std::string stage = InstallJournal::stagePath(target);
        for (const auto& [rel, body] : stagedFiles())
            testsupport::writeText(stage + "/" + rel, body);
    }
    bool leftovers() const {
        return testsupport::exists(InstallJournal::journalPath(target)) ||
               testsupport::exists(InstallJournal::stagePath(target)) ||
               testsupport::exists(InstallJournal::backupPath(target));
    }

    testsupport::TempDir dir;
    std::string target;
};

TEST_F(InstallJournalTest, InstallReplacesAndAddsFilesAndLeavesNothingBeside) {
    stage();
    std::string why;
    ASSERT_TRUE(InstallJournal::install(target, "pack", &why)) << why;
    EXPECT_EQ(tree(), newTree());
    EXPECT_FALSE(leftovers());
    // settle() returns true when it found nothing to do and false when it had to clean or repair,
    // so false is not a failure in these tests.
    EXPECT_TRUE(InstallJournal::settle(target)) << "nothing to repair";
}

// The removal of the journal is the point of no return. While the journal exists, even with all
// four files moved, the start-up goes back to the old tree; once it is gone, the new tree stands
// and just the stage and backup are cleared.
TEST_F(InstallJournalTest, KillAtEachStepThenStartLeavesTheTargetWhollyOldOrWhollyNew) {
    const struct {
        const char* name;
        // The hook must report exactly this step and index for the kill to happen. For FileMoved
        // the index counts the files moved so far, starting at 1.
        Step step;
        int index;
        bool installed;
    } cases[] = {
        {"before the journal", Step::Staged, 0, false},
        {"journal written, nothing moved", Step::JournalWritten, 0, false},
        {"first file moved", Step::FileMoved, 1, false},
        {"two files moved", Step::FileMoved, 2, false},
        {"three files moved", Step::FileMoved, 3, false},
        {"every file moved, before the journal goes", Step::MovesDone, 4, false},
        {"journal gone, stage and backup not yet", Step::JournalRemoved, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left new files behind, so the target is rebuilt from nothing
        // rather than written over.
        fs::remove_all(target);
        for (const auto& [rel, body] : oldFiles()) dir.write("datas/" + rel, body);
        stage();
        // A real child process is needed because SIGKILL runs no destructors or handlers, just as
        // in a sudden death. The hook is set in the child alone, so the parent's settle() below
        // runs without it.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            InstallJournal::setStepHookForTesting([&](Step at, int index) {
                if (at == c.step && index == c.index) ::kill(::getpid(), SIGKILL);
            });
            std::string why;
            // If the step is never reached, the install returns and the child leaves with _exit,
            // which skips destructors; a normal exit path could delete the temporary directory the
            // parent still needs.
            InstallJournal::install(target, "pack", &why);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Guards the case itself: a child that ended normally never hit its step, and the checks
        // after this would prove nothing about it.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed at its step";
        EXPECT_FALSE(InstallJournal::settle(target)) << "the start had something to settle";
        EXPECT_EQ(tree(), c.installed ? newTree() : oldTree());
        EXPECT_FALSE(leftovers());
        EXPECT_TRUE(InstallJournal::settle(target)) << "settled once is settled";
    }
}

TEST_F(InstallJournalTest, ClashIsFoundBeforeAnythingMovesAndARetryFailsAtOnce) {
    // A folder where the package has a file, and a file where it has a folder.
    const struct {
        const char* name;
        // The path written under the target before the install. Writing "e.txt/x" turns e.txt into
        // a folder where the package has a file; writing "res/new" makes a file where
        // res/new/d.txt needs a folder.
        std::string make;
        bool folder;
        const char* reason;
    } cases[] = {
        {"folder in the way of a file", "e.txt/x", false, "e.txt"},
        {"file in the way of a folder", "res/new", true, "res/new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(target);
        for (const auto& [rel, body] : oldFiles()) dir.write("datas/" + rel, body);
        if (c.folder)
            dir.write("datas/" + c.make, "in the way");
        else
            dir.write("datas/" + c.make, "inside");
        const Tree before = tree();
        int moved = 0;
        InstallJournal::setStepHookForTesting([&](Step at, int) {
            if (at == Step::FileMoved) ++moved;
        });
        // The second attempt shows that a refusal leaves no state that would let a retry through
        // or change its reason. The stage is filled again because the refused install removed it.
        for (int attempt = 0; attempt < 2; ++attempt) {
            stage();
            std::string why;
            EXPECT_FALSE(InstallJournal::install(target, "pack", &why));
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
            // The counter is not reset between attempts, so zero here covers both of them.
            EXPECT_EQ(moved, 0) << "no file replaced, attempt " << attempt;
            EXPECT_EQ(tree(), before);
            EXPECT_FALSE(leftovers());
        }
        // Cleared inside the loop because the hook refers to this round's counter, which ends with
        // the round.
        InstallJournal::setStepHookForTesting(nullptr);
    }
}

TEST_F(InstallJournalTest, FailureHalfWayPutsBackEveryFileItMoved) {
    stage();
    // Once one file moved, the last file of the journal vanishes from the
    // stage, so its move fails after others were made.
    InstallJournal::setStepHookForTesting([&](Step at, int index) {
        // Acts once, right after the first move, so at least one file has to be put back.
        if (at != Step::FileMoved || index != 1) return;
        std::ifstream journal(InstallJournal::journalPath(target));
        // Journal entries are a letter, a space and a path, so "N a.txt" gives "a.txt". The header
        // and the closing "end" start with other letters and are passed over; what remains is the
        // path of the last entry.
        std::string line, last;
        while (std::getline(journal, line))
            if (line.size() > 2 && (line[0] == 'O' || line[0] == 'N')) last = line.substr(2);
        ::unlink((InstallJournal::stagePath(target) + "/" + last).c_str());
    });
    std::string why;
    EXPECT_FALSE(InstallJournal::install(target, "pack", &why));
    EXPECT_NE(why.find("cannot be moved into place"), std::string::npos) << why;
    // The comparison includes folders, so any folder created for a new file must be gone as well.
    EXPECT_EQ(tree(), oldTree());
    EXPECT_FALSE(leftovers());
}

// There is no journal here, so the backup is not an unfinished install to restore: it is deleted,
// and a.txt keeps "old a" instead of taking "old copy". other.txt shows that the cleaning is
// limited to names derived from the target.
TEST_F(InstallJournalTest, StartRemovesStagesAndExtractionFoldersAKilledProcessLeft) {
    dir.write(".datas.stage/res/x.txt", "staged");
    dir.write(".datas.backup/a.txt", "old copy");
    dir.write(".datas.unzip-AbC123/y.txt", "extracted");
    dir.write("other.txt", "kept");
    EXPECT_FALSE(InstallJournal::settle(target));
    EXPECT_FALSE(testsupport::exists(dir / ".datas.stage"));
    EXPECT_FALSE(testsupport::exists(dir / ".datas.backup"));
    EXPECT_FALSE(testsupport::exists(dir / ".datas.unzip-AbC123"));
    EXPECT_EQ(testsupport::readText(dir / "other.txt"), "kept");
    EXPECT_EQ(tree(), oldTree());
}

// The three texts are one without the header, one whose path climbs out of the target, and one cut
// off before its "end" line. None may be acted on, even in part; the journal is removed so that
// the next start does not meet it again.
TEST_F(InstallJournalTest, DamagedJournalIsDroppedAndTheTargetLeftAlone) {
    for (const std::string& text :
         {std::string("garbage"), std::string("kv-install-journal 1\nN ../../x\nend\n"),
          std::string("kv-install-journal 1\nN a.txt\n")}) {
        SCOPED_TRACE(text);
        testsupport::writeText(InstallJournal::journalPath(target), text);
        EXPECT_FALSE(InstallJournal::settle(target));
        EXPECT_FALSE(testsupport::exists(InstallJournal::journalPath(target)));
        EXPECT_EQ(tree(), oldTree());
    }
}

}  // namespace
