/*
 * Turns a picture name into the places it can be loaded from: packaged file, cached file and web
 * address. sourcesInto empties the results, checks the name with isBaseName, then joins it to each
 * folder through joinInto. join and sources wrap these for callers wanting a fresh value.
 */
#include "core/state/PictureNames.h"

#include "engine/Log.h"
#include "quorvel/controls/ZelkWebImage.h"

namespace ferv {

bool PictureNames::isBaseName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Unsigned, so UTF-8 bytes from 0x80 up pass; as negative chars they would count as below
    // 0x20.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

std::string PictureNames::join(const std::string& folder, const std::string& name) {
    std::string out;
    joinInto(folder, name, out);
    return out;
}

// Leaves one slash at the joint: "a//" and "/b.png" give "a/b.png". out must not back either view,
// as it is overwritten before name is read.
void PictureNames::joinInto(std::string_view folder, std::string_view name, std::string& out) {
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    out.assign(folder).append(1, '/');
    const std::string_view::size_type start = name.find_first_not_of('/');
    if (start != std::string_view::npos) out.append(name.substr(start));
}

PictureSources PictureNames::sources(const std::string& bundleFolder,
                                     const std::string& cacheFolder, const std::string& urlFolder,
                                     const std::string& name) {
    PictureSources out;
    sourcesInto(bundleFolder, cacheFolder, urlFolder, name, out);
    return out;
}

void PictureNames::sourcesInto(std::string_view bundleFolder, std::string_view cacheFolder,
                               std::string_view urlFolder, std::string_view name,
                               PictureSources& out) {
    // Cleared before any return, so a reused out keeps nothing of an earlier picture.
    out.bundleFile.clear();
    out.localFile.clear();
    out.url.clear();
    // No name is no picture, not a fault of the server's.
    if (name.empty()) return;
    if (!isBaseName(name)) {
        engine::log("PictureNames: refused a picture name from the server");
        return;
    }
    joinInto(bundleFolder, name, out.bundleFile);
    joinInto(cacheFolder, name, out.localFile);
    // Without a game host yet there is no address; the two files still serve.
    joinInto(urlFolder, name, out.url);
    if (!QuorvelLib::ZelkWebImage::makeDownloadUrl(out.url, nullptr)) out.url.clear();
}

}  // namespace ferv
