#pragma once
// A slot that one draggable card docks into.
#include <string>

#include "engine/LayoutInterfaces.h"
#include "engine/Sprite.h"
#include "quorvel/base/ControlHeader.h"

namespace QuorvelLib {

class ZelkDraggable;

class ZelkDockable : public engine::Sprite,
                     public ControlHeader,
                     public engine::LayoutNodeLoadedListener {
public:
    static ZelkDockable* create();
    ~ZelkDockable() override;

    virtual ZelkDraggable* getDockChild() const { return dockChild; }
    virtual void setDockChild(ZelkDraggable* child) { dockChild = child; }
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    // The registry names a header node; both names stay the same.
    void setName(const std::string& value) override;
    const std::string& getName() const override { return ControlHeader::getName(); }

protected:
    ZelkDockable() = default;

private:
    // Not owned: the occupant is a child in the node tree.
    ZelkDraggable* dockChild = nullptr;
};

}  // namespace QuorvelLib

#include "engine/NodeLoaders.h"

namespace QuorvelLib {

// "ZelkDockable": the engine's sprite properties, none of its own.
class ZelkDockableLoader : public engine::SpriteLoader {
public:
    ZelkDockableLoader() = default;
    static ZelkDockableLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
