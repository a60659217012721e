/*
 * Builds list cells from layout files, fills them from the row they are linked to and limits their
 * touches and drawing to the panel around them. loadCCB has to run first: it replaces the node
 * tree and empties the table of named controls that the opacity, container and binding steps work
 * on. A row is then linked, and bindItemContents plays its timelines and hands cell and row to the
 * binder. The parent searches lead from a control inside a cell back to that cell, its row and its
 * panel.
 */
#include "quorvel/lists/ZelkItem.h"

#include <cstdlib>
#include <vector>

#include "engine/LayoutReader.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "quorvel/base/Create.h"
#include "quorvel/controls/PressRules.h"
#include "quorvel/lists/NodeContentBinder.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkPanel.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/NodeGeometry.h"

namespace QuorvelLib {

namespace {

// A control inside a list cell takes a touch only where the cell's panel is,
// so cells scrolled partly out of their list cannot be pressed outside the
// visible area.
bool cellGate(engine::Node* control, const engine::Vec2& viewPoint) {
    // A control outside any cell, or in a cell that has no panel, is not restricted.
    ZelkItem* cell = ZelkItem::findParentZelkItem(control);
    if (cell == nullptr) return true;
    ZelkPanel* panel = cell->getPanel();
    if (panel == nullptr) return true;
    return isPointInNode(panel, viewPoint, 1.0f, 1.0f);
}

// Initialising this constant installs the gate before any cell is created here; the comma
// expression then yields true as the stored value.
const bool s_gateInstalled = (PressRules::setListCellGate(&cellGate), true);

// The result has at least one part even without a colon, so callers may read parts[0] unchecked.
// "a.png:64:32" gives "a.png", "64" and "32".
std::vector<std::string> splitSpec(const std::string& spec) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        auto colon = spec.find(':', start);
        parts.push_back(
            spec.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return parts;
}

}  // namespace

ZelkItem* ZelkItem::create() {
    (void)s_gateInstalled;
    auto* cell = new ZelkItem();
    return finishCreate(cell, cell->init());
}

ZelkItem::~ZelkItem() {}

void ZelkItem::setOpacity(uint8_t value) {
    // The cast gives null for other controls and for null entries, so both are passed over.
    for (const auto& entry : name2ControlMap)
        if (auto* sprite = dynamic_cast<engine::Sprite*>(entry.second)) sprite->setOpacity(value);
}

void ZelkItem::loadCCB(const char* file, engine::LayoutSelectorResolver* resolver) {
    removeAllChildrenWithCleanup(true);
    // The names of the old layout point at nodes that are gone now.
    name2ControlMap.clear();

    engine::LayoutReader* reader = engine::LayoutReader::create(nullptr, this, resolver, nullptr);
    // Held until the timeline manager has been taken from it below, then released.
    reader->retain();
    setCCBSelectSolver(resolver);
    reader->setRootPath("res/");
    const std::string path = file != nullptr ? file : "";
    engine::Node* root = reader->readNodeGraphFromFile(path, this);
    setAnimationManager(reader->getTimelineManager());
    reader->release();

    if (root != nullptr) {
        addChild(root);
        // The cell takes the size of its layout, which is what a list measures to place its rows.
        setContentSize(root->getContentSize());
        root->setPosition(engine::Vec2(0.f, 0.f));
        root->setAnchorPoint(engine::Vec2(0.f, 0.f));
    }
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    ignoreAnchorPointForPosition(false);
    // Has to follow the clearing of the names above, which would otherwise remove this entry.
    regeisterControl("#root#", this);
    // Stored even when the file could not be read, because the container uses this name to find
    // the pool a cell goes back to.
    ccbFile = path;
}

// Without a linked row the cell keeps what it last showed. When a row has both animation keys, the
// single play is started first and the looping one after it.
void ZelkItem::bindItemContents(bool) {
    ZelkItemData* row = LinkItemData;
    if (row == nullptr) return;
    if (VariantPtr once = row->getValue("#animation"))
        playActionWithTimes(std::string(once->getStringValue()), 1, false);
    if (VariantPtr loopAnimation = row->getValue("#loopanimation"))
        playActionWithTimes(std::string(loopAnimation->getStringValue()), -1, false);
    NodeContentBinder::sharedNodeContentBinder()->doBind(this, row);
}

void ZelkItem::showEffect(bool) {}

// Relies on the nesting of cell, item container and panel. A cell that is detached or nested
// anywhere else gives null.
ZelkPanel* ZelkItem::getPanel() const {
    engine::Node* parent = getParent();
    if (parent == nullptr) return nullptr;
    return dynamic_cast<ZelkPanel*>(parent->getParent());
}

ZelkItem* ZelkItem::findParentZelkItem(engine::Node* node) {
    if (node == nullptr) return nullptr;
    for (engine::Node* n = node->getParent(); n != nullptr; n = n->getParent())
        if (auto* cell = dynamic_cast<ZelkItem*>(n)) return cell;
    return nullptr;
}

// Also null when the cell found has no row linked at the moment.
ZelkItemData* ZelkItem::findParentZelkItemData(engine::Node* node) {
    ZelkItem* cell = findParentZelkItem(node);
    return cell != nullptr ? cell->getLinkItemData() : nullptr;
}

// An unknown name, a null entry or a control of another kind gives null. The names are copied on
// each call, so after loadCCB this has to be called again for the container to see the new ones.
NodeContainer* ZelkItem::getNodeContainerControl(const char* controlName) {
    if (controlName == nullptr) return nullptr;
    auto it = name2ControlMap.find(controlName);
    if (it == name2ControlMap.end() || it->second == nullptr) return nullptr;
    auto* container = dynamic_cast<NodeContainer*>(it->second);
    if (container == nullptr) return nullptr;
    container->setName2ControlMap(name2ControlMap);
    return container;
}

void ZelkItem::onLoadImage(engine::Sprite* sprite, const std::string& spec) {
    if (sprite == nullptr) return;
    const std::vector<std::string> parts = splitSpec(spec);
    const std::string& path = parts[0];
    // A missing file leaves the sprite's present picture, anchor and scale untouched.
    if (path.empty() || !FileManager::isFileExist(path)) return;
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* texture = cache != nullptr ? cache->addImage(path) : nullptr;
    if (texture == nullptr) return;
    const engine::Vec2 anchor = sprite->getAnchorPoint();
    const engine::Size size = texture->getContentSize();
    sprite->setTexture(texture);
    // The rectangle is set to the whole texture, as the one left from the previous picture may
    // have another size.
    sprite->setTextureRect(engine::Rect(0.f, 0.f, size.width, size.height));
    sprite->setAnchorPoint(anchor);
    sprite->ignoreAnchorPointForPosition(false);
    // Both numbers are needed, and an empty texture is skipped to avoid dividing by zero. A 128 by
    // 64 texture with "64:64" gets scales of 0.5 and 1. Text that is not a number reads as 0.
    if (parts.size() >= 3 && size.width > 0.f && size.height > 0.f) {
        const float w = std::strtof(parts[1].c_str(), nullptr);
        const float h = std::strtof(parts[2].c_str(), nullptr);
        sprite->setScaleX(w / size.width);
        sprite->setScaleY(h / size.height);
    }
}

void ZelkItem::onCheckBoxHide(engine::Ref*) {}
void ZelkItem::onCheckBoxChange(engine::Ref*) {}

// The animation is stopped while the node's own state is still in place, before the base class
// cleans up.
void ZelkItem::cleanup() {
    AnimationPlayer::stopAnimation();
    ZelkControl::cleanup();
}

// Converts two opposite corners of the cell to panel space and skips the cell and its children
// when they lie past one side. In a panel 300 high, a cell from 310 to 360 is skipped, while one
// from -20 to 30 is drawn.
void ZelkItem::visit(engine::Recorder& recorder, const engine::AffineTransform& parentToWorld) {
    ZelkPanel* panel = getPanel();
    if (panel != nullptr && panel->getWithClip() && isVisible()) {
        const engine::Size own = getContentSize();
        const engine::Vec2 low =
            panel->convertToNodeSpace(convertToWorldSpace(engine::Vec2(0.f, 0.f)));
        const engine::Vec2 high =
            panel->convertToNodeSpace(convertToWorldSpace(engine::Vec2(own.width, own.height)));
        const engine::Size box = panel->getContentSize();
        if (high.y < 0.f || high.x < 0.f || low.y > box.height || low.x > box.width) return;
    }
    ZelkControl::visit(recorder, parentToWorld);
}

}  // namespace QuorvelLib
