#pragma once
// Extracts whole zip archives (update packs, the hot-fix package,
// announcement packs).
//
// An archive comes from outside, so extraction is guarded: entry names that
// are absolute, carry a drive letter or climb with ".." are skipped, the
// total extracted size and the number of entries are capped, and entries
// are first written into a staging folder beside the target. Only a fully
// successful extraction is moved into place; a failed one leaves the target
// as it was. An entry that cannot be written (no room, a folder in its way)
// fails the extraction.
#include <cstdint>
#include <string>

namespace QuorvelLib {

class Zipper {
public:
    Zipper();
    virtual ~Zipper();

    bool UnzipOpenFile(const std::string& path);
    bool UnzipOpenFile(const std::string& path, const std::string& password);
    bool UnzipFileTo(const std::string& folder, bool overwrite);
    // The archive held in the first `length` bytes of an open file; the
    // descriptor stays the caller's and must stay open until the close.
    bool UnzipOpenDescriptor(int fd, uint64_t length);
    // Extracts every entry into folder, which must exist, and moves nothing
    // anywhere else: the caller places the result.
    bool UnzipFileInto(const std::string& folder);
    bool UnzipCloseFile();

    // Largest number of bytes one extraction may write.
    static void setSizeLimit(uint64_t bytes);
    static uint64_t getSizeLimit();

    // The name as it is extracted (back slashes as "/"), or "" when the name
    // must not be written: absolute, drive letter, ".." component, empty.
    static std::string safeEntryName(const std::string& stored);

private:
    // Takes an opened archive whose directory reads; closes it otherwise.
    bool adopt(void* archive);
    bool extractInto(const std::string& staging);

    void* m_zipFile;
    std::string m_password;
    static uint64_t s_sizeLimit;
};

}  // namespace QuorvelLib
