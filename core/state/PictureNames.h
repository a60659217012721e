// Pictures that the server names (a user's Profile, an avatar's Name, a
// guild emblem) come from three places: a packaged file, a cached file and a
// download. The name arrives from the server and becomes part of a path and a
// URL, so it must be a plain base name; anything else gets no source at all
// and the control falls back to its own default picture.
#pragma once

#include <string>
#include <string_view>

namespace ferv {

struct PictureSources {
    std::string bundleFile;  // packaged picture, relative to the resource root
    std::string localFile;   // cache file, absolute
    std::string url;         // download address; the web image encodes the name as it sends
    bool empty() const { return bundleFile.empty() && localFile.empty() && url.empty(); }
};

class PictureNames {
public:
    // A plain file name: not empty, not "." or "..", no "/" or "\", no
    // control character.
    static bool isBaseName(std::string_view name);
    // folder + "/" + name with exactly one separator between them: textures
    // are cached by their path text, so "a//b" and "a/b" must not both occur.
    static std::string join(const std::string& folder, const std::string& name);
    // The same into out, whose room is reused; neither part may lie in out.
    static void joinInto(std::string_view folder, std::string_view name, std::string& out);
    // The three sources of a picture: all empty when the name is refused (one
    // log line); no URL when urlFolder does not make a valid download address.
    static PictureSources sources(const std::string& bundleFolder, const std::string& cacheFolder,
                                  const std::string& urlFolder, const std::string& name);
    // The same into out, whose room is reused; no argument may lie in out.
    static void sourcesInto(std::string_view bundleFolder, std::string_view cacheFolder,
                            std::string_view urlFolder, std::string_view name, PictureSources& out);
};

}  // namespace ferv
