/*
 * Measures the area a layout node covers, maps it from the device area to the window area, and
 * gives the result to a control found by name. The work starts when the node enters the stage, or
 * earlier through dosizer, which walks a whole tree. A target in a list cell gets only a size; a
 * target on a screen also gets a position and an anchor.
 */
#include "quorvel/controls/ZelkAutoSizer.h"

#include "engine/RefCast.h"
#include "quorvel/base/Create.h"
#include "quorvel/base/NodeContainer.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/scene/Scene.h"

namespace QuorvelLib {

namespace {

// The list cell the node lies in, or null.
ZelkItem* enclosingCell(engine::Node* node) {
    // The search starts at the parent, so a node is not its own cell, and the nearest cell wins
    // when cells are nested.
    for (engine::Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (auto* cell = engine::castTo<ZelkItem>(n)) return cell;
    return nullptr;
}

}  // namespace

void ZelkAutoSizer::onEnter() {
    engine::Node::onEnter();
    sizer();
}

void ZelkAutoSizer::sizer() {
    if (done) return;
    // Set before the early returns below, so a call that finds no metrics, screen or target still
    // counts as the one run.
    done = true;
    const float deviceW = ScreenMetrics::s_deviceWidth, deviceH = ScreenMetrics::s_deviceHeight;
    // Without screen metrics there is nothing to map to.
    if (deviceW <= 0.f || deviceH <= 0.f) return;
    const float offX = (ScreenMetrics::s_designWidth - deviceW) * 0.5f;
    const float offY = (ScreenMetrics::s_designHeight - deviceH) * 0.5f;
    const float winOffX = (ScreenMetrics::s_designWidth - ScreenMetrics::s_winWidth) * 0.5f;
    const float winOffY = (ScreenMetrics::s_designHeight - ScreenMetrics::s_winHeight) * 0.5f;
    // Both areas are centred in the design area. With widths of 1000 design, 800 device and 600
    // window, offX is 100 and winOffX is 200, so x = 100 maps to 200, 500 stays at 500, and 900
    // maps to 800.
    auto map = [&](const engine::Vec2& p) {
        return engine::Vec2(winOffX + ScreenMetrics::s_winWidth * (p.x - offX) / deviceW,
                            winOffY + ScreenMetrics::s_winHeight * (p.y - offY) / deviceH);
    };
    const engine::Size own = getContentSize();
    const engine::Vec2 lowerLeft = map(convertToWorldSpace(engine::Vec2(0.f, 0.f)));
    const engine::Vec2 upperRight = map(convertToWorldSpace(engine::Vec2(own.width, own.height)));
    const engine::Size size(upperRight.x - lowerLeft.x, upperRight.y - lowerLeft.y);

    if (ZelkItem* cell = enclosingCell(this)) {
        if (engine::Node* control = cell->getControlByName<engine::Node>(target))
            control->setContentSize(size);
        // Returns even when the cell has no such control: the screen is not searched instead.
        return;
    }
    Scene* screen = Scene::getScene(this);
    if (!screen) return;
    engine::Node* control = screen->getControlByName<engine::Node>(target);
    if (!control) return;
    control->setContentSize(size);
    engine::Node* parent = control->getParent();
    // The mapped corner is in world space, so it is converted for the control's parent; the zero
    // anchor then makes that position the control's lower left corner.
    control->setPosition(parent ? parent->convertToNodeSpace(lowerLeft) : lowerLeft);
    control->setAnchorPoint(engine::Vec2(0.f, 0.f));
}

void ZelkAutoSizer::dosizer(engine::Node* node) {
    if (!node) return;
    if (auto* sizerNode = engine::castTo<ZelkAutoSizer>(node)) sizerNode->sizer();
    // A copy: sizing may move nodes but never reparents them; the copy keeps
    // the walk safe either way.
    std::vector<engine::Node*> children = node->getChildren();
    // The node itself was sized first, so an outer sizer has done its work before those below it
    // measure.
    for (engine::Node* child : children) dosizer(child);
}

ZelkAutoSizerLoader* ZelkAutoSizerLoader::loader() { return makeLoader<ZelkAutoSizerLoader>(); }

engine::Node* ZelkAutoSizerLoader::createNode(engine::Node*, engine::LayoutReader*) {
    auto* node = new ZelkAutoSizer();
    node->autorelease();
    return node;
}

void ZelkAutoSizerLoader::onHandlePropTypeText(engine::Node* node, engine::Node* parent,
                                               const std::string& name, const std::string& value,
                                               engine::LayoutReader* reader) {
    if (name == "target")
        static_cast<ZelkAutoSizer*>(node)->setTarget(value);
    else
        engine::NodeLoader::onHandlePropTypeText(node, parent, name, value, reader);
}

}  // namespace QuorvelLib
