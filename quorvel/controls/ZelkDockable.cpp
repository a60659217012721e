#include "quorvel/controls/ZelkDockable.h"

#include "quorvel/base/Create.h"
#include "quorvel/controls/ZelkDraggable.h"

namespace QuorvelLib {

ZelkDockable* ZelkDockable::create() {
    auto* dock = new ZelkDockable();
    return finishCreate(dock, dock->init());
}

ZelkDockable::~ZelkDockable() {
    // An occupant kept alive elsewhere must not point at a dock that is gone.
    if (dockChild && dockChild->getCurrentDock() == this) dockChild->setCurrentDock(nullptr);
}

void ZelkDockable::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}

void ZelkDockable::setName(const std::string& value) {
    engine::Sprite::setName(value);
    ControlHeader::setName(value);
}

}  // namespace QuorvelLib

namespace QuorvelLib {

ZelkDockableLoader* ZelkDockableLoader::loader() { return makeLoader<ZelkDockableLoader>(); }

engine::Node* ZelkDockableLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkDockable::create();
}

}  // namespace QuorvelLib
