// A layout file as parsed and checked, before any node exists: the node
// tree with its typed properties, custom properties and keyframes, the
// sequences and their channels. The reader builds nodes only from a document
// that parsed completely, so a broken file never leaves half a tree behind.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/LayoutInterfaces.h"
#include "engine/NodeLoader.h"
#include "engine/TimelineManager.h"

namespace engine {

class NodeLoaderLibrary;

struct LayoutKeyframeEntry {
    Keyframe keyframe;  // frame left null; displayFrame keyframes name it below
    std::string sheet;
    std::string file;
};

struct LayoutTrackEntry {
    int sequenceId = 0;
    std::string property;
    std::vector<LayoutKeyframeEntry> keyframes;
};

struct LayoutNodeEntry {
    std::string className;
    std::string where;  // "root.children[1]", for messages
    std::string member;
    BlockTarget memberTarget = BlockTarget::None;
    std::vector<LayoutProperty> properties;
    std::vector<std::pair<std::string, LayoutValue>> customProperties;
    std::vector<LayoutTrackEntry> tracks;
    std::vector<LayoutNodeEntry> children;
};

struct LayoutDocument {
    std::string file;
    LayoutNodeEntry root;
    std::vector<TimelineSequence> sequences;
    int autoPlaySequenceId = -1;
};

class LayoutParser {
public:
    // Deepest nesting of nodes, and of layout files inside layout files (the
    // reader reads nested files).
    static constexpr int kMaxNodeDepth = 128;
    static constexpr int kMaxFileDepth = 16;
    // Largest layout file read.
    static constexpr std::size_t kMaxFileBytes = 8u << 20;

    // rootPath is put before the names of the sounds of timelines. The
    // library is asked whether each class name is registered.
    LayoutParser(const NodeLoaderLibrary* library, const std::string& rootPath);

    // Reads and parses the file (through the file utilities). Null with the
    // reason in *error when it cannot be read or is not a valid layout. A
    // file read before with the same bytes gives the document parsed then
    // (LayoutCache); documents are never changed once parsed.
    std::shared_ptr<LayoutDocument> parseFile(const std::string& path, std::string* error);
    // The same for text already in memory; fileName names it in messages.
    std::shared_ptr<LayoutDocument> parseText(const std::string& text, const std::string& fileName,
                                              std::string* error);

    // True when a file name taken from a layout may become a path: not
    // empty, relative, no ".." part, no backslash, no control characters.
    static bool isSafeRelativeName(const std::string& name);

private:
    struct Context;

    std::shared_ptr<LayoutDocument> parseBytes(const char* text, std::size_t length,
                                               const std::string& fileName, std::string* error);

    const NodeLoaderLibrary* library_;
    std::string rootPath_;
};

}  // namespace engine
