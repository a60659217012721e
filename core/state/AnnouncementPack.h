// The pages of an announcement come as a zip pack inside the announcements
// reply and are extracted into a folder of the cache named by the
// announcement. Both the folder name and the pack come from the server, so a
// folder name must be a plain relative path, and a pack with any entry that
// would land outside its folder is refused whole, as is one that does not
// extract completely; a refused pack leaves the folder as it was.
#pragma once

#include <cstdint>
#include <string>

namespace ferv {

class AnnouncementPack {
public:
    // Below the cache folder.
    static constexpr const char* kRootFolder = "datas/res/announcements";

    // Components of letters, digits, "_", "-" and "." separated by "/";
    // none empty or "..", so no leading "/", "\\" or control character.
    static bool isSafeFolder(const std::string& ccbPath);
    // The cache folder of an announcement's pages, with its separator.
    static std::string folderOf(const std::string& ccbPath);
    // Extracts the pack of announcement id into folderOf(ccbPath). False,
    // with one line logged, when the folder name or an entry name is unsafe
    // or the pack does not extract.
    static bool extract(int32_t id, const std::string& ccbPath, const std::string& pack);
};

}  // namespace ferv
