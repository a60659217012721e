/*
 * Shared steps for reading data files and reporting trouble with data and save files. Failures are
 * logged and, at most, returned as false or an empty string, so the caller carries on with its
 * defaults. The what argument names the affected records in the log text.
 */
#include "core/RecordFiles.h"

#include "engine/Log.h"

namespace ferv {

using QuorvelLib::FileManager;

// An absent folder gives an empty string and is not created here, so callers must test for empty
// before building a path.
std::string RecordFiles::saveFolder() {
    std::string folder = FileManager::getPathInLibrary("save");
    return FileManager::isDirExist(folder) ? folder : std::string();
}

bool RecordFiles::readDataFile(const std::string& path, const char* what,
                               std::vector<unsigned char>& bytes) {
    // A file that exists but cannot be read is reported as missing too.
    if (FileManager::isFileExist(path) && FileManager::readFileBytes(path, bytes)) return true;
    engine::log("data file %s is missing; the %s keep their defaults", path.c_str(), what);
    return false;
}

void RecordFiles::reportDamagedDataFile(const std::string& path, const char* what,
                                        const std::string& error) {
    engine::log("data file %s cannot be decoded (%s); the %s keep their defaults", path.c_str(),
                error.c_str(), what);
}

// Moving the file also clears its path: "a.dat" becomes "a.dat.damaged". A failed move only
// changes the end of the log line.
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
