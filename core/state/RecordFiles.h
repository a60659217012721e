// Loading and saving the client state's record files: the data files shipped
// with the package and the save files in the library folder's "save/".
//
// A file is decoded into a copy of the stored value, which replaces the
// stored value only when the whole decode succeeded, so a truncated or
// damaged file leaves what was there. Log lines name the file and what
// happened, never its bytes.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "idl/records/Thriftserialize.h"
#include "quorvel/util/FileManager.h"

namespace ferv {

class RecordFiles {
public:
    // A data file at a resource path. Missing or damaged: *field is kept and
    // one line logged. True when the file was taken.
    template <class T>
    static bool loadDataFile(T& field, const std::string& path, const char* what) {
        std::vector<unsigned char> bytes;
        if (!readDataFile(path, what, bytes)) return false;
        T copy = field;
        std::string error;
        if (!decode(copy, bytes, error)) {
            reportDamagedDataFile(path, what, error);
            return false;
        }
        field = std::move(copy);
        return true;
    }

    // A save file by name. Missing: *field is kept, nothing said. Damaged:
    // *field is kept, one line logged, and the file is moved aside to
    // "<name>.damaged" before any save can overwrite it.
    template <class T>
    static bool loadSaveFile(T& field, const std::string& name, const char* what) {
        const std::string folder = saveFolder();
        if (folder.empty()) return false;
        const std::string path = folder + name;
        if (!QuorvelLib::FileManager::isFileExist(path)) return false;
        std::vector<unsigned char> bytes;
        std::string error = "unreadable";
        T copy = field;
        // A file of nothing but zero bytes (space a crash left unwritten)
        // decodes as an empty record: it is damage, not an empty save.
        if (!QuorvelLib::FileManager::readFileBytes(path, bytes) || isBlank(bytes, error) ||
            !decode(copy, bytes, error)) {
            keepDamagedSaveFile(path, name, what, error);
            return false;
        }
        field = std::move(copy);
        return true;
    }

    // Writes the record as the save file of that name. Without a save
    // folder nothing is written and one line logged; the folder is looked
    // for again at the next save.
    template <class T>
    static bool saveSaveFile(const T& record, const std::string& name, const char* what) {
        const std::string folder = saveFolder();
        if (folder.empty()) {
            reportNoSaveFolder(what);
            return false;
        }
        if (!QuorvelLib::FileManager::serializeToFile(&record, folder + name)) {
            reportWriteFailed(name, what);
            return false;
        }
        return true;
    }

    // The library folder's "save/" with its trailing separator, made when
    // missing; empty when it is not a folder and cannot be made one.
    static std::string saveFolder();

    // At start-up: the temporary files of saves a killed process never
    // renamed into place (they hold whole saves, tokens included) go.
    static void removeStaleTemporaries();

private:
    template <class T>
    static bool decode(T& record, const std::vector<unsigned char>& bytes, std::string& error) {
        if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
            error = "too large";
            return false;
        }
        try {
            Thriftserialize::deserialize(&record, bytes.data(), static_cast<int>(bytes.size()));
            return true;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }

    static bool isBlank(const std::vector<unsigned char>& bytes, std::string& error);
    static bool isTemporaryName(const std::string& name);
    static bool readDataFile(const std::string& path, const char* what,
                             std::vector<unsigned char>& bytes);
    static void reportDamagedDataFile(const std::string& path, const char* what,
                                      const std::string& error);
    static void keepDamagedSaveFile(const std::string& path, const std::string& name,
                                    const char* what, const std::string& error);
    static void reportNoSaveFolder(const char* what);
    static void reportWriteFailed(const std::string& name, const char* what);
};

}  // namespace ferv
