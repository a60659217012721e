#pragma once
// File and folder operations of the client: path names, the writable folder
// layout, existence tests through the resource search paths, reading and
// writing files, and saving and loading records as binary-protocol files.
//
// Writes go to a temporary file in the same folder that then replaces the
// target, so an interrupted save never leaves a half-written save file.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "idl/records/Thriftserialize.h"

namespace QuorvelLib {

class FileManager {
public:
    virtual ~FileManager() {}

    static std::string getFileExt(const std::string& path);
    static std::string getFileName(const std::string& path);
    static std::string getFileNameWithoutExt(const std::string& path);
    static std::string getParentPath(const std::string& path);
    static std::string getFileDir(const std::string& path);
    static std::string tryGetAbsPath(const std::string& name);
    static std::string getFullPath(const std::string& name);

    static bool isFileExist(const std::string& name);
    static bool isDirExist(const std::string& path);

    // Creates the folder and its missing parents (0775). Reports failure
    // instead of ending the process, and never changes the working directory.
    static bool makeDir(const std::string& path);

    static std::string getDocumentPath();
    static std::string getLibraryPath();
    static std::string getCachePath();
    static std::string getPathInDocument(const std::string& sub);
    static std::string getPathInLibrary(const std::string& sub);
    static std::string getPathInCache(const std::string& sub);

    // getCachePath() and getPathInCache(sub) into out, whose room is reused
    // (sub must not lie in out).
    // The folders are kept between calls, built again only when the writable
    // folder is set anew; each call still makes its folder when it is missing.
    static void cachePathInto(std::string& out);
    static void pathInCacheInto(std::string_view sub, std::string& out);

    static std::string getFileAsString(const std::string& name);
    // A new buffer of the file's length plus a zero byte (free with delete[]);
    // null and *size 0 when the file cannot be read.
    static unsigned char* getFileAsBinary(const std::string& name, int* size);
    // Whole bytes of a file through the engine's reader; false when unreadable.
    static bool readFileBytes(const std::string& name, std::vector<unsigned char>& out);
    // Replaces the file with length bytes (length 0: the zero-terminated
    // length of data). The file is readable only by the user. True on success.
    static bool saveFileWithString(const std::string& path, const char* data, size_t length);
    static bool copyFile(const std::string& from, const std::string& to);
    static bool moveFile(const std::string& from, const std::string& to);
    static bool renameFile(const std::string& path, const std::string& newName);
    static bool deleteFile(const std::string& path);
    static bool deleteDir(const std::string& path);

    // Writes nothing when the parent folder does not exist; *length gets the
    // byte count only when the file was written.
    template <class T>
    static bool serializeToFile(T* record, const std::string& path, int* length = nullptr) {
        if (!isDirExist(getParentPath(path))) return false;
        int count = 0;
        std::shared_ptr<uint8_t[]> bytes = Thriftserialize::serialize(record, &count);
        if (!saveFileWithString(path, reinterpret_cast<const char*>(bytes.get()),
                                static_cast<size_t>(count)))
            return false;
        if (length) *length = count;
        return true;
    }

    // A missing file leaves the record untouched; a damaged one throws the
    // protocol's decoding error, with fields decoded before it kept.
    template <class T>
    static void deserializeFromFile(T* record, const std::string& path) {
        if (!isFileExist(path)) return;
        std::vector<unsigned char> bytes;
        if (!readFileBytes(path, bytes)) return;
        Thriftserialize::deserialize(record, bytes.data(), static_cast<int>(bytes.size()));
    }

    template <class T>
    static void deserializeFromBuffer(T* record, const char* bytes, int length) {
        Thriftserialize::deserialize(record, bytes, length);
    }
};

}  // namespace QuorvelLib
