#pragma once
// A card the user drags. It reports the start (1024), every step (1025) and
// the end (1026) of a drag as events; the screen decides where it lands and
// calls dockIn or undock.
#include <string>

#include "engine/LayoutInterfaces.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "quorvel/base/EventCollection.h"
#include "quorvel/base/NodeContainer.h"

namespace QuorvelLib {

class ZelkDockable;

class ZelkDraggable : public engine::Sprite,
                      public engine::TouchDelegate,
                      public NodeContainer,
                      public EventCollection,
                      public engine::LayoutNodeLoadedListener {
public:
    static const int kEventDragBegan = 1024;
    static const int kEventDragMoved = 1025;
    static const int kEventDragEnded = 1026;
    // Tags the docking move.
    static const int kDockActionTag = 1024;

    static ZelkDraggable* create();
    ~ZelkDraggable() override;

    virtual ZelkDockable* getCurrentDock() const { return currentDock; }
    virtual void setCurrentDock(ZelkDockable* dock) { currentDock = dock; }
    virtual engine::Vec2 getCrtPoint() const { return crtPoint; }
    virtual void setCrtPoint(const engine::Vec2& point) { crtPoint = point; }
    virtual engine::Vec2 getPrevPoint() const { return prevPoint; }
    virtual void setPrevPoint(const engine::Vec2& point) { prevPoint = point; }
    virtual bool getIsDraged() const { return isDraged; }
    virtual void setIsDraged(bool value) { isDraged = value; }
    virtual bool getIsDraggable() const { return isDraggable; }
    virtual void setIsDraggable(bool value) { isDraggable = value; }
    virtual bool getIsTappable() const { return isTappable; }
    virtual void setIsTappable(bool value) { isTappable = value; }
    // A targeted handler at priority 0 that swallows what it accepts.
    virtual void registerWithTouchDispatcher();
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    void onEnter() override;
    void onExit() override;

    void undock();
    // Re-parents into the dock, centred at once or with a short bouncing
    // move; the dock's earlier occupant moves into the old dock.
    void dockIn(ZelkDockable* dock, bool instant);

protected:
    ZelkDraggable() = default;

private:
    // Puts a card into a dock, keeping where it is on screen, then centres it.
    static void placeInDock(ZelkDraggable* card, ZelkDockable* dock,
                            const engine::Vec2& worldPosition, bool instant);
    static void centre(ZelkDraggable* card, ZelkDockable* dock, bool instant);

    ZelkDockable* currentDock = nullptr;
    engine::Vec2 crtPoint;
    engine::Vec2 prevPoint;
    bool isDraged = false;
    bool isDraggable = true;
    bool isTappable = true;
};

}  // namespace QuorvelLib

#include "engine/NodeLoaders.h"

namespace QuorvelLib {

// "ZelkDraggable": the engine's sprite properties, none of its own.
class ZelkDraggableLoader : public engine::SpriteLoader {
public:
    ZelkDraggableLoader() = default;
    static ZelkDraggableLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
