// An invisible touch area that fires control events, optionally acting only
// outside its rectangle.
#pragma once

#include "engine/Control.h"
#include "engine/ControlLoaders.h"
#include "engine/LayoutInterfaces.h"
#include "quorvel/base/ControlHeader.h"

namespace QuorvelLib {

// Holds the settings and press state of a touch control that can be placed in a layout. The touch
// callbacks and the enter and exit hooks override those of its bases, while ControlHeader keeps
// the name. The setters only store their value, and isPressed() reports the press without letting
// a caller change it. The loader declared below creates the node and has its own handlers for
// integer and check properties.
class ZelkTranspartButton : public engine::Control,
                            public engine::LayoutNodeLoadedListener,
                            public ControlHeader {
public:
    static ZelkTranspartButton* create();
    ~ZelkTranspartButton() override;

    virtual bool getEatTouch() const { return eatTouch; }
    virtual void setEatTouch(bool value) { eatTouch = value; }
    virtual bool getResponceRightNow() const { return responceRightNow; }
    virtual void setResponceRightNow(bool value) { responceRightNow = value; }
    // Returns the last value set, which can differ from the priority in force once the handler is
    // registered.
    virtual int32_t getPrio() const { return prio; }
    // Stored only: the handler keeps the priority it was registered with.
    virtual void setPrio(int32_t value) { prio = value; }
    virtual bool getZoomOnTouchDown() const { return zoomOnTouchDown; }
    virtual void setZoomOnTouchDown(bool value) { zoomOnTouchDown = value; }
    virtual bool getReverse() const { return reverse; }
    virtual void setReverse(bool value) { reverse = value; }
    virtual bool getAutoPlaySfx() const { return autoPlaySfx; }
    virtual void setAutoPlaySfx(bool value) { autoPlaySfx = value; }
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;

    void setName(const std::string& value) override;
    // Reads the name that ControlHeader keeps, so a caller holding the node through another base
    // gets the same name.
    const std::string& getName() const override { return ControlHeader::getName(); }
    bool isPressed() const { return pressed; }

protected:
    // Protected, so outside code has to go through create().
    ZelkTranspartButton() = default;

private:
    void zoomBack();

    bool eatTouch = false;
    // On unless a setter turns it off, unlike eatTouch and reverse, which start off.
    bool responceRightNow = true;
    int32_t prio = 0;
    bool zoomOnTouchDown = true;
    bool reverse = false;
    bool autoPlaySfx = true;
    // Outside code can read this through isPressed() but has no setter for it.
    bool pressed = false;
    float moved = 0.0f;
};

// "touchPriority" (integer), "eatTouch", "ResponceRightNow", "reverse",
// "autoplaysfx" (check).
class ZelkTranspartButtonLoader : public engine::ControlLoader {
public:
    static ZelkTranspartButtonLoader* loader();
    ZelkTranspartButtonLoader() = default;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    // Only integer and check properties are overridden; the other kinds keep the handling of
    // engine::ControlLoader.
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& name,
                                 int value, engine::LayoutReader* reader) override;
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& name,
                               bool value, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
