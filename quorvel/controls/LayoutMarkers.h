#pragma once
// Plain marker nodes of actor layouts: boxes that can be hit or that hit,
// named positions, placeholders for actors and places for nested row layouts.
#include <string>

#include "engine/Node.h"
#include "engine/NodeLoader.h"
#include "quorvel/base/Create.h"

namespace QuorvelLib {

// Makes a marker node through two-phase creation.
template <class T>
T* createMarker(T* node) {
    return finishCreate(node, node->init());
}

class CollisionBox : public engine::Node {
public:
    static CollisionBox* create() { return createMarker(new CollisionBox()); }

protected:
    CollisionBox() = default;
};

class AttackBox : public engine::Node {
public:
    static AttackBox* create() { return createMarker(new AttackBox()); }

protected:
    AttackBox() = default;
};

class VirtualPoint : public engine::Node {
public:
    static VirtualPoint* create() { return createMarker(new VirtualPoint()); }

protected:
    VirtualPoint() = default;
};

class VirtualActor : public engine::Node {
public:
    static VirtualActor* create() { return createMarker(new VirtualActor()); }
    virtual bool getFlipX() const { return flipX; }
    virtual bool getFlipY() const { return flipY; }
    // As on an actor: turning a flip on mirrors the scale; off only stores it.
    void setFlipX(bool flip);
    void setFlipY(bool flip);

protected:
    VirtualActor() = default;

private:
    bool flipX = false;
    bool flipY = false;
};

class PartHolder : public engine::Node {
public:
    static PartHolder* create() { return createMarker(new PartHolder()); }

protected:
    PartHolder() = default;
};

// Loaders that only create their node.
template <class T>
class MarkerLoader : public engine::NodeLoader {
public:
    MarkerLoader() = default;
    static MarkerLoader* loader() { return makeLoader<MarkerLoader>(); }

protected:
    engine::Node* createNode(engine::Node*, engine::LayoutReader*) override { return T::create(); }
};

typedef MarkerLoader<CollisionBox> CollisionBoxLoader;
typedef MarkerLoader<AttackBox> AttackBoxLoader;
typedef MarkerLoader<VirtualPoint> VirtualPointLoader;
typedef MarkerLoader<PartHolder> PartHolderLoader;

// "VirtualActor": "flipX" and "flipY" (check); a layout-file property is
// read and ignored.
class VirtualActorLoader : public engine::NodeLoader {
public:
    VirtualActorLoader() = default;
    static VirtualActorLoader* loader();
    void parseProperty(engine::Node* node, engine::Node* parent,
                       const engine::LayoutProperty& property,
                       engine::LayoutReader* reader) override;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& name,
                               bool value, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
