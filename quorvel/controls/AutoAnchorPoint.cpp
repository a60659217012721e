/*
 * Moves a node once, on its first entry to the stage, from its place in the design's reference
 * frame to the matching place in the window. The position goes from parent space to world space,
 * through mapToWindow, and back to parent space. The loader creates the node and fills its two
 * integer properties.
 */
#include "quorvel/controls/AutoAnchorPoint.h"

#include "quorvel/base/Create.h"
#include "quorvel/base/ScreenMetrics.h"

namespace QuorvelLib {

// Both frames are centred on the design area, so each offset is half the size difference and may
// be negative. With design width 1000, device 800 and window 1200, the offsets are 100 and -100: x
// = 300 lies a quarter into the device frame and maps to -100 + 0.25 * 1200 = 200.
engine::Vec2 AutoAnchorPoint::mapToWindow(const engine::Vec2& world) {
    const float designW = ScreenMetrics::s_designWidth, designH = ScreenMetrics::s_designHeight;
    const float deviceW = ScreenMetrics::s_deviceWidth, deviceH = ScreenMetrics::s_deviceHeight;
    const float winW = ScreenMetrics::s_winWidth, winH = ScreenMetrics::s_winHeight;
    // Without screen metrics (before the screen setup) a node keeps its place
    // instead of dividing by zero.
    if (deviceW <= 0.f || deviceH <= 0.f) return world;
    const float frameOffsetX = (designW - deviceW) * 0.5f;
    const float frameOffsetY = (designH - deviceH) * 0.5f;
    const float windowOffsetX = (designW - winW) * 0.5f;
    const float windowOffsetY = (designH - winH) * 0.5f;
    return engine::Vec2(windowOffsetX + (world.x - frameOffsetX) / deviceW * winW,
                        windowOffsetY + (world.y - frameOffsetY) / deviceH * winH);
}

void AutoAnchorPoint::onEnter() {
    engine::Node::onEnter();
    // A second pass would map a position that is already mapped and shift the node again.
    if (applied) return;
    engine::Node* parent = getParent();
    // Without a parent the position itself counts as the world point.
    engine::Vec2 p = parent ? parent->convertToWorldSpace(getPosition()) : getPosition();
    p = mapToWindow(p);
    setPosition(parent ? parent->convertToNodeSpace(p) : p);
    applied = true;
}

AutoAnchorPointLoader* AutoAnchorPointLoader::loader() {
    return makeLoader<AutoAnchorPointLoader>();
}

engine::Node* AutoAnchorPointLoader::createNode(engine::Node*, engine::LayoutReader*) {
    auto* node = new AutoAnchorPoint();
    // The caller gets no reference of its own and must retain the node to keep it.
    node->autorelease();
    return node;
}

void AutoAnchorPointLoader::onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                                           const std::string& name, int value,
                                                           engine::LayoutReader* reader) {
    auto* anchor = static_cast<AutoAnchorPoint*>(node);
    if (name == "anchorX")
        anchor->setAnchorX(value);
    else if (name == "anchorY")
        anchor->setAnchorY(value);
    else
        engine::NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value, reader);
}

}  // namespace QuorvelLib
