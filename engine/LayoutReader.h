// The layout reader: reads a layout file (our JSON format, LAYOUT_FORMAT.md)
// into a node tree through the loaders of a node-loader library, hands the
// named nodes and custom properties to the member assigner, resolves the
// callback names through the selector resolver, and fills the timeline
// manager of the file.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/LayoutInterfaces.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Node;
class NodeLoader;
class NodeLoaderLibrary;
class SpriteFrame;
class TimelineManager;
struct LayoutDocument;
struct LayoutNodeEntry;
struct LayoutProperty;

class LayoutReader : public Ref {
public:
    // The library is held with one reference (the shared one when null);
    // the assigner, resolver and listener are not held.
    static LayoutReader* create(NodeLoaderLibrary* library = nullptr,
                                LayoutMemberAssigner* assigner = nullptr,
                                LayoutSelectorResolver* resolver = nullptr,
                                LayoutNodeLoaderListener* listener = nullptr);
    ~LayoutReader() override;

    // Reads the file and answers its root node (autoreleased), or null when
    // the file cannot be read or is not a valid layout; getLastError() then
    // names the file, the node and the property. Percent positions and
    // sizes of the root are taken against parentSize (the window when
    // omitted). Named members are handed over once the whole tree is built,
    // in file order, so a failed read hands over nothing.
    Node* readNodeGraphFromFile(const std::string& path, Ref* owner = nullptr);
    Node* readNodeGraphFromFile(const std::string& path, Ref* owner, const Size& parentSize);
    // The same for layout text in memory (fileName names it in messages).
    Node* readNodeGraphFromString(const std::string& text, const std::string& fileName,
                                  Ref* owner = nullptr);

    // The timeline manager that the next read fills (and the last read
    // filled). A new one is made when a read starts after an earlier one.
    TimelineManager* getTimelineManager() const { return timelines_; }

    // Put before every file name a layout gives (nested layouts, pictures,
    // sheets, fonts). Stored as given: "res/" keeps its slash.
    void setRootPath(const std::string& rootPath) { rootPath_ = rootPath; }
    const std::string& getRootPath() const { return rootPath_; }
    // Multiplies scaled floats, scaled positions, sizes and scales.
    void setResolutionScale(float scale) { resolutionScale_ = scale; }
    float getResolutionScale() const { return resolutionScale_; }

    // The reader now reading (the innermost while loaders read layouts of
    // their own); null outside a read.
    static LayoutReader* getCurrentReader();
    // The name of the property being applied; "" between properties.
    const std::string& getCurrentPropertyName() const { return currentProperty_; }
    // The file being read; "" outside a read.
    const std::string& getCurrentFile() const { return currentFile_; }
    Ref* getOwner() const { return owner_; }
    // The root node of the file being built.
    Node* getCurrentRootNode() const { return currentRoot_; }

    LayoutMemberAssigner* getMemberAssigner() const { return assigner_; }
    LayoutSelectorResolver* getSelectorResolver() const { return resolver_; }
    LayoutNodeLoaderListener* getNodeLoaderListener() const { return listener_; }
    NodeLoaderLibrary* getNodeLoaderLibrary() const { return library_; }

    const std::string& getLastError() const { return lastError_; }
    // Things that did not stop the read (a picture that could not be found).
    const std::vector<std::string>& getWarnings() const { return warnings_; }

    // ---- Used by the loaders --------------------------------------------
    // Fails the read with a message about the current node and property.
    void fail(const std::string& message);
    bool hasFailed() const { return failed_; }
    void warn(const std::string& message);
    // A sheet frame, or the picture itself when sheet is empty; both names
    // are taken under the root folder. Null (with a warning) when missing.
    SpriteFrame* resolveSpriteFrame(const std::string& sheet, const std::string& file);
    // The root folder followed by name.
    std::string pathUnderRoot(const std::string& name) const;
    // Resolves a block's target and name: the target first when it is a
    // resolver itself, then the reader's resolver.
    MenuHandler resolveMenuSelector(Ref* target, const std::string& name);
    ControlHandler resolveControlSelector(Ref* target, const std::string& name);
    Ref* blockTarget(int target) const;
    // Builds the nested layout file of a "layoutFile" property.
    Node* buildNestedFile(const LayoutProperty& property, Node* parent,
                          TimelineManager** fileTimelines);
    // The content size percentages refer to for a node's parent.
    Size parentSizeOf(Node* parent) const;

private:
    LayoutReader() = default;
    Node* readDocument(const std::shared_ptr<LayoutDocument>& document, Ref* owner,
                       const Size& parentSize);
    Node* buildFile(const LayoutDocument& document, Node* parent, TimelineManager* timelines);
    Node* buildNode(const LayoutNodeEntry& entry, Node* parent, TimelineManager* timelines);
    void assignMembers();

    struct PendingMember {
        Ref* target;
        std::string name;
        Node* node;
    };

    NodeLoaderLibrary* library_ = nullptr;
    LayoutMemberAssigner* assigner_ = nullptr;
    LayoutSelectorResolver* resolver_ = nullptr;
    LayoutNodeLoaderListener* listener_ = nullptr;
    TimelineManager* timelines_ = nullptr;
    bool timelinesUsed_ = false;
    std::string rootPath_;
    float resolutionScale_ = 1.f;

    // State of the read in progress.
    Ref* owner_ = nullptr;
    Node* currentRoot_ = nullptr;
    const LayoutNodeEntry* currentEntry_ = nullptr;
    std::string currentFile_;
    std::string currentProperty_;
    Size rootParentSize_;
    bool failed_ = false;
    std::string lastError_;
    std::vector<std::string> warnings_;
    std::vector<PendingMember> pendingMembers_;
    std::vector<Node*> builtRoots_;       // retained while the read runs
    std::vector<std::string> fileStack_;  // files being built, outermost first
    // The nested files of the read in progress, each read once however many
    // nodes use it.
    std::map<std::string, std::shared_ptr<LayoutDocument>> nestedDocuments_;
};

}  // namespace engine
