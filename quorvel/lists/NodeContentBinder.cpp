/*
 * Turns a map of text keys into property changes on the nodes of a layout. doBind splits each key
 * into a control name and a property, finds the control in its container and hands the value to
 * doBindNode, which picks one handler by the node's dynamic type. Handlers chain through their
 * bool result: a false from a general handler lets the more specific one try its own names. An
 * "Item" value leads back to doBind for a nested cell. The binder keeps no state between calls.
 */
#include "quorvel/lists/NodeContentBinder.h"

#include <algorithm>
#include <vector>

#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "quorvel/base/NodeContainer.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/LayoutMarkers.h"
#include "quorvel/controls/ZelkBMLabel.h"
#include "quorvel/controls/ZelkControl.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/controls/ZelkMemo.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/lists/NodeContentData.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkPanel.h"
#include "quorvel/util/Variant.h"

namespace QuorvelLib {

// Made at the first call and held by a plain pointer, the instance is not destroyed at exit.
NodeContentBinder* NodeContentBinder::sharedNodeContentBinder() {
    static NodeContentBinder* shared = new NodeContentBinder();
    return shared;
}

NodeContentBinder::~NodeContentBinder() {}

std::string NodeContentBinder::trim(const std::string& text) {
    const char* blanks = " \t\n\r";
    const auto first = text.find_first_not_of(blanks);
    // Text of blanks only has nothing to keep, and substr would throw if it were given npos as its
    // start. For " a b " first is 1 and last is 3, so substr(1, 3) gives "a b".
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Sets the properties in a first pass and refreshes controls in a second. Entries for the same
// property apply in key order, so of "title.String.1" and "title.String.2" the second one stays.
void NodeContentBinder::doBind(NodeContainer* container, NodeContentData* data) {
    if (container == nullptr || data == nullptr) return;
    std::vector<engine::Node*> touched;
    for (const auto& entry : data->getValueMap()) {
        const std::string& key = entry.first;
        if (!entry.second) continue;
        const auto dot = key.find('.');
        if (dot == std::string::npos) continue;
        // The property is the part between the first and second dot; what follows only affects the
        // key's order. "title . String.2" gives the control "title" and the property "String".
        const auto nextDot = key.find('.', dot + 1);
        const std::string controlName = trim(key.substr(0, dot));
        const std::string property = trim(key.substr(
            dot + 1, nextDot == std::string::npos ? std::string::npos : nextDot - dot - 1));

        engine::Node* target = nullptr;
        if (controlName == "self") {
            target = dynamic_cast<engine::Node*>(container);
        } else {
            const auto& controls = container->controls();
            auto found = controls.find(controlName);
            if (found != controls.end()) target = found->second;
        }
        if (target == nullptr) continue;
        doBindNode(target, property, *entry.second);
        // A control with several keys is listed once. It is listed even when its handler did not
        // know the property.
        if (std::find(touched.begin(), touched.end(), target) == touched.end())
            touched.push_back(target);
    }
    // Refreshing waits until the whole map is applied, so updateContent runs on final values and
    // not on a half-bound control.
    for (engine::Node* node : touched)
        if (auto* control = dynamic_cast<ZelkControl*>(node)) control->updateContent();
}

// The first match wins, so the order of the tests matters. ZelkLabel is an engine::LabelTTF, which
// is an engine::Sprite, so the most derived type comes first; with Sprite ahead, "String" on a
// label would reach doBindNodeSprite and be lost. The handler's result is dropped, so an unknown
// property passes silently.
void NodeContentBinder::doBindNode(engine::Node* node, const std::string& property,
                                   const Variant& value) {
    if (node == nullptr) return;
    if (auto* bmLabel = dynamic_cast<ZelkBMLabel*>(node)) {
        doBindZelkBMLabel(bmLabel, property, value);
    } else if (auto* actor = dynamic_cast<Actor*>(node)) {
        doBindActor(actor, property, value);
    } else if (auto* holder = dynamic_cast<PartHolder*>(node)) {
        doBindPartHolder(holder, property, value);
    } else if (auto* hlist = dynamic_cast<ZelkHList*>(node)) {
        doBindHList(hlist, property, value);
    } else if (auto* bar = dynamic_cast<ZelkProgressBar*>(node)) {
        doBindNodeZelkProgressBar(bar, property, value);
    } else if (auto* web = dynamic_cast<ZelkWebImage*>(node)) {
        doBindNodeZelkWebImage(web, property, value);
    } else if (auto* memo = dynamic_cast<ZelkMemo*>(node)) {
        doBindNodeZelkMemo(memo, property, value);
    } else if (auto* zelkLabel = dynamic_cast<ZelkLabel*>(node)) {
        doBindNodeZelkLabel(zelkLabel, property, value);
    } else if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) {
        doBindNodeFontLabel(label, property, value);
    } else if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        doBindNodeSprite(sprite, property, value);
    } else if (auto* layer = dynamic_cast<engine::LayerColor*>(node)) {
        doBindNodeColorLayer(layer, property, value);
    } else {
        doBindNodeGeneric(node, property, value);
    }
}

// Other handlers call this first and go on to their own names only when it returns false. Names
// match exactly, case included. True means the name was known, not that the value fitted.
bool NodeContentBinder::doBindNodeGeneric(engine::Node* node, const std::string& p,
                                          const Variant& v) {
    if (p == "Scale") {
        node->setScale(v.getFloatValue());
    } else if (p == "ScaleX") {
        node->setScaleX(v.getFloatValue());
    } else if (p == "ScaleY") {
        node->setScaleY(v.getFloatValue());
    } else if (p == "Rotation") {
        node->setRotation(v.getFloatValue());
    } else if (p == "RotationX") {
        node->setSkewX(v.getFloatValue());
    } else if (p == "RotationY") {
        node->setSkewY(v.getFloatValue());
    } else if (p == "Position") {
        node->setPosition(v.getPointValue());
    } else if (p == "PositionX") {
        node->setPositionX(v.getFloatValue());
    } else if (p == "PositionY") {
        node->setPositionY(v.getFloatValue());
    } else if (p == "Visible") {
        node->setVisible(v.getBoolValue());
    } else if (p == "ContentSize") {
        node->setContentSize(v.getSizeValue());
    } else if (p == "AnchorPoint") {
        node->setAnchorPoint(v.getPointValue());
    } else if (p == "Tag") {
        node->setTag(v.getIntValue());
    } else {
        return false;
    }
    return true;
}

bool NodeContentBinder::doBindNodeColored(engine::Node* node, const std::string& p,
                                          const Variant& v) {
    if (p == "Color") {
        node->setColor(v.getColor3Value());
    } else if (p == "Opacity") {
        node->setOpacity(v.getByteValue());
    } else {
        return false;
    }
    return true;
}

bool NodeContentBinder::doBindNodeColorLayer(engine::LayerColor* node, const std::string& p,
                                             const Variant& v) {
    return doBindNodeGeneric(node, p, v) || doBindNodeColored(node, p, v);
}

bool NodeContentBinder::doBindNodeTextured(engine::Sprite* node, const std::string& p,
                                           const Variant& v) {
    if (p != "BlendFunc") return false;
    node->setBlendFunc(v.getBlendFuncValue());
    return true;
}

bool NodeContentBinder::doBindNodeSprite(engine::Sprite* node, const std::string& p,
                                         const Variant& v) {
    if (doBindNodeGeneric(node, p, v) || doBindNodeColored(node, p, v) ||
        doBindNodeTextured(node, p, v))
        return true;
    if (p != "File") return false;
    // A picture that does not load leaves the sprite as it was.
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* texture = cache != nullptr ? cache->addImage(v.getStringValue()) : nullptr;
    if (texture != nullptr) {
        const engine::Size size = texture->getContentSize();
        node->setTexture(texture);
        // The rectangle is set to the whole new picture, since the one in use may stem from
        // another size. A 64 by 32 texture gives (0, 0, 64, 32).
        node->setTextureRect(engine::Rect(0.f, 0.f, size.width, size.height));
    }
    // A failed load still counts as handled, so doBindNodeFontLabel does not go on to try "File"
    // against its own names.
    return true;
}

bool NodeContentBinder::doBindNodeFontLabel(engine::LabelTTF* node, const std::string& p,
                                            const Variant& v) {
    if (doBindNodeSprite(node, p, v)) return true;
    if (p == "String") {
        node->setString(v.getStringValue());
    } else if (p == "FontName") {
        node->setFontName(v.getStringValue());
    } else if (p == "FontSize") {
        node->setFontSize(v.getFloatValue());
    } else if (p == "VerticalAlignment") {
        // The int is cast without a range check, so the data has to hold the number of an existing
        // alignment value; the horizontal case works alike.
        node->setVerticalAlignment(static_cast<engine::TextVAlignment>(v.getIntValue()));
    } else if (p == "HorizontalAlignment") {
        node->setHorizontalAlignment(static_cast<engine::TextHAlignment>(v.getIntValue()));
    } else if (p == "Dimensions") {
        node->setDimensions(v.getSizeValue());
    } else {
        return false;
    }
    return true;
}

bool NodeContentBinder::doBindNodeZelkWebImage(ZelkWebImage* node, const std::string& p,
                                               const Variant& v) {
    if (doBindNodeGeneric(node, p, v) || doBindNodeColored(node, p, v)) return true;
    if (p == "Url") {
        node->setUrl(v.getStringValue());
    } else if (p == "LocalFilePath") {
        node->setLocalFilePath(v.getStringValue());
    } else if (p == "BoundleFilePath") {
        node->setBoundleFilePath(v.getStringValue());
    } else {
        return false;
    }
    return true;
}

// Does not fall back to doBindNodeGeneric: for a progress bar, names such as "Visible" or "Scale"
// return false and change nothing.
bool NodeContentBinder::doBindNodeZelkProgressBar(ZelkProgressBar* node, const std::string& p,
                                                  const Variant& v) {
    if (p != "Length") return false;
    node->setLength(v.getFloatValue());
    return true;
}

bool NodeContentBinder::doBindNodeZelkMemo(ZelkMemo* node, const std::string& p, const Variant& v) {
    if (p != "String") return false;
    node->setString(v.getStringValue());
    return true;
}

bool NodeContentBinder::doBindHList(ZelkHList* node, const std::string& p, const Variant& v) {
    if (doBindNodeGeneric(node, p, v)) return true;
    if (p != "Items") return false;
    // Row callbacks of the nested list go where those of the enclosing list go.
    engine::LayoutSelectorResolver* holder = nullptr;
    // Climbs from the parent and stops at the nearest ZelkPanel. If that panel has no item
    // container, or there is no panel, holder stays null and null is set below.
    for (engine::Node* up = node->getParent(); up != nullptr; up = up->getParent()) {
        if (auto* panel = dynamic_cast<ZelkPanel*>(up)) {
            if (panel->getItemContainer() != nullptr)
                holder = panel->getItemContainer()->getEventHolder();
            break;
        }
    }
    // Emptying first makes a rebind replace the old rows instead of adding to them.
    node->clear(true);
    node->setWithClip(true);
    node->setAnimationAddType(-1);
    if (node->getItemContainer() != nullptr) node->getItemContainer()->setEventHolder(holder);
    ZelkItemDataList* rows = v.getItemDataListValue();
    // A value of another kind holds no rows: the list stays empty.
    if (rows == nullptr) return true;
    // addItems works on its own list, so changes it makes there do not reach the one the Variant
    // holds, which other maps may share.
    ZelkItemDataList copy = *rows;
    node->addItems(copy, false, false);
    return true;
}

bool NodeContentBinder::doBindPartHolder(PartHolder* node, const std::string& p, const Variant& v) {
    if (doBindNodeGeneric(node, p, v)) return true;
    if (p != "Item") return false;
    ZelkItemData* row = v.getItemDataValue();
    // A value of another kind holds no row: nothing to nest.
    if (row == nullptr) return true;

    ZelkItem* cell = nullptr;
    if (!node->getChildren().empty()) cell = dynamic_cast<ZelkItem*>(node->getChildren()[0]);
    // The layout is loaded again only when the file differs. A reused cell keeps what an earlier
    // row set for keys that the new row leaves out.
    if (cell == nullptr || cell->getCCBFile() != row->getCCBFile()) {
        node->removeAllChildrenWithCleanup(true);
        // The search starts at the holder because the new cell has no parent yet. Outside a
        // ZelkItem, loadCCB gets a null solver.
        ZelkItem* enclosing = ZelkItem::findParentZelkItem(node);
        cell = ZelkItem::create();
        if (cell == nullptr) return true;
        cell->loadCCB(row->getCCBFile().c_str(),
                      enclosing != nullptr ? enclosing->getCCBSelectSolver() : nullptr);
        node->addChild(cell);
    }
    // doBind skips these two keys because they have no dot, so they are played here, with count 1
    // for a single run and -1 for the loop. If both exist, the loop starts second.
    if (VariantPtr once = row->getValue("#animation"))
        cell->playActionWithTimes(std::string(once->getStringValue()), 1, false);
    if (VariantPtr loop = row->getValue("#loopanimation"))
        cell->playActionWithTimes(std::string(loop->getStringValue()), -1, false);
    // The row is itself a content map, so an "Item" or "Items" key in it nests one level deeper.
    doBind(cell, row);
    return true;
}

bool NodeContentBinder::doBindActor(Actor* node, const std::string& p, const Variant& v) {
    if (doBindNodeGeneric(node, p, v)) return true;
    if (p == "Animation") {
        node->playActionWithTimes(std::string(v.getStringValue()), 1, false);
    } else if (p == "LoopAnimation") {
        node->playActionWithTimes(std::string(v.getStringValue()), -1, false);
    } else {
        return false;
    }
    return true;
}

bool NodeContentBinder::doBindZelkBMLabel(ZelkBMLabel* node, const std::string& p,
                                          const Variant& v) {
    if (doBindNodeGeneric(node, p, v)) return true;
    if (p != "String") return false;
    node->setString(v.getStringValue());
    return true;
}

// Ends the longest chain: the generic, colour, blend, sprite and label names are tried before the
// effect names.
bool NodeContentBinder::doBindNodeZelkLabel(ZelkLabel* node, const std::string& p,
                                            const Variant& v) {
    if (doBindNodeFontLabel(node, p, v)) return true;
    if (p == "EffectType") {
        node->setEffectType(v.getIntValue());
    } else if (p == "EffectColor") {
        node->setEffectColor(v.getColor3Value());
    } else if (p == "EffectOpacity") {
        // The number is read as an int and only widened, not scaled: 128 arrives as 128.0.
        node->setEffectOpacity(static_cast<float>(v.getIntValue()));
    } else {
        return false;
    }
    return true;
}

}  // namespace QuorvelLib
