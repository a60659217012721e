// kv-fuzz-seeds FOLDER: writes the seed corpus of every fuzz target into
// FOLDER/<target>/ (replacing what was there) and the dictionaries as
// FOLDER/<target>.dict.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "fuzz/seeds/Seeds.h"

namespace seeds {

// Empties the target's folder first, so seeds that are no longer written don't linger from an
// earlier run. The scratch folder is shared by all targets and is left as it is. With an error
// code passed, the filesystem calls report a failure there instead of throwing it.
Corpus::Corpus(const std::string& root, const std::string& target) : root_(root), target_(target) {
    std::error_code ignored;
    std::filesystem::remove_all(root_ + "/" + target_, ignored);
    std::filesystem::create_directories(root_ + "/" + target_, ignored);
    std::filesystem::create_directories(root_ + "/scratch", ignored);
}

// Characters outside letters, digits, dot, dash and underscore become underscores, so a name with
// a slash stays one file in the folder. Names that differ only in such characters end up as the
// same file, and the later one replaces the earlier.
void Corpus::add(const std::string& name, const std::string& bytes) {
    std::string file = name;
    for (char& c : file) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!plain) c = '_';
    }
    std::ofstream out(root_ + "/" + target_ + "/" + file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Corpus::add(const std::string& name, const std::vector<unsigned char>& bytes) {
    add(name, std::string(bytes.begin(), bytes.end()));
}

// Each call rewrites the whole file, so a writer has to pass all its tokens at once. The file lies
// beside the target's folder, and the constructor does not clear it.
void Corpus::dictionary(const std::vector<std::string>& tokens) {
    std::ofstream out(root_ + "/" + target_ + ".dict", std::ios::trunc);
    for (const std::string& token : tokens) {
        out << '"';
        // Reading the bytes as unsigned keeps those from 0x80 up above the 0x7F limit and within
        // two hex digits: 0xFF is written as \xFF. Quotes and backslashes are escaped the same
        // way, as they would otherwise end the token or start an escape.
        for (unsigned char c : token) {
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
                out << escaped;
            } else {
                out << c;
            }
        }
        out << "\"\n";
    }
}

std::string Corpus::scratch(const std::string& name) const { return root_ + "/scratch/" + name; }

}  // namespace seeds

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    // The names become the folder and dictionary names, so whatever runs a target has to use the
    // same ones.
    const std::vector<std::pair<const char*, std::function<void(seeds::Corpus&)>>> writers = {
        {"records", seeds::writeRecordSeeds}, {"texttable", seeds::writeTextTableSeeds},
        {"json", seeds::writeJsonSeeds},      {"layout", seeds::writeLayoutSeeds},
        {"tmx", seeds::writeTmxSeeds},        {"script", seeds::writeScriptSeeds},
        {"zip", seeds::writeZipSeeds},        {"png", seeds::writePngSeeds},
        {"jpeg", seeds::writeJpegSeeds},      {"http", seeds::writeHttpSeeds},
    };
    // The corpus is made inside the loop, so each folder is emptied just before its own writer
    // fills it.
    for (const auto& [target, write] : writers) {
        seeds::Corpus corpus(root, target);
        write(corpus);
    }
    std::error_code ignored;
    // Done once after the last writer, because the writers share this folder and some leave files
    // in it.
    std::filesystem::remove_all(root + "/scratch", ignored);
    return 0;
}
