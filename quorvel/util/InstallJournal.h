#pragma once
// Moves a complete staged folder into a target folder all or nothing, even
// when the process is killed half-way.
//
// The folders beside the target (".<name>.stage", ".<name>.backup") and the
// journal ".<name>.journal" have fixed names, so the start-up that follows a
// kill finds them. The journal is written, complete and synced, before the
// first file moves; it lists every file with whether it replaces an old one
// and every folder the install creates. Each old file moves into the backup
// folder before its new file takes its place, and stays there until the
// journal goes, so a journal left behind is always undone: the old files go
// back, the new ones go, the created folders go. The journal goes last; from
// then on the new files are the target's.
//
// Journal (text, one item per line; names never hold a line end):
//   kv-install-journal 1
//   label <what is installed>
//   D <folder relative to the target>      made by the install
//   O <file relative to the target>        replaces an old file
//   N <file relative to the target>        new
//   end
#include <functional>
#include <string>

namespace QuorvelLib {

class InstallJournal {
public:
    enum class Step { Staged, JournalWritten, FileMoved, MovesDone, JournalRemoved };

    // Where a stage for target is built, the backup kept and the journal.
    static std::string stagePath(const std::string& target);
    static std::string backupPath(const std::string& target);
    static std::string journalPath(const std::string& target);

    // Removes a stage that will not be installed, whatever it holds.
    static void removeStage(const std::string& target);

    // Moves everything below stagePath(target) into target. A file where a
    // folder must go (or the other way round) is found before anything
    // moves. On failure every moved file is back and *why says what failed.
    // The stage is removed either way.
    static bool install(const std::string& target, const std::string& label, std::string* why);

    // Run at start-up before anything reads target: a journal left behind is
    // undone, and stages, backups and extraction folders left by a killed
    // process are removed. True when the target needed no repair.
    static bool settle(const std::string& target);

    // Called at each step of an install (index: the files moved so far), so
    // a test can stop the process there.
    static void setStepHookForTesting(std::function<void(Step, int index)> hook);

private:
    static bool installStaged(const std::string& target, const std::string& label,
                              std::string* why);
};

}  // namespace QuorvelLib
