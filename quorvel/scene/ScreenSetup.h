// Start-up screen setup: the design size, content scale, device metrics and
// resource search paths for the window, from the resource-path file, and the
// shader programs of the library's visual effects.
#pragma once

#include <string>

namespace QuorvelLib {

class ScreenSetup {
public:
    // Where our packaging keeps the resource-path file.
    static constexpr const char* kResourcePathsFile = "res/ResourcePaths.json";

    // One entry of the resource-path file.
    struct Entry {
        int width = 0;
        int height = 0;
        int frameWidth = 0;
        int frameHeight = 0;
        float scale = 0.f;
    };

    // Fills the screen metrics of QuorvelLib::Director, the engine's content
    // scale and design resolution, and the search paths (cache "datas",
    // library "datas", packaged "datas"). A missing or broken file, or an
    // entry without all five positive members, changes nothing and answers
    // false with the reason: the start-up must stop rather than run with a
    // content scale of 1/0.
    static bool initResourcePaths(int width, int height, bool landscape,
                                  std::string* error = nullptr);
    // Picks the entry for the window ("%dx%d", else "default") from the text
    // of a resource-path file; false with the reason when there is none or it
    // is incomplete.
    static bool chooseEntry(const std::string& fileName, int width, int height, Entry& entry,
                            std::string* error);

    // Builds a program from the two files (resolved to full paths), binds the
    // flagged attributes (position 0, colour 1, texture coordinates 2), links
    // it, updates its uniforms and caches it under name. False when either
    // file cannot be read.
    static bool loadShader(const std::string& name, const std::string& vertexFile,
                           const std::string& fragmentFile, bool position, bool color,
                           bool texCoord);
    // The "GRAY", "FSB" and "BORDER" programs from res/shaders, all three
    // attributes bound. False when one could not be loaded.
    static bool loadLibraryShaders();

    // A further resource folder, searched after the cache's and the
    // library's "datas" and before the packaged resources; empty for none.
    // The headless runner puts the files it generates for a run there.
    static std::string s_extraResourceRoot;
};

}  // namespace QuorvelLib
