// The library's two-state control. Plain, it toggles on each click; as a
// radio button it only turns on and repeats its events when clicked while
// on; grouped, it is a tab that turns its siblings off, moves by a group
// offset and shows its linked panel.
#pragma once

#include <functional>
#include <string>

#include "engine/NodeLoader.h"
#include "quorvel/controls/CaptionStyle.h"
#include "quorvel/controls/ZelkControl.h"

namespace engine {
// Declared only by name, since this header does no more than pass pointers to it. Code that calls
// into a frame has to include the frame's own header.
class SpriteFrame;
}

namespace QuorvelLib {

class ZelkLabel;

// The setters written out here only store their value: they redraw nothing, fire nothing and leave
// siblings alone. A change made through one of them takes effect when other code next reads the
// field.
class ZelkCheckBox : public ZelkControl, public CaptionStyle {
public:
    // Fired through the box's own registry, the box as sender: first, then kEventChanged.
    static constexpr int kEventClicked = 10240;
    // This is the event 0 that setTarget, setTargetCallback and the layout's "block" bind, so a
    // handler set in one of those ways listens to the change, not to kEventClicked.
    static constexpr int kEventChanged = 0;
    // The three tags must stay different from each other; replaceImage takes one of them along
    // with the slot it fills.
    static constexpr int kNormalTag = 1;
    static constexpr int kSelectedTag = 2;
    static constexpr int kDisabledTag = 3;
    // Where a hidden link tab is put out of sight.
    static constexpr float kHiddenTabX = -1024000.0f;

    static ZelkCheckBox* create();
    ~ZelkCheckBox() override;

    virtual bool getChecked() const { return checked; }
    virtual void setChecked(bool value);
    // The loader applies the layout property "checked" through this method, so a box that starts
    // out on does not announce it while the layout is still being built.
    void setCheckedNoEvent(bool value);
    virtual bool getIsRadioButton() const { return isRadioButton; }
    virtual void setIsRadioButton(bool value) { isRadioButton = value; }
    virtual bool getGrouped() const { return grouped; }
    // Independent of isRadioButton: the loader sets both flags from "Grouped", but code that calls
    // this alone leaves the radio flag as it was, which is false on a new box.
    virtual void setGrouped(bool value) { grouped = value; }
    virtual engine::Node* getLinkTab() const { return linkTab; }
    // Records the tab's current position as its home.
    virtual void setLinkTab(engine::Node* node);
    virtual engine::Node* getNormalImage() const { return normalImage; }
    virtual void setNormalImage(engine::Node* node);
    virtual engine::Node* getSelectedImage() const { return selectedImage; }
    virtual void setSelectedImage(engine::Node* node);
    virtual engine::Node* getDisabledImage() const { return disabledImage; }
    virtual void setDisabledImage(engine::Node* node);
    void setNormalSpriteFrame(engine::SpriteFrame* frame);
    void setSelectedSpriteFrame(engine::SpriteFrame* frame);
    void setDisabledSpriteFrame(engine::SpriteFrame* frame);
    virtual bool getEatTouch() const { return eatTouch; }
    virtual void setEatTouch(bool value) { eatTouch = value; }
    virtual bool getZoomOnClick() const { return zoomOnClick; }
    virtual void setZoomOnClick(bool value) { zoomOnClick = value; }
    virtual int32_t getPrio() const { return prio; }
    // Layouts reach this through "touchPriority"; a box that is given none starts at 0.
    virtual void setPrio(int32_t value);
    // The reference points into the box and shows the next setGroupOffset too. Copy the value to
    // keep an old offset.
    virtual const engine::Vec2& getGroupOffset() const { return groupOffset; }
    virtual void setGroupOffset(const engine::Vec2& value) { groupOffset = value; }
    virtual bool getAutoPlaySfx() const { return autoPlaySfx; }
    virtual void setAutoPlaySfx(bool value) { autoPlaySfx = value; }
    virtual float getTouchScale() const { return touchScale; }
    virtual void setTouchScale(float value) { touchScale = value; }
    virtual float getTouchScaleY() const { return touchScaleY; }
    // The vertical scale starts at 0 while touchScale starts at 1, and neither setter touches the
    // other field. Setting touchScale to 1.5 alone therefore leaves 1.5 and 0.
    virtual void setTouchScaleY(float value) { touchScaleY = value; }
    virtual const std::string& getSelectString() const { return selectString; }
    // Stores the text and stops there; a caption already on show is not rebuilt by this call.
    virtual void setSelectString(const std::string& value) { selectString = value; }
    virtual int32_t getSelectStringID() const { return selectStringID; }
    // The id and the text are kept apart: storing an id does not look up its text, and
    // setSelectString does not reset the id.
    virtual void setSelectStringID(int32_t value) { selectStringID = value; }
    // Those of the normal image; setting them styles every image.
    void setOpacity(uint8_t value) override;
    // Being virtual, this also receives calls made through a ZelkControl pointer, in place of the
    // base version that colours the sprite protocol and the layer.
    void setColor(const engine::Color3B& value) override;
    uint8_t getOpacity() const override;
    const engine::Color3B& getColor() const override;

    // Binds event 0.
    void setTarget(engine::Ref* target, ObjectSelector selector);
    // Binds event 0 to a layout callback.
    void setTargetCallback(std::function<void(engine::Ref*)> callback);
    void updateImagesVisibility();
    void updateLabelString();

    // ZelkControl's own version has an empty body, so this override loses nothing of it by not
    // calling it.
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    // ZelkControl::onEnter enters the layer and then the clipping stencil. The override has to
    // reach it, or neither of them starts running.
    void onEnter() override;
    // ZelkControl::onExit also takes the control off the touch dispatcher, so the base call
    // matters here for more than the layer.
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;

    // Can be null: the field starts that way, so test the result before using it.
    ZelkLabel* getCaptionLabel() const { return captionLabel; }
    ZelkLabel* getSelectCaptionLabel() const { return selectCaptionLabel; }
    // Until a home is recorded, both coordinates read -2147483648. The test for that is private,
    // so outside code must not take the value for a real position unseen.
    const engine::Vec2& getHomePosition() const { return homePosition; }

protected:
    // Protected, so that outside code goes through create() while subclasses can still construct
    // their base.
    ZelkCheckBox() = default;

private:
    void updateGroup();
    // The slot is a reference to the pointer field itself, which lets one method serve the normal,
    // selected and disabled images and change the field in place.
    void replaceImage(engine::Node*& slot, engine::Node* node, int tag);
    void fireEvents();
    void styleCaption(ZelkLabel* label, const engine::Color3B& fill, const std::string& text);
    // Looks at x only, as an unset home has the marker in both coordinates. The exact comparison
    // works because -2147483648 is a power of two, which a float holds without rounding: the
    // initial value gives false, (0, 0) gives true.
    static bool homeRecorded(const engine::Vec2& p) { return p.x != kNoHome; }
    // A marker far from usable coordinates instead of a separate flag, so that (0, 0) remains a
    // valid home.
    static constexpr float kNoHome = -2147483648.0f;

    bool checked = false;
    bool isRadioButton = false;
    bool grouped = false;
    // A raw pointer: assigning it retains nothing by itself, so any ownership has to be taken and
    // given up explicitly. The same goes for the image and label pointers below.
    engine::Node* linkTab = nullptr;
    engine::Node* normalImage = nullptr;
    engine::Node* selectedImage = nullptr;
    engine::Node* disabledImage = nullptr;
    bool eatTouch = true;
    bool zoomOnClick = true;
    int32_t prio = 0;
    // No property of the check box loader writes this; a tab that needs an offset gets it from
    // code.
    engine::Vec2 groupOffset;
    bool autoPlaySfx = true;
    float touchScale = 1.0f;
    float touchScaleY = 0.0f;
    std::string selectString;
    // -1 stands for no text id, the same value that the loader skips.
    int32_t selectStringID = -1;
    bool beganInside = false;
    // Hiding moves the tab to kHiddenTabX, so its real position has to be remembered here. Unlike
    // homePosition it has no marker for "not recorded" and means something only once a tab is
    // linked.
    engine::Vec2 linkTabHome;
    engine::Vec2 homePosition{kNoHome, kNoHome};
    float moved = 0.0f;
    ZelkLabel* captionLabel = nullptr;
    ZelkLabel* selectCaptionLabel = nullptr;
    engine::Node* imageHolder = nullptr;
    // Holds a layout callback bound to event 0.
    engine::Ref* callbackHolder = nullptr;
};

// "labelAnchorPoint", "labelOffsetPoint" (point), "string", "selectString"
// (text), "fontName" (font), "labelColor", "selectColor", "strokeColor"
// (color3), "touchPriority" (integer), "fontSize" (scaledFloat),
// "strokeOpacity" (byte: the images' opacity), "touchScale", "touchScaleY"
// (float), "block" (event 0), "eatTouch", "zoomOnClick", "checked",
// "Grouped" (check), "normalSpriteFrame", "selectedSpriteFrame",
// "disabledSpriteFrame" (spriteFrame), "stringID", "selectStringID"
// (integerLabeled).
class ZelkCheckBoxLoader : public engine::NodeLoader {
public:
    static ZelkCheckBoxLoader* loader();
    // Public, so that a factory outside the class can construct the loader.
    ZelkCheckBoxLoader() = default;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypePoint(engine::Node* node, engine::Node* parent, const std::string& name,
                               const engine::Vec2& point, engine::LayoutReader* reader) override;
    void onHandlePropTypeText(engine::Node* node, engine::Node* parent, const std::string& name,
                              const std::string& value, engine::LayoutReader* reader) override;
    // Takes "string" and "selectString" as well and sends them to the text handler, so a layout
    // may store captions as either type.
    void onHandlePropTypeString(engine::Node* node, engine::Node* parent, const std::string& name,
                                const std::string& value, engine::LayoutReader* reader) override;
    void onHandlePropTypeFontTTF(engine::Node* node, engine::Node* parent, const std::string& name,
                                 const std::string& fontName,
                                 engine::LayoutReader* reader) override;
    void onHandlePropTypeColor3(engine::Node* node, engine::Node* parent, const std::string& name,
                                const engine::Color3B& color,
                                engine::LayoutReader* reader) override;
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& name,
                                 int value, engine::LayoutReader* reader) override;
    void onHandlePropTypeScaledFloat(engine::Node* node, engine::Node* parent,
                                     const std::string& name, float value,
                                     engine::LayoutReader* reader) override;
    void onHandlePropTypeByte(engine::Node* node, engine::Node* parent, const std::string& name,
                              uint8_t value, engine::LayoutReader* reader) override;
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& name,
                               float value, engine::LayoutReader* reader) override;
    // Binds only when the block has both a target and a handler; otherwise an earlier binding
    // stays.
    void onHandlePropTypeBlock(engine::Node* node, engine::Node* parent, const std::string& name,
                               const engine::BlockData& block,
                               engine::LayoutReader* reader) override;
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& name,
                               bool value, engine::LayoutReader* reader) override;
    void onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent,
                                     const std::string& name, engine::SpriteFrame* frame,
                                     engine::LayoutReader* reader) override;
    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                        const std::string& name, int value,
                                        engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
