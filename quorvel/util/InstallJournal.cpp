/*
 * Installs a staged folder into a target through renames that a text journal can reverse.
 * installStaged lists the stage, plans one item per change, writes the journal and then carries
 * out the items in order; undo walks the same items backwards. finish closes both paths, and once
 * it has removed the journal nothing can be undone any more. The install's state lives on disk
 * under names derived from the target, so settle can take over in a new process. It has to run
 * before the next install, which refuses to start while a journal exists.
 */
#include "quorvel/util/InstallJournal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace QuorvelLib {

namespace {

// Files under the target come and go: what the engine resolved or read from
// files is looked at again, however the install ends.
struct FilesChangedOnExit {
    ~FilesChangedOnExit() { engine::FileUtils::getInstance()->filesChanged(); }
};

// readJournal compares the whole first line with this text. A journal written under another header
// counts as damaged and is dropped without an undo.
constexpr const char* kHeader = "kv-install-journal 1";

// A function-local static handed out by reference, so that step and setStepHookForTesting share
// one hook. It starts empty, and step then does nothing.
std::function<void(InstallJournal::Step, int)>& stepHook() {
    static std::function<void(InstallJournal::Step, int)> hook;
    return hook;
}

void step(InstallJournal::Step at, int index) {
    if (stepHook()) stepHook()(at, index);
}

// In a list from listStage a file carries 'F'; plan turns it into 'O' or 'N' by looking at the
// target, and the letters of the journal then drive both the install and undo.
struct Item {
    char kind;  // 'D', 'O' or 'N'
    std::string rel;
};

struct Journal {
    std::string label;
    std::vector<Item> items;
};

// A lone "/" is kept. Without the trimming, "/data/pkg/" would have an empty last name and its
// stage would lie inside the target instead of beside it.
std::string trimmed(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string parentOf(const std::string& path) {
    const size_t sep = path.find_last_of('/');
    if (sep == std::string::npos) return ".";
    return sep == 0 ? std::string("/") : path.substr(0, sep);
}

std::string nameOf(const std::string& path) {
    const size_t sep = path.find_last_of('/');
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

// For "/data/pkg" and ".stage" this gives "/data/.pkg.stage". Staying in the target's own parent
// matters because rename cannot cross file systems.
std::string besideTarget(const std::string& target, const char* suffix) {
    const std::string t = trimmed(target);
    return parentOf(t) + "/." + nameOf(t) + suffix;
}

// lstat looks at a link itself, so a link that points nowhere still counts as present and gets
// moved or removed like a file.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool isRealDir(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A result other than 0 ends the nftw walk, so an entry that cannot be removed leaves the rest of
// the tree standing.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// FTW_DEPTH visits the contents before their folder, which must be empty to be removed. FTW_PHYS
// keeps the walk from following links out of the tree. At most 16 folders are held open at once.
void removeTree(const std::string& path) {
    if (exists(path)) nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// Only a power loss can lose what a kill cannot: the file system holding
// the target is flushed at the points where the order matters.
void syncFileSystem(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

// Renaming or unlinking changes the folder and not the file, so it is the folder that needs the
// fsync. Failing to open it is ignored here.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Every file and folder below root, parents before their children.
bool listStage(const std::string& root, const std::string& rel, std::vector<Item>& out,
               std::string* why) {
    const std::string here = rel.empty() ? root : root + "/" + rel;
    DIR* dir = ::opendir(here.c_str());
    if (dir == nullptr) {
        *why = "the stage cannot be read";
        return false;
    }
    // The names are gathered and the handle closed before the descent, so a deep stage does not
    // hold one open folder per level.
    std::vector<std::string> names;
    while (struct dirent* e = ::readdir(dir)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(dir);
    for (const std::string& n : names) {
        const std::string childRel = rel.empty() ? n : rel + "/" + n;
        struct stat st;
        if (::lstat((root + "/" + childRel).c_str(), &st) != 0) {
            *why = "the stage changed while it was read";
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            // The folder goes into the list ahead of its contents. The install relies on this to
            // make a folder before it moves files into it, and undo relies on it in reverse.
            out.push_back({'D', childRel});
            if (!listStage(root, childRel, out, why)) return false;
        } else if (S_ISREG(st.st_mode)) {
            out.push_back({'F', childRel});
        } else {
            *why = "the stage holds something that is no file: " + childRel;
            return false;
        }
    }
    return true;
}

// Decides for each staged item what the install does, before anything
// moves: a folder the target lacks is made, a file replaces an old one or is
// new. Anything of the target in the way is a clash.
bool plan(const std::string& target, const std::vector<Item>& staged, Journal& journal,
          std::string* why) {
    for (const Item& item : staged) {
        const std::string dst = target + "/" + item.rel;
        struct stat st;
        const bool present = ::lstat(dst.c_str(), &st) == 0;
        if (item.kind == 'D') {
            if (!present) {
                // A folder that is already there gets no item, so undo will not try to remove it.
                // With "a/new.txt" staged and "a" in the target, the plan holds just "N
                // a/new.txt".
                journal.items.push_back({'D', item.rel});
            } else if (!S_ISDIR(st.st_mode)) {
                *why = item.rel + " is a file in the way of a folder of the package";
                return false;
            }
            continue;
        }
        if (present && S_ISDIR(st.st_mode)) {
            *why = item.rel + " is a folder in the way of a file of the package";
            return false;
        }
        journal.items.push_back({present ? 'O' : 'N', item.rel});
    }
    return true;
}

// On failure names the step and the system's reason, so that a refused
// install says why.
bool writeJournal(const std::string& path, const Journal& journal, std::string* failure) {
    // The text is built under a temporary name, synced and then renamed, so the journal's real
    // name never shows a half-written file. The last sync of the parent folder makes the rename
    // itself last.
    const std::string temp = path + ".tmp";
    std::string text = std::string(kHeader) + "\nlabel " + journal.label + "\n";
    for (const Item& item : journal.items) text += std::string(1, item.kind) + ' ' + item.rel + "\n";
    text += "end\n";
    int fd = -1;
    // The reason is taken from errno first, because close and unlink may overwrite it.
    auto fail = [&](const char* what) {
        *failure = std::string(what) + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("open");
    // write may take fewer bytes than offered, so the loop goes on from the count done so far. A
    // call interrupted by a signal is simply repeated.
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("write");
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return fail("fsync");
    if (::close(fd) != 0) {
        // The descriptor is given up even when close reports an error; clearing it stops fail from
        // closing the number a second time.
        fd = -1;
        return fail("close");
    }
    fd = -1;
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename");
    syncFolder(parentOf(path));
    return true;
}

// Accepts a journal only if it has the header, well-formed items and the "end" line, so one that
// was cut off is refused. On false, items read before the bad line may already be in journal, and
// the caller must not use them.
bool readJournal(const std::string& path, Journal& journal) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    bool ended = false;
    while (std::getline(in, line)) {
        if (line == "end") {
            ended = true;
            break;
        }
        if (line.compare(0, 6, "label ") == 0) {
            journal.label = line.substr(6);
            continue;
        }
        // The shortest item is a kind letter, a blank and one character of name.
        if (line.size() < 3 || line[1] != ' ' ||
            (line[0] != 'D' && line[0] != 'O' && line[0] != 'N'))
            return false;
        const std::string rel = line.substr(2);
        // Only names below the target are ever written.
        if (rel.empty() || rel[0] == '/' || rel == ".." || rel.compare(0, 3, "../") == 0 ||
            rel.find("/../") != std::string::npos ||
            (rel.size() >= 3 && rel.compare(rel.size() - 3, 3, "/..") == 0))
            return false;
        journal.items.push_back({line[0], rel});
    }
    return ended;
}

// Makes the folders above rel but not its last part: for "a/b/c.txt" that is root/a and root/a/b.
// A mkdir that fails is accepted if a real folder stands there afterwards.
bool makeParents(const std::string& root, const std::string& rel) {
    std::string cur = root;
    size_t start = 0;
    for (size_t sep = rel.find('/'); sep != std::string::npos; sep = rel.find('/', start)) {
        cur += "/" + rel.substr(start, sep - start);
        start = sep + 1;
        if (isRealDir(cur)) continue;
        if (::mkdir(cur.c_str(), 0700) != 0 && !isRealDir(cur)) return false;
    }
    return true;
}

// Puts the target back as it was before the journal's install: works from
// any point of it, because each file is in exactly one place at any time.
void undo(const std::string& target, const Journal& journal) {
    const std::string stage = InstallJournal::stagePath(target);
    const std::string backup = InstallJournal::backupPath(target);
    // Going backwards empties a created folder of its files and subfolders before its own rmdir,
    // which works on empty folders only.
    for (auto it = journal.items.rbegin(); it != journal.items.rend(); ++it) {
        const std::string dst = target + "/" + it->rel;
        // An old file missing from the backup either never left the target or is already back, so
        // the target's copy is left alone. That also lets an undo that was itself cut short run
        // again from the start.
        if (it->kind == 'O') {
            const std::string old = backup + "/" + it->rel;
            if (exists(old) && ::rename(old.c_str(), dst.c_str()) != 0)
                engine::log("install: %s could not be put back", it->rel.c_str());
        } else if (it->kind == 'N') {
            // Still staged: it never arrived.
            if (!exists(stage + "/" + it->rel)) ::unlink(dst.c_str());
        } else {
            ::rmdir(dst.c_str());
        }
    }
    syncFileSystem(target);
}

// The order is the point: were the backup removed first, a kill in between would leave a journal
// whose old files no longer exist. Once the journal is gone and its folder synced, the backup and
// stage are mere leftovers that settle can clear.
void finish(const std::string& target) {
    const std::string journal = InstallJournal::journalPath(target);
    ::unlink(journal.c_str());
    syncFolder(parentOf(journal));
    step(InstallJournal::Step::JournalRemoved, 0);
    removeTree(InstallJournal::backupPath(target));
    removeTree(InstallJournal::stagePath(target));
}

}  // namespace

std::string InstallJournal::stagePath(const std::string& target) {
    return besideTarget(target, ".stage");
}

std::string InstallJournal::backupPath(const std::string& target) {
    return besideTarget(target, ".backup");
}

std::string InstallJournal::journalPath(const std::string& target) {
    return besideTarget(target, ".journal");
}

void InstallJournal::removeStage(const std::string& target) { removeTree(stagePath(target)); }

void InstallJournal::setStepHookForTesting(std::function<void(Step, int)> hook) {
    stepHook() = std::move(hook);
}

bool InstallJournal::install(const std::string& target, const std::string& label,
                             std::string* why) {
    // Declared outside the try block, so its destructor runs after the catch branch has moved
    // files back as well.
    FilesChangedOnExit changed;
    std::string reason;
    // From here on why always points to a string, and the inner steps write to it without a check.
    if (why == nullptr) why = &reason;
    try {
        return installStaged(target, label, why);
    } catch (...) {
        // Whatever moved goes back, as after a kill.
        settle(target);
        *why = "the install failed half-way and was undone";
        return false;
    }
}

bool InstallJournal::installStaged(const std::string& rawTarget, const std::string& label,
                                   std::string* why) {
    const std::string target = trimmed(rawTarget);
    const std::string stage = stagePath(target);
    const std::string backup = backupPath(target);
    Journal journal;
    journal.label = label;
    // The label takes one line of the journal; a line break inside it would make the remainder
    // read as an item or as the end.
    for (char& c : journal.label)
        if (c == '\n' || c == '\r') c = ' ';
    std::vector<Item> staged;
    if (exists(journalPath(target))) {
        *why = "an earlier install is not settled";
        removeTree(stage);
        return false;
    }
    if (!isRealDir(target) || !listStage(stage, std::string(), staged, why) ||
        !plan(target, staged, journal, why)) {
        // listStage and plan write their own reason, so an empty one means that isRealDir refused
        // the target.
        if (why->empty()) *why = "the target is no folder";
        removeTree(stage);
        return false;
    }
    // undo takes whatever lies in the backup for the target's old file, so remains of an earlier
    // run must not mix with this one. The mkdir below also needs the name to be free.
    removeTree(backup);
    if (::mkdir(backup.c_str(), 0700) != 0) {
        *why = "the backup folder cannot be made";
        removeTree(stage);
        return false;
    }
    // The stage must be on disk before the journal says it is complete.
    syncFileSystem(target);
    step(Step::Staged, 0);
    std::string failure;
    if (!writeJournal(journalPath(target), journal, &failure)) {
        *why = "the journal cannot be written (" + failure + ")";
        removeTree(stage);
        removeTree(backup);
        return false;
    }
    step(Step::JournalWritten, 0);
    int moved = 0;
    bool ok = true;
    for (const Item& item : journal.items) {
        const std::string dst = target + "/" + item.rel;
        if (item.kind == 'D') {
            if (::mkdir(dst.c_str(), 0775) != 0 && !isRealDir(dst)) {
                *why = item.rel + " cannot be made";
                ok = false;
                break;
            }
            continue;
        }
        // An old "a.txt" goes from target to backup, then the new one from stage to target. A kill
        // between the two leaves no "a.txt" in the target, but the journal and the backup are
        // enough to restore it.
        if (item.kind == 'O') {
            const std::string old = backup + "/" + item.rel;
            if (!makeParents(backup, item.rel) || ::rename(dst.c_str(), old.c_str()) != 0) {
                *why = item.rel + " cannot be moved aside";
                ok = false;
                break;
            }
        }
        if (::rename((stage + "/" + item.rel).c_str(), dst.c_str()) != 0) {
            *why = item.rel + " cannot be moved into place";
            ok = false;
            break;
        }
        step(Step::FileMoved, ++moved);
    }
    if (!ok) {
        // The journal stays until undo is through, so a kill during the undo is settled at the
        // next start.
        undo(target, journal);
        finish(target);
        return false;
    }
    // Every move is on disk before the journal that could undo them goes.
    syncFileSystem(target);
    step(Step::MovesDone, moved);
    finish(target);
    return true;
}

bool InstallJournal::settle(const std::string& rawTarget) {
    FilesChangedOnExit changed;
    const std::string target = trimmed(rawTarget);
    const std::string path = journalPath(target);
    bool clean = true;
    if (exists(path)) {
        clean = false;
        Journal journal;
        // A journal that does not read back whole gives no list to undo, so the target's files
        // stay as they are found.
        if (readJournal(path, journal)) {
            engine::log("install: %s was cut short; the old files are put back",
                        journal.label.c_str());
            undo(target, journal);
        } else {
            engine::log("install: a damaged install journal is dropped");
        }
    }
    std::remove((path + ".tmp").c_str());
    // Must be asked before finish, which deletes both. A kill before the journal was written
    // leaves just these, and they alone make the result false.
    const bool leftovers = exists(stagePath(target)) || exists(backupPath(target));
    finish(target);
    // Extraction folders of a killed unpack sit beside the target too.
    const std::string parent = parentOf(target);
    const std::string prefix = "." + nameOf(target) + ".unzip-";
    if (DIR* dir = ::opendir(parent.c_str())) {
        // The matches are collected first and removed after the folder is closed, so that the
        // listing does not change while it is being read.
        std::vector<std::string> stale;
        while (struct dirent* e = ::readdir(dir)) {
            const std::string n = e->d_name;
            if (n.compare(0, prefix.size(), prefix) == 0) stale.push_back(parent + "/" + n);
        }
        ::closedir(dir);
        for (const std::string& s : stale) removeTree(s);
        if (!stale.empty()) clean = false;
    }
    return clean && !leftovers;
}

}  // namespace QuorvelLib
