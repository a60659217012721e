/*
 * Turns a parsed layout document into a live node tree. The public read calls parse first and then
 * enter readDocument, which resets the per-read state, lets buildFile and the recursive buildNode
 * create the nodes, and hands over members only after the whole tree succeeded. Loaders call back
 * into the reader while a property is applied, for example to build a nested file, which re-enters
 * buildFile with its own timeline manager. The current file, root, entry and property are shared
 * members, so nested work must save and restore them. A failure sets failed_, which unwinds the
 * recursion and makes the read answer null.
 */
#include "engine/LayoutReader.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/LayoutDocument.h"
#include "engine/Node.h"
#include "engine/NodeLoader.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/RefCast.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/TimelineManager.h"

namespace engine {

namespace {

// One stack shared by all readers, innermost read last. It has no lock, so reads are expected to
// stay on one thread.
std::vector<LayoutReader*>& readerStack() {
    static std::vector<LayoutReader*> stack;
    return stack;
}

// Makes the reader current for the length of a read, also when loaders read
// layouts of their own inside it.
struct CurrentReader {
    explicit CurrentReader(LayoutReader* r) { readerStack().push_back(r); }
    ~CurrentReader() { readerStack().pop_back(); }
};

}  // namespace

// The timeline manager is made here already, so getTimelineManager() can be used before the first
// read. That read then fills this same manager.
LayoutReader* LayoutReader::create(NodeLoaderLibrary* library, LayoutMemberAssigner* assigner,
                                   LayoutSelectorResolver* resolver,
                                   LayoutNodeLoaderListener* listener) {
    auto* r = new LayoutReader();
    r->library_ = library ? library : NodeLoaderLibrary::getInstance();
    r->library_->retain();
    r->assigner_ = assigner;
    r->resolver_ = resolver;
    r->listener_ = listener;
    r->timelines_ = TimelineManager::create();
    r->timelines_->retain();
    r->autorelease();
    return r;
}

LayoutReader::~LayoutReader() {
    releaseAndClear(timelines_);
    releaseAndClear(library_);
}

LayoutReader* LayoutReader::getCurrentReader() {
    return readerStack().empty() ? nullptr : readerStack().back();
}

Node* LayoutReader::readNodeGraphFromFile(const std::string& path, Ref* owner) {
    return readNodeGraphFromFile(path, owner, Director::getInstance()->getWinSize());
}

Node* LayoutReader::readNodeGraphFromFile(const std::string& path, Ref* owner,
                                          const Size& parentSize) {
    // Cleared before parsing, so the error and warnings describe this read only. A file that does
    // not parse returns before readDocument, which leaves the timelines of the previous read in
    // place.
    lastError_.clear();
    warnings_.clear();
    LayoutParser parser(library_, rootPath_);
    std::shared_ptr<LayoutDocument> document = parser.parseFile(path, &lastError_);
    if (!document) return nullptr;
    return readDocument(document, owner, parentSize);
}

Node* LayoutReader::readNodeGraphFromString(const std::string& text, const std::string& fileName,
                                            Ref* owner) {
    lastError_.clear();
    warnings_.clear();
    LayoutParser parser(library_, rootPath_);
    std::shared_ptr<LayoutDocument> document = parser.parseText(text, fileName, &lastError_);
    if (!document) return nullptr;
    return readDocument(document, owner, Director::getInstance()->getWinSize());
}

Node* LayoutReader::readDocument(const std::shared_ptr<LayoutDocument>& document, Ref* owner,
                                 const Size& parentSize) {
    // Keep the reader itself alive: a loader may drop the last outside holder.
    retain();
    CurrentReader current(this);
    // The first read fills the manager from create(). Later reads get a fresh one, so sequences
    // and keyframes of two reads never mix and a caller that retained the old manager keeps it
    // intact.
    if (timelinesUsed_) {
        TimelineManager* fresh = TimelineManager::create();
        assignRetained(timelines_, fresh);
    }
    timelinesUsed_ = true;
    owner_ = owner;
    rootParentSize_ = parentSize;
    failed_ = false;
    pendingMembers_.clear();
    nestedDocuments_.clear();

    // The local pointer with its own reference keeps this manager valid to the end of the method,
    // even if timelines_ is replaced meanwhile.
    TimelineManager* timelines = timelines_;
    timelines->retain();
    Node* root = buildFile(*document, nullptr, timelines);
    if (failed_ || !root) {
        // Nothing of a broken file is handed over: no members, no timelines.
        timelines->clear();
        root = nullptr;
    } else {
        assignMembers();
    }
    // The pending entries hold plain node pointers, so they are dropped before the nodes are
    // released below. The nested documents can go too, as no entry of theirs is being built any
    // more.
    pendingMembers_.clear();
    nestedDocuments_.clear();
    // Gives back the reference buildNode took on each node. After a successful read the children
    // live on through their parents; after a failed one nothing here holds the partial tree any
    // longer.
    for (Node* n : builtRoots_) n->release();
    builtRoots_.clear();
    // A negative id means that no sequence starts by itself; 0 is a valid id. Starting this late
    // means that the members are already assigned when the sequence begins.
    if (root && timelines->getAutoPlaySequenceId() >= 0) {
        timelines->runSequence(timelines->getAutoPlaySequenceId(), 0.f);
    }
    timelines->release();
    owner_ = nullptr;
    currentRoot_ = nullptr;
    currentEntry_ = nullptr;
    currentFile_.clear();
    currentProperty_.clear();
    // This may delete the reader, so no member may be touched after it. The destructor of
    // CurrentReader runs later still, but it only pops the static stack.
    release();
    return root;
}

// Builds one file, outermost or nested, into the given manager. The root and file name of the
// enclosing file are put aside and restored, so a nested file has its own current root. The
// sequences go in before the nodes, because buildNode adds keyframes by sequence id.
Node* LayoutReader::buildFile(const LayoutDocument& document, Node* parent,
                              TimelineManager* timelines) {
    Node* savedRoot = currentRoot_;
    std::string savedFile = currentFile_;
    currentFile_ = document.file;
    currentRoot_ = nullptr;
    fileStack_.push_back(document.file);
    timelines->setOwner(owner_);
    for (const TimelineSequence& s : document.sequences) timelines->addSequence(s);
    timelines->setAutoPlaySequenceId(document.autoPlaySequenceId);

    Node* root = buildNode(document.root, parent, timelines);
    if (root) timelines->setRootNode(root);

    fileStack_.pop_back();
    currentRoot_ = savedRoot;
    currentFile_ = savedFile;
    return failed_ ? nullptr : root;
}

// Builds one node depth first: load, properties, tracks, members and custom properties, children,
// then the loaded callbacks. A null result always comes with failed_ set, so callers can stop
// without reporting again. The saved entry is restored on each way out, which keeps messages about
// the parent correct.
Node* LayoutReader::buildNode(const LayoutNodeEntry& entry, Node* parent,
                              TimelineManager* timelines) {
    if (failed_) return nullptr;
    const LayoutNodeEntry* savedEntry = currentEntry_;
    currentEntry_ = &entry;
    currentProperty_.clear();
    NodeLoader* loader = library_->getNodeLoader(entry.className);
    if (!loader) {
        fail("unknown class \"" + entry.className + "\"");
        currentEntry_ = savedEntry;
        return nullptr;
    }
    Node* node = loader->loadNode(parent, this);
    if (!node) {
        fail("the loader made no node");
        currentEntry_ = savedEntry;
        return nullptr;
    }
    // Held until the read ends, so a failed read frees everything at once.
    node->retain();
    builtRoots_.push_back(node);
    // The first node made in a file is its root. It is set before the properties are applied, so a
    // property of the root itself can already target the root through blockTarget.
    if (!currentRoot_) currentRoot_ = node;

    for (const LayoutProperty& p : entry.properties) {
        currentProperty_ = p.name;
        loader->parseProperty(node, parent, p, this);
        if (failed_) break;
    }
    currentProperty_.clear();
    // The loader gets this call also when a property has failed the read, so it cannot assume that
    // all properties were applied.
    loader->onPropertiesParsed(node, this);

    if (!failed_) {
        for (const LayoutTrackEntry& track : entry.tracks) {
            std::vector<Keyframe> keys;
            for (const LayoutKeyframeEntry& k : track.keyframes) {
                Keyframe key = k.keyframe;
                // The picture is resolved now rather than during playback. A missing one leaves a
                // null frame in the key and a warning, and the read goes on.
                if (!k.file.empty()) key.frame = resolveSpriteFrame(k.sheet, k.file);
                keys.push_back(key);
            }
            timelines->addKeyframes(node, track.sequenceId, track.property, keys);
        }
        // Only queued here; assignMembers delivers once the tree is complete. Root means the root
        // of the file this node is in, not of the outermost file. A node is queued before its
        // children.
        if (entry.memberTarget != BlockTarget::None) {
            Ref* target =
                entry.memberTarget == BlockTarget::Root ? static_cast<Ref*>(currentRoot_) : owner_;
            pendingMembers_.push_back({target, entry.member, node});
        }
        // Unlike members, custom properties are delivered at once, before the children exist. The
        // node itself is asked first, and the assigner only if the node does not take the value.
        for (const auto& custom : entry.customProperties) {
            bool taken = false;
            if (auto* own = castTo<LayoutMemberAssigner>(node))
                taken = own->onAssignCustomProperty(node, custom.first, custom.second);
            if (!taken && assigner_)
                assigner_->onAssignCustomProperty(node, custom.first, custom.second);
        }
    }
    if (!failed_) {
        // A child is attached only after its own subtree is finished. During its build it gets the
        // parent as an argument, but is not yet among the parent's children.
        for (const LayoutNodeEntry& childEntry : entry.children) {
            Node* child = buildNode(childEntry, node, timelines);
            if (!child) break;
            node->addChild(child);
        }
    }
    if (!failed_) {
        currentEntry_ = &entry;
        // Children have finished by now, so these calls run from the leaves up to the root. The
        // node's own listener and the reader's are both called, the node's first.
        if (auto* listener = castTo<LayoutNodeLoadedListener>(node))
            listener->onNodeLoaded(node, loader);
        if (listener_) listener_->onNodeLoaded(node, loader);
    }
    currentEntry_ = savedEntry;
    return failed_ ? nullptr : node;
}

Node* LayoutReader::buildNestedFile(const LayoutProperty& property, Node* parent,
                                    TimelineManager** fileTimelines) {
    *fileTimelines = nullptr;
    const std::string path = pathUnderRoot(property.text);
    // The stack already holds the outermost file. With a limit of 2, a file may be nested at stack
    // sizes 1 and 2, and is refused at 3.
    if (fileStack_.size() > static_cast<std::size_t>(LayoutParser::kMaxFileDepth)) {
        fail(path + ": layout files nested too deeply");
        return nullptr;
    }
    if (std::find(fileStack_.begin(), fileStack_.end(), path) != fileStack_.end()) {
        fail(path + ": the layout file includes itself");
        return nullptr;
    }
    // Ten nodes using one layout parse it once but build ten separate trees. The map also keeps
    // the document alive while currentEntry_ points into it.
    auto known = nestedDocuments_.find(path);
    std::shared_ptr<LayoutDocument> nested =
        known == nestedDocuments_.end() ? nullptr : known->second;
    if (!nested) {
        LayoutParser parser(library_, rootPath_);
        std::string error;
        nested = parser.parseFile(path, &error);
        if (!nested) {
            fail(error);
            return nullptr;
        }
        nestedDocuments_[path] = nested;
    }
    // buildNode clears the property name, so it is put back here. Otherwise a later message about
    // the outer property would lack its name.
    const LayoutNodeEntry* savedEntry = currentEntry_;
    std::string savedProperty = currentProperty_;
    TimelineManager* timelines = TimelineManager::create();
    Node* root = buildFile(*nested, parent, timelines);
    currentEntry_ = savedEntry;
    currentProperty_ = savedProperty;
    if (!root) return nullptr;
    // A nested file starts its own sequence as soon as it is built, while the outer tree may still
    // be under construction.
    if (timelines->getAutoPlaySequenceId() >= 0)
        timelines->runSequence(timelines->getAutoPlaySequenceId(), 0.f);
    *fileTimelines = timelines;
    return root;
}

// Each target may take its own member; the reader's assigner is the fallback. Comparing it with
// own keeps one object from being asked twice when it is both.
void LayoutReader::assignMembers() {
    for (const PendingMember& m : pendingMembers_) {
        bool taken = false;
        auto* own = castTo<LayoutMemberAssigner>(m.target);
        if (own) taken = own->onAssignMember(m.target, m.name, m.node);
        if (!taken && assigner_ && assigner_ != own)
            assigner_->onAssignMember(m.target, m.name, m.node);
    }
}

void LayoutReader::fail(const std::string& message) {
    // The first failure wins, since later ones are often only its consequences. With the files a
    // and b on the stack, the message starts with "a > b", followed by the node, the property and
    // the text.
    if (failed_) return;
    failed_ = true;
    // The chain of files, outermost first, so a fault in a nested file still
    // names the file that was asked for.
    std::string where;
    for (const std::string& f : fileStack_) where += (where.empty() ? "" : " > ") + f;
    if (where.empty()) where = currentFile_;
    if (currentEntry_) where += ": " + currentEntry_->where + " (" + currentEntry_->className + ")";
    if (!currentProperty_.empty()) where += ": property \"" + currentProperty_ + "\"";
    lastError_ = where + ": " + message;
}

void LayoutReader::warn(const std::string& message) {
    std::string where = currentFile_;
    if (currentEntry_) where += ": " + currentEntry_->where;
    if (!currentProperty_.empty()) where += ": property \"" + currentProperty_ + "\"";
    warnings_.push_back(where + ": " + message);
}

std::string LayoutReader::pathUnderRoot(const std::string& name) const { return rootPath_ + name; }

SpriteFrame* LayoutReader::resolveSpriteFrame(const std::string& sheet, const std::string& file) {
    if (!sheet.empty()) {
        SpriteFrameCache* cache = SpriteFrameCache::getInstance();
        const std::string sheetPath = pathUnderRoot(sheet);
        // A sheet is loaded on first use and found in the cache afterwards, also by later reads.
        if (!cache->isSheetLoaded(sheetPath) && !cache->addSpriteFramesWithFile(sheetPath)) {
            warn("the sheet \"" + sheetPath + "\" cannot be read");
            return nullptr;
        }
        SpriteFrame* frame = cache->getSpriteFrameByName(file);
        if (!frame) warn("the sheet \"" + sheetPath + "\" has no frame \"" + file + "\"");
        return frame;
    }
    const std::string path = pathUnderRoot(file);
    Texture2D* texture = TextureCache::getInstance()->addImage(path);
    if (!texture) {
        warn("the picture \"" + path + "\" cannot be read");
        return nullptr;
    }
    Size size = texture->getContentSize();
    // The frame covers the whole picture: a 64 by 32 texture gives the rectangle 0, 0, 64, 32.
    return SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height));
}

// Takes the raw number of a BlockTarget; a value outside the enum falls through the switch and
// gives null.
Ref* LayoutReader::blockTarget(int target) const {
    switch (static_cast<BlockTarget>(target)) {
        case BlockTarget::Owner:
            return owner_;
        case BlockTarget::Root:
            return currentRoot_;
        case BlockTarget::None:
            return nullptr;
    }
    return nullptr;
}

// An empty handler means that neither the target nor the reader's resolver knows the name.
// Reporting that is left to the caller.
MenuHandler LayoutReader::resolveMenuSelector(Ref* target, const std::string& name) {
    MenuHandler handler;
    auto* own = castTo<LayoutSelectorResolver>(target);
    if (own) handler = own->onResolveMenuSelector(target, name);
    if (!handler && resolver_ && resolver_ != own)
        handler = resolver_->onResolveMenuSelector(target, name);
    return handler;
}

ControlHandler LayoutReader::resolveControlSelector(Ref* target, const std::string& name) {
    ControlHandler handler;
    auto* own = castTo<LayoutSelectorResolver>(target);
    if (own) handler = own->onResolveControlSelector(target, name);
    if (!handler && resolver_ && resolver_ != own)
        handler = resolver_->onResolveControlSelector(target, name);
    return handler;
}

// Only the outermost root has no parent. The root of a nested file is built with the parent passed
// to buildNestedFile, so its percentages refer to that node.
Size LayoutReader::parentSizeOf(Node* parent) const {
    return parent ? parent->getContentSize() : rootParentSize_;
}

}  // namespace engine
