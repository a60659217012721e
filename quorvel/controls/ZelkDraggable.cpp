/*
 * Moves a card with the finger and swaps cards between slots. Touches arrive from the dispatcher
 * while the card is in the scene, shift the card and go out as events; no touch handler docks the
 * card itself. Card and slot point at each other through currentDock and dockChild without owning,
 * so the two ends have to be changed together. dockIn takes both cards out of the tree first and
 * then puts them back through placeInDock, which ends in centre.
 */
#include "quorvel/controls/ZelkDraggable.h"

#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/base/Create.h"
#include "quorvel/controls/ZelkDockable.h"
#include "quorvel/util/NodeGeometry.h"

namespace QuorvelLib {

namespace {

const float kDockMoveSeconds = 0.3f;

// A position is given in the parent's space, so the conversion goes through the parent; a node
// without one yields a default vector.
engine::Vec2 worldPositionOf(const engine::Node* node) {
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : engine::Vec2();
}

}  // namespace

ZelkDraggable* ZelkDraggable::create() {
    auto* card = new ZelkDraggable();
    return finishCreate(card, card->init());
}

// The slot holds a plain pointer, so a dying card takes itself out, but it leaves alone a slot
// that already names another card.
ZelkDraggable::~ZelkDraggable() {
    if (currentDock && currentDock->getDockChild() == this) currentDock->setDockChild(nullptr);
}

void ZelkDraggable::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

void ZelkDraggable::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // Not yet shown, it registers on its enter (see ZelkSimpleButton).
    if (isRunning()) registerWithTouchDispatcher();
}

void ZelkDraggable::onEnter() {
    engine::Sprite::onEnter();
    registerWithTouchDispatcher();
}

void ZelkDraggable::onExit() {
    engine::Sprite::onExit();
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

bool ZelkDraggable::onTouchBegan(engine::Touch* touch) {
    if (!isVisible() || !isPointInNode(this, touch->getLocationInView(), 1.0f)) return false;
    excuteEvent(kEventDragBegan, this);
    // A tappable card stays a tap until the finger moves.
    isDraged = !isTappable;
    return true;
}

void ZelkDraggable::onTouchMoved(engine::Touch* touch) {
    if (!isDraggable) return;
    // Both points go into the parent's space before the subtraction, so the card keeps up with the
    // finger under a scaled parent too.
    engine::Vec2 now = viewPoint2ParentLocal(this, touch->getLocationInView());
    engine::Vec2 before = viewPoint2ParentLocal(this, touch->getPreviousLocationInView());
    setPosition(getPosition() + (now - before));
    crtPoint = touch->getLocationInView();
    prevPoint = touch->getPreviousLocationInView();
    // The points are stored before the event so that its handler can read them; isDraged still has
    // its earlier value during the first step.
    excuteEvent(kEventDragMoved, this);
    isDraged = true;
}

// Sent after a plain tap too: with isTappable set and no move made, isDraged is still false here,
// which tells a tap from a drag.
void ZelkDraggable::onTouchEnded(engine::Touch*) { excuteEvent(kEventDragEnded, this); }

void ZelkDraggable::onTouchCancelled(engine::Touch*) { excuteEvent(kEventDragEnded, this); }

void ZelkDraggable::undock() {
    if (!currentDock) return;
    ZelkDockable* dock = currentDock;
    currentDock = nullptr;
    if (dock->getDockChild() == this) dock->setDockChild(nullptr);
    // This comes last because the removal may drop the final reference to the card.
    if (getParent() == dock) dock->removeChild(this, false);
}

void ZelkDraggable::centre(ZelkDraggable* card, ZelkDockable* dock, bool instant) {
    const engine::Size& size = dock->getContentSize();
    engine::Vec2 middle(size.width * 0.5f, size.height * 0.5f);
    if (instant) {
        card->setPosition(middle);
        return;
    }
    // A move left from an earlier docking would pull the card elsewhere, so it is stopped by its
    // tag first.
    card->stopActionByTag(kDockActionTag);
    engine::Action* move =
        engine::EaseBounceOut::create(engine::MoveTo::create(kDockMoveSeconds, middle));
    move->setTag(kDockActionTag);
    card->runAction(move);
}

void ZelkDraggable::placeInDock(ZelkDraggable* card, ZelkDockable* dock,
                                const engine::Vec2& worldPosition, bool instant) {
    // With the anchor in its middle, the card's position is its centre: a slot of 200 x 100
    // centres it at (100, 50).
    card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    card->setPosition(dock->convertToNodeSpace(worldPosition));
    dock->addChild(card);
    dock->setDockChild(card);
    card->currentDock = dock;
    centre(card, dock, instant);
}

void ZelkDraggable::dockIn(ZelkDockable* dock, bool instant) {
    if (!dock) return;
    if (dock == currentDock && getParent() == dock) {
        if (instant) {
            centre(this, dock, true);
        } else {
            setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            centre(this, dock, false);
        }
        return;
    }

    // Take the slot's occupant out, remembering where it is on screen.
    ZelkDraggable* occupant = dock->getDockChild();
    if (occupant == this) occupant = nullptr;
    engine::Vec2 occupantWorld;
    if (occupant) {
        occupantWorld = worldPositionOf(occupant);
        // Removal drops the parent's reference; this one keeps the occupant alive until it is
        // placed or given up.
        occupant->retain();
        occupant->removeFromParentAndCleanup(false);
    }
    dock->setDockChild(nullptr);

    // Leave the old parent; when that was a slot, it becomes the swap target.
    ZelkDockable* oldDock = nullptr;
    engine::Vec2 ownWorld;
    engine::Node* oldParent = getParent();
    retain();
    if (oldParent) {
        ownWorld = worldPositionOf(this);
        oldParent->removeChild(this, false);
        oldDock = dynamic_cast<ZelkDockable*>(oldParent);
        if (oldDock && oldDock->getDockChild() == this) oldDock->setDockChild(nullptr);
    }

    // A slot in currentDock that is not the parent would otherwise go on naming this card after it
    // has moved.
    if (currentDock && currentDock != oldDock && currentDock->getDockChild() == this)
        currentDock->setDockChild(nullptr);
    placeInDock(this, dock, ownWorld, instant);

    if (occupant) {
        // With card A in slot 1 and B in slot 2, docking A in 2 sends B to 1. When A came from no
        // slot, B is left without a parent and lives on only if something else holds it.
        if (oldDock && oldDock != dock) {
            placeInDock(occupant, oldDock, occupantWorld, instant);
        } else {
            // Out of the scene now: it no longer sits in any slot.
            occupant->currentDock = nullptr;
        }
        occupant->release();
    }
    release();
}

}  // namespace QuorvelLib

namespace QuorvelLib {

ZelkDraggableLoader* ZelkDraggableLoader::loader() { return makeLoader<ZelkDraggableLoader>(); }

engine::Node* ZelkDraggableLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkDraggable::create();
}

}  // namespace QuorvelLib
