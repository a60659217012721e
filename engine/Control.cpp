/*
 * Keeps the enabled, selected and highlighted flags of a control and delivers its events to the
 * handlers bound to them. Each setter ends in needsLayout(), the hook through which a subclass
 * adapts its look, and getState() reduces the three flags to one bit. Handlers sit in one list per
 * event bit, so a registration for several bits is stored several times, and sending walks the
 * bits from lowest to highest.
 */
#include "engine/Control.h"

#include "engine/Director.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"

namespace engine {

Control* Control::create() {
    Control* c = new Control();
    if (c->init()) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

bool Control::init() {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

Control::~Control() = default;

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    needsLayout();
}

void Control::setSelected(bool selected) {
    selected_ = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    needsLayout();
}

unsigned Control::getState() const {
    // A control that is disabled, highlighted and selected reports 4, not the mix 14, so the
    // result can serve as a key for per-state tables.
    if (!enabled_) return DISABLED;
    if (highlighted_) return HIGHLIGHTED;
    if (selected_) return SELECTED;
    return NORMAL;
}

int Control::bitIndex(unsigned bit) {
    for (int i = 0; i < kEventCount; ++i)
        if (bit == (1u << i)) return i;
    return -1;
}

void Control::addTargetWithActionForControlEvents(Ref* target, ControlAction action,
                                                  unsigned events) {
    if (!action) return;
    // Events 33 (TOUCH_DOWN and TOUCH_UP_INSIDE) put a binding in lists 0 and 5. Adding the same
    // pair twice makes it run twice.
    for (int i = 0; i < kEventCount; ++i)
        if (events & (1u << i)) bindings_[i].push_back(Binding{target, action, {}});
}

void Control::removeTargetWithActionForControlEvents(Ref* target, ControlAction action,
                                                     unsigned events) {
    for (int i = 0; i < kEventCount; ++i) {
        if (!(events & (1u << i))) continue;
        auto& list = bindings_[i];
        for (auto it = list.begin(); it != list.end();) {
            // A null action matches every action of the target. Listeners are stored with a null
            // target, so the first test keeps a call with a null target from removing them.
            bool match = !it->listener && it->target == target &&
                         (action == nullptr || it->action == action);
            it = match ? list.erase(it) : it + 1;
        }
    }
}

void Control::addListener(Listener listener, unsigned events) {
    if (!listener) return;
    for (int i = 0; i < kEventCount; ++i)
        if (events & (1u << i)) bindings_[i].push_back(Binding{nullptr, nullptr, listener});
}

void Control::sendActionsForControlEvents(unsigned events) {
    // A handler may release the control; keep it alive for the whole round.
    retain();
    for (int i = 0; i < kEventCount; ++i) {
        unsigned bit = 1u << i;
        if (!(events & bit)) continue;
        // Copied: handlers may add or remove bindings while they run.
        std::vector<Binding> list = bindings_[i];
        // The copy is made per bit: a binding removed meanwhile still runs for this bit, while one
        // added for a higher bit in events is picked up when that bit's turn comes.
        for (const Binding& b : list) {
            if (b.listener)
                b.listener(this, bit);
            else if (b.target && b.action)
                (b.target->*b.action)(this, bit);
        }
    }
    release();
}

Vec2 Control::getTouchLocation(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

bool Control::isTouchInside(const Touch* touch) const {
    // The bounding box is in the parent's coordinates, so the touch is converted to the parent's
    // space and not to this control's.
    Vec2 p =
        getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    Rect box = getBoundingBox();
    return p.x >= box.getMinX() && p.x <= box.getMaxX() && p.y >= box.getMinY() &&
           p.y <= box.getMaxY();
}

bool Control::hasVisibleParents() const {
    // Starts at the parent; the control's own visibility is left for the caller to test.
    for (const Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

void Control::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                       true);
}

}  // namespace engine
