// An invisible layout node that, the first time it enters the stage, moves
// itself so that its place inside the design's reference frame lands at the
// same relative place inside the real window. Its children move with it.
#pragma once

#include <cstdint>

#include "engine/LayoutInterfaces.h"
#include "engine/Node.h"
#include "engine/NodeLoader.h"

namespace QuorvelLib {

using XAnchorType = int32_t;
using YAnchorType = int32_t;

class AutoAnchorPoint : public engine::Node, public engine::LayoutNodeLoadedListener {
public:
    AutoAnchorPoint() = default;
    virtual XAnchorType getAnchorX() const { return anchorX; }
    virtual void setAnchorX(XAnchorType value) { anchorX = value; }
    virtual YAnchorType getAnchorY() const { return anchorY; }
    virtual void setAnchorY(YAnchorType value) { anchorY = value; }
    void onNodeLoaded(engine::Node*, engine::NodeLoader*) override {}
    void onEnter() override;
    bool isApplied() const { return applied; }

    // Where a world point of the design's reference frame lands in the window,
    // from the screen metrics of QuorvelLib::Director.
    static engine::Vec2 mapToWindow(const engine::Vec2& world);

private:
    XAnchorType anchorX = 0;
    YAnchorType anchorY = 0;
    bool applied = false;
};

// Four anchoring flags; nothing in the library reads them.
class AutoAnchor {
public:
    AutoAnchor() = default;
    virtual bool getAnchorLeft() const { return anchorLeft; }
    virtual void setAnchorLeft(bool v) { anchorLeft = v; }
    virtual bool getAnchorBottom() const { return anchorBottom; }
    virtual void setAnchorBottom(bool v) { anchorBottom = v; }
    virtual bool getAnchorRight() const { return anchorRight; }
    virtual void setAnchorRight(bool v) { anchorRight = v; }
    virtual bool getAnchorTop() const { return anchorTop; }
    virtual void setAnchorTop(bool v) { anchorTop = v; }
    virtual ~AutoAnchor() = default;

private:
    bool anchorLeft = false;
    bool anchorBottom = false;
    bool anchorRight = false;
    bool anchorTop = false;
};

// "AutoAnchorPoint": "anchorX", "anchorY" (integerLabeled).
class AutoAnchorPointLoader : public engine::NodeLoader {
public:
    static AutoAnchorPointLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                        const std::string& name, int value,
                                        engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
