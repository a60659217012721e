#include "quorvel/controls/ZelkDockable.h"

#include "quorvel/controls/ZelkDraggable.h"

namespace QuorvelLib {

ZelkDockable* ZelkDockable::create() {
    ZelkDockable* dock = new ZelkDockable();
    if (!dock->init()) {
        delete dock;
        return nullptr;
    }
    dock->autorelease();
    return dock;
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

ZelkDockableLoader* ZelkDockableLoader::loader() {
    ZelkDockableLoader* loader = new ZelkDockableLoader();
    loader->autorelease();
    return loader;
}

engine::Node* ZelkDockableLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkDockable::create();
}

}  // namespace QuorvelLib
