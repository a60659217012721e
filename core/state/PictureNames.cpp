/*
 * Turns a picture name from the server into the places it can be loaded from. sources first has
 * isBaseName check the name, and only then lets join append it to each folder, so a refused name
 * never becomes part of a path.
 */
#include "core/state/PictureNames.h"

#include "engine/Log.h"
#include "quorvel/controls/ZelkWebImage.h"

namespace ferv {

bool PictureNames::isBaseName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Read as unsigned, so UTF-8 bytes from 0x80 up pass instead of comparing as negative and
    // below 0x20.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

std::string PictureNames::join(const std::string& folder, const std::string& name) {
    std::string out = folder;
    while (!out.empty() && out.back() == '/') out.pop_back();
    out += '/';
    // Leading slashes of the name go too: "a//" and "/b" give "a/b".
    std::string::size_type start = name.find_first_not_of('/');
    if (start != std::string::npos) out.append(name, start, std::string::npos);
    return out;
}

PictureSources PictureNames::sources(const std::string& bundleFolder,
                                     const std::string& cacheFolder, const std::string& urlFolder,
                                     const std::string& name) {
    PictureSources out;
    // No name is no picture, not a fault of the server's.
    if (name.empty()) return out;
    if (!isBaseName(name)) {
        engine::log("PictureNames: refused a picture name from the server");
        return out;
    }
    out.bundleFile = join(bundleFolder, name);
    out.localFile = join(cacheFolder, name);
    // Without a game host yet there is no address; the two files still serve.
    std::string url = join(urlFolder, name);
    if (QuorvelLib::ZelkWebImage::makeDownloadUrl(url, nullptr)) out.url = std::move(url);
    return out;
}

}  // namespace ferv
