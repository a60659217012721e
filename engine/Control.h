// The base of touch controls: a state (normal, highlighted, disabled,
// selected) and control events delivered to registered targets. A control
// takes touches one at a time (targeted) and swallows the ones it claims.
#pragma once

#include <functional>
#include <vector>

#include "engine/Layer.h"

namespace engine {

class Touch;

// A control fired; the sender and the control-event bit.
using ControlAction = void (Ref::*)(Ref* sender, unsigned event);

class Control : public Layer {
public:
    // State bits.
    enum State : unsigned { NORMAL = 1, HIGHLIGHTED = 2, DISABLED = 4, SELECTED = 8 };
    // Event bits; the values layout files and screens use.
    enum EventType : unsigned {
        TOUCH_DOWN = 1,
        DRAG_INSIDE = 2,
        DRAG_OUTSIDE = 4,
        DRAG_ENTER = 8,
        DRAG_EXIT = 16,
        TOUCH_UP_INSIDE = 32,
        TOUCH_UP_OUTSIDE = 64,
        TOUCH_CANCEL = 128,
        VALUE_CHANGED = 256,
    };
    static constexpr int kEventCount = 9;

    static Control* create();
    bool init() override;
    ~Control() override;

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    // One state bit: disabled wins, then highlighted, then selected.
    unsigned getState() const;

    // The target is not retained; a handler bound to a target that goes
    // away must be removed by its owner first.
    void addTargetWithActionForControlEvents(Ref* target, ControlAction action, unsigned events);
    void removeTargetWithActionForControlEvents(Ref* target, ControlAction action, unsigned events);
    // Plain callbacks, for code that is not an engine object.
    using Listener = std::function<void(Ref* sender, unsigned event)>;
    void addListener(Listener listener, unsigned events);
    // Each event bit set in events runs its handlers in the order added.
    virtual void sendActionsForControlEvents(unsigned events);

    // The touch in this control's node space.
    Vec2 getTouchLocation(const Touch* touch) const;
    // Strictly or on the edge: the content rectangle in the parent's space.
    virtual bool isTouchInside(const Touch* touch) const;
    // True when every ancestor is visible.
    bool hasVisibleParents() const;

    // Targeted, at the layer's priority, swallowing.
    void registerWithTouchDispatcher() override;

    // Called when state or look changes; subclasses lay themselves out.
    virtual void needsLayout() {}

protected:
    Control() = default;

private:
    struct Binding {
        Ref* target = nullptr;
        ControlAction action = nullptr;
        Listener listener;
    };
    static int bitIndex(unsigned bit);

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    std::vector<Binding> bindings_[kEventCount];
};

}  // namespace engine
