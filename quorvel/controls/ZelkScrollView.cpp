/*
 * Keeps a content node covering the view, and otherwise stays out of the way of input. checkBound
 * does the work on demand; nothing here calls it, so whoever moves the content must call it
 * afterwards. Entering schedules the empty onUpdate hook for subclasses, and leaving undoes both
 * that and any touch registration. The loader makes the view and drops look properties that have
 * no meaning for it.
 */
#include "quorvel/controls/ZelkScrollView.h"

#include "engine/Director.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/base/Create.h"
#include "quorvel/controls/SpriteLook.h"

namespace QuorvelLib {

namespace {
// Shared by onEnter and onExit; unscheduling finds the callback by this key.
const char* const kUpdateKey = "ZelkScrollView.onUpdate";
}

ZelkScrollView* ZelkScrollView::create() {
    auto* view = new ZelkScrollView();
    return finishCreate(view, view->init());
}

void ZelkScrollView::onUpdate(float) {}

// Compares the corners of view and content in world space, then shifts the content by the gap
// found on each axis. Content that already covers the view is not moved.
void ZelkScrollView::checkBound() {
    // Without a child there is no content to hold in place.
    if (getChildren().empty()) return;
    engine::Node* content = getChildren().front();
    const engine::Size& cs = content->getContentSize();
    const engine::Vec2 contentMin = content->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 contentMax = content->convertToWorldSpace(engine::Vec2(cs.width, cs.height));
    const engine::Size& vs = getContentSize();
    const engine::Vec2 viewMin = convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 viewMax = convertToWorldSpace(engine::Vec2(vs.width, vs.height));

    engine::Vec2 offset(0, 0);
    bool moved = false;
    // A gap on the left: with the view from 0 to 100 and unscaled content from 20 to 320, the
    // offset is -20 and the content ends up from 0 to 300.
    if (viewMin.x < contentMin.x) {
        offset.x = viewMin.x - contentMin.x;
        moved = true;
    }
    // Tested second, so it overrides the left gap when both exist. Content from 10 to 70 in a view
    // from 0 to 100 gets 30, not -10, and ends up from 40 to 100.
    if (viewMax.x > contentMax.x) {
        offset.x = viewMax.x - contentMax.x;
        moved = true;
    }
    if (viewMin.y < contentMin.y) {
        offset.y = viewMin.y - contentMin.y;
        moved = true;
    }
    // Likewise replaces the bottom gap, so content lower than the view lines up with the top.
    if (viewMax.y > contentMax.y) {
        offset.y = viewMax.y - contentMax.y;
        moved = true;
    }
    if (moved) content->setPosition(content->getPosition() + offset);
}

void ZelkScrollView::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}

void ZelkScrollView::onEnter() {
    ZelkControl::onEnter();
    schedule([this](float dt) { onUpdate(dt); }, kUpdateKey);
}

// Removes the delegate first, so the dispatcher holds no pointer to a view that has left the
// scene.
void ZelkScrollView::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    unschedule(kUpdateKey);
    ZelkControl::onExit();
}

void ZelkScrollView::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority,
                                                                               true);
}

// Refusing the touch means this view claims none, although it registers as a targeted delegate. A
// subclass that wants to drag must return true here.
bool ZelkScrollView::onTouchBegan(engine::Touch*) { return false; }

void ZelkScrollView::onTouchMoved(engine::Touch*) {}

void ZelkScrollView::onTouchEnded(engine::Touch*) {}

// Forwarded so that a subclass overriding onTouchEnded handles a cancelled touch the same way.
void ZelkScrollView::onTouchCancelled(engine::Touch* touch) { onTouchEnded(touch); }

ZelkScrollViewLoader* ZelkScrollViewLoader::loader() { return makeLoader<ZelkScrollViewLoader>(); }

engine::Node* ZelkScrollViewLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkScrollView::create();
}

void ZelkScrollViewLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent,
                                                 const std::string& name, bool value,
                                                 engine::LayoutReader* reader) {
    if (name == "withClip")
        static_cast<ZelkScrollView*>(node)->setWithClip(value);
    else
        engine::NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

// A recognised look name ends here without effect; other names go on to the base loader. The
// opacity and blend handlers follow the same pattern.
void ZelkScrollViewLoader::onHandlePropTypeColor3(engine::Node* node, engine::Node* parent,
                                                  const std::string& name,
                                                  const engine::Color3B& color,
                                                  engine::LayoutReader* reader) {
    if (!isLookColor(name))
        engine::NodeLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

void ZelkScrollViewLoader::onHandlePropTypeByte(engine::Node* node, engine::Node* parent,
                                                const std::string& name, uint8_t value,
                                                engine::LayoutReader* reader) {
    if (!isLookOpacity(name))
        engine::NodeLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

void ZelkScrollViewLoader::onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent,
                                                     const std::string& name,
                                                     const engine::BlendFunc& blendFunc,
                                                     engine::LayoutReader* reader) {
    if (!isLookBlendFunc(name))
        engine::NodeLoader::onHandlePropTypeBlendFunc(node, parent, name, blendFunc, reader);
}

}  // namespace QuorvelLib
