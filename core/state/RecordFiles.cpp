/*
 * Does the file system work and the logging behind the load and save templates. A save file's load
 * finds the folder, reads the bytes, rules out a blank file and decodes; a failure after the file
 * is found ends in keepDamagedSaveFile. The folder is looked up afresh on each call, so no state
 * is shared between them.
 */
#include "core/state/RecordFiles.h"

#include <cctype>

#include <dirent.h>
#include <unistd.h>

#include "engine/Log.h"

namespace ferv {

using QuorvelLib::FileManager;

std::string RecordFiles::saveFolder() {
    std::string folder = FileManager::getPathInLibrary("save");
    return FileManager::isDirExist(folder) ? folder : std::string();
}

bool RecordFiles::isBlank(const std::vector<unsigned char>& bytes, std::string& error) {
    // An empty file does not count as blank and goes on to the decoder. error is written only when
    // the result is true.
    if (bytes.empty()) return false;
    for (unsigned char b : bytes)
        if (b != 0) return false;
    error = "every byte is zero";
    return true;
}

void RecordFiles::removeStaleTemporaries() {
    const std::string folder = saveFolder();
    if (folder.empty()) return;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    // Names are gathered first and unlinked after the directory is closed, because removing
    // entries during a readdir walk can affect what the walk returns.
    std::vector<std::string> stale;
    while (struct dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (isTemporaryName(name)) stale.push_back(name);
    }
    ::closedir(dir);
    // The folder already ends with its separator, so the name is appended directly.
    for (const std::string& name : stale) ::unlink((folder + name).c_str());
    if (!stale.empty())
        engine::log("save folder: %d unfinished temporary save files are removed",
                    static_cast<int>(stale.size()));
}

// Nine is the shortest match: a dot, one character, a dot and six more. In ".user.aB3dE9" the last
// dot is at 5 and the size is 12, which gives the required 7.
bool RecordFiles::isTemporaryName(const std::string& name) {
    // ".<save name>.XXXXXX", as the atomic save writes them.
    if (name.size() < 9 || name[0] != '.') return false;
    const size_t dot = name.rfind('.');
    if (dot == 0 || name.size() - dot != 7) return false;
    for (size_t i = dot + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

bool RecordFiles::readDataFile(const std::string& path, const char* what,
                               std::vector<unsigned char>& bytes) {
    // A file that exists but cannot be read takes the same path as an absent one.
    if (FileManager::isFileExist(path) && FileManager::readFileBytes(path, bytes)) return true;
    engine::log("data file %s is missing; the %s keep their defaults", path.c_str(), what);
    return false;
}

void RecordFiles::reportDamagedDataFile(const std::string& path, const char* what,
                                        const std::string& error) {
    engine::log("data file %s cannot be decoded (%s); the %s keep their defaults", path.c_str(),
                error.c_str(), what);
}

void RecordFiles::keepDamagedSaveFile(const std::string& path, const std::string& name,
                                      const char* what, const std::string& error) {
    // Kept for a look later; the next save writes a fresh file in its place.
    const bool kept = FileManager::moveFile(path, path + ".damaged");
    engine::log("save file %s cannot be decoded (%s); the %s keep their defaults; %s", name.c_str(),
                error.c_str(), what,
                kept ? "the file is kept with the suffix .damaged" : "the file could not be kept");
}

void RecordFiles::reportNoSaveFolder(const char* what) {
    engine::log("the save folder is not available; the %s were not saved", what);
}

void RecordFiles::reportWriteFailed(const std::string& name, const char* what) {
    engine::log("save file %s could not be written; the %s were not saved", name.c_str(), what);
}

}  // namespace ferv
