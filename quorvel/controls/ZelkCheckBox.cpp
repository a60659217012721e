/*
 * Runs a check box that can also act as one choice in a group of radio buttons or tabs, and loads
 * it from a layout. The loader creates the box and feeds its setters, then onNodeLoaded arranges
 * images and captions. A touch passes from onTouchBegan through onTouchMoved to onTouchEnded,
 * which share beganInside and moved; an accepted release ends in setChecked or fires the events
 * directly. setChecked settles state, images and group before it fires. setCheckedNoEvent leaves
 * out the zoom and the events, and updateGroup uses it to clear the siblings.
 */
#include "quorvel/controls/ZelkCheckBox.h"

#include <vector>

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/base/Create.h"
#include "quorvel/controls/PressRules.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/util/TextManager.h"

namespace QuorvelLib {

ZelkCheckBox* ZelkCheckBox::create() {
    auto* box = new ZelkCheckBox();
    return finishCreate(box, box->init());
}

namespace {
// Lets a layout callback stand as the target of a numbered event.
class CallbackHolder : public engine::Ref {
public:
    explicit CallbackHolder(std::function<void(engine::Ref*)> fn) : callback(std::move(fn)) {}
    void call(engine::Ref* sender) {
        // An empty function is skipped, since calling an empty std::function is an error and
        // throws std::bad_function_call.
        if (callback) callback(sender);
    }

private:
    std::function<void(engine::Ref*)> callback;
};
}  // namespace

ZelkCheckBox::~ZelkCheckBox() { engine::releaseAndClear(callbackHolder); }

// An event needs a target object and a member function, and a std::function is neither, so it is
// wrapped in a CallbackHolder. The reference that comes with new is kept in callbackHolder until
// the next call or the destructor releases it. setTarget registers for the same event number.
void ZelkCheckBox::setTargetCallback(std::function<void(engine::Ref*)> callback) {
    auto* holder = new CallbackHolder(std::move(callback));
    registerEvent(kEventChanged, holder, &CallbackHolder::call);
    // The old holder is let go only after the new one is registered, so the box's reference to it
    // lasts through the change.
    engine::releaseAndClear(callbackHolder);
    callbackHolder = holder;
}

void ZelkCheckBox::fireEvents() {
    // A handler may drop the box from the tree.
    retain();
    // Both events go out on each call, clicked before changed, even when a radio button that is
    // already on is tapped and its state stays the same.
    excuteEvent(kEventClicked, this);
    excuteEvent(kEventChanged, this);
    // This may drop the last reference and destroy the box, so callers must not touch a member
    // once fireEvents has returned.
    release();
}

void ZelkCheckBox::setChecked(bool value) {
    // Without a change there are no events, which also stops a handler that sets the same value
    // again from going round in circles.
    if (value == checked) return;
    checked = value;
    // The scale is read first as the value to return to: a box at scale 2 grows to 2.2 in 0.05
    // seconds and is back at 2 after 0.1 seconds.
    if (zoomOnClick) {
        const float sx = getScaleX(), sy = getScaleY();
        runAction(engine::Sequence::create({engine::ScaleTo::create(0.05f, sx * 1.1f, sy * 1.1f),
                                            engine::ScaleTo::create(0.05f, sx, sy)}));
    }
    updateImagesVisibility();
    if (grouped && checked) updateGroup();
    // A tutorial lock holds back the events alone; state, images and group have changed by then.
    // This has to stay last, as a handler may drop the box.
    if (!PressRules::isTutorialLocked()) fireEvents();
}

void ZelkCheckBox::setCheckedNoEvent(bool value) {
    if (value == checked) return;
    checked = value;
    updateImagesVisibility();
    // Only switching on rearranges the group. When updateGroup passes false to the siblings, this
    // test keeps them from starting an updateGroup of their own.
    if (grouped && checked) updateGroup();
}

void ZelkCheckBox::setLinkTab(engine::Node* node) {
    // The position at this moment becomes the tab's home, to which updateGroup returns it, so the
    // node should stand in its proper place before the call. The pointer is kept without a retain
    // here.
    linkTab = node;
    if (node) linkTabHome = node->getPosition();
}

// slot refers to the caller's own pointer member, which is updated in place; a null node just
// empties it. Callers rule out a node that already sits in the slot, as it would be added again
// and then removed.
void ZelkCheckBox::replaceImage(engine::Node*& slot, engine::Node* node, int tag) {
    if (node) {
        node->setAnchorPoint(engine::Vec2(0, 0));
        addChild(node, 0, tag);
    }
    if (slot) slot->removeFromParentAndCleanup(true);
    slot = node;
}

void ZelkCheckBox::setNormalImage(engine::Node* node) {
    if (node == normalImage) return;
    replaceImage(normalImage, node, kNormalTag);
    // The box takes its size from the normal image, and caption positions are worked out from that
    // size. Clearing the image leaves the last size in force.
    if (node) setContentSize(node->getContentSize());
    updateImagesVisibility();
}

void ZelkCheckBox::setSelectedImage(engine::Node* node) {
    // The normal image is refused as well, because a node can have only one parent and would
    // otherwise be added a second time.
    if (node == normalImage || node == selectedImage) return;
    replaceImage(selectedImage, node, kSelectedTag);
    updateImagesVisibility();
}

void ZelkCheckBox::setDisabledImage(engine::Node* node) {
    if (node == normalImage || node == disabledImage) return;
    replaceImage(disabledImage, node, kDisabledTag);
    updateImagesVisibility();
}

void ZelkCheckBox::setNormalSpriteFrame(engine::SpriteFrame* frame) {
    setNormalImage(engine::Sprite::createWithSpriteFrame(frame));
}
void ZelkCheckBox::setSelectedSpriteFrame(engine::SpriteFrame* frame) {
    setSelectedImage(engine::Sprite::createWithSpriteFrame(frame));
}
void ZelkCheckBox::setDisabledSpriteFrame(engine::SpriteFrame* frame) {
    setDisabledImage(engine::Sprite::createWithSpriteFrame(frame));
}

uint8_t ZelkCheckBox::getOpacity() const {
    return normalImage ? normalImage->getOpacity() : ZelkControl::getOpacity();
}

const engine::Color3B& ZelkCheckBox::getColor() const {
    return normalImage ? normalImage->getColor() : ZelkControl::getColor();
}

void ZelkCheckBox::setOpacity(uint8_t value) {
    // Works on the images that are set at the time of the call; captions aren't included.
    for (engine::Node* image : {normalImage, selectedImage, disabledImage})
        if (image) image->setOpacity(value);
}

void ZelkCheckBox::setColor(const engine::Color3B& value) {
    for (engine::Node* image : {normalImage, selectedImage, disabledImage})
        if (image) image->setColor(value);
}

void ZelkCheckBox::setTarget(engine::Ref* target, ObjectSelector selector) {
    registerEvent(kEventChanged, target, selector);
}

void ZelkCheckBox::updateImagesVisibility() {
    if (getIsEnabled()) {
        if (normalImage) normalImage->setVisible(!checked);
        if (selectedImage) selectedImage->setVisible(checked);
        if (disabledImage) disabledImage->setVisible(false);
        // Captions switch only when a second one exists, because a single caption has to serve
        // both states.
        if (selectCaptionLabel) {
            if (captionLabel) captionLabel->setVisible(!checked);
            selectCaptionLabel->setVisible(checked);
        }
    } else if (disabledImage) {
        if (normalImage) normalImage->setVisible(false);
        if (selectedImage) selectedImage->setVisible(false);
        disabledImage->setVisible(true);
    } else {
        // Without a disabled image the normal one stands in, even for a checked box, so that the
        // box stays visible.
        if (normalImage) normalImage->setVisible(true);
        if (selectedImage) selectedImage->setVisible(false);
    }
}

void ZelkCheckBox::styleCaption(ZelkLabel* label, const engine::Color3B& fill,
                                const std::string& text) {
    label->setFontName(fontName);
    label->setFontSize(fontSize);
    label->setFontFillColor(fill);
    label->setString(text);
    const engine::Size& size = getContentSize();
    // The offset is a share of the box's size and not a distance: with a box of 200 by 60 and an
    // offset of (0.5, 0.25) the label sits at (100, 15).
    label->setPosition(
        engine::Vec2(size.width * labelOffsetPoint.x, size.height * labelOffsetPoint.y));
    label->setAnchorPoint(labelAnchorPoint);
    if (strokeSize > 0.0f) {
        label->setEffectColor(strokeColor);
        label->setEffectType(kTextBgEffectStroke);
    }
}

void ZelkCheckBox::updateLabelString() {
    if (!string.empty()) {
        // A label is created once and only restyled on later calls. It goes into imageHolder when
        // there is one, at z-order 1 and so above the images at 0.
        if (captionLabel == nullptr) {
            captionLabel = ZelkLabel::create();
            if (captionLabel)
                (imageHolder ? imageHolder : static_cast<engine::Node*>(this))
                    ->addChild(captionLabel, 1);
        }
        if (captionLabel) styleCaption(captionLabel, labelColor, string);
    }
    // Without a text of its own the checked state borrows the normal one: a box with "Sound" shows
    // "Sound" in both states, in selectColor once checked. If both are empty there is nothing to
    // build.
    if (selectString.empty()) selectString = string;
    if (selectString.empty()) return;
    if (selectCaptionLabel == nullptr) {
        selectCaptionLabel = ZelkLabel::create();
        if (selectCaptionLabel == nullptr) return;
        (imageHolder ? imageHolder : static_cast<engine::Node*>(this))
            ->addChild(selectCaptionLabel, 1);
    }
    styleCaption(selectCaptionLabel, selectColor, selectString);
    selectCaptionLabel->setVisible(false);
}

void ZelkCheckBox::setPrio(int32_t value) {
    if (value == prio) return;
    prio = value;
    // Registered only while shown: the enter registers with this priority,
    // and a control registered before would be held by the dispatcher even
    // if its screen is never shown.
    if (isRunning()) registerWithTouchDispatcher();
}

void ZelkCheckBox::registerWithTouchDispatcher() { PressRules::registerOnce(this, prio, eatTouch); }

void ZelkCheckBox::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    stopAllActions();
    updateImagesVisibility();
    // The callback adds each image to the holder with the tag it had under the box. The disabled
    // image isn't in the list, so it stays a direct child of the box. Captions come afterwards, as
    // they look for the holder.
    PressRules::gatherIntoHolder(
        this, imageHolder, {normalImage, selectedImage},
        [this](engine::Node* holder, engine::Node* image) {
            holder->addChild(image, 0, image == normalImage ? kNormalTag : kSelectedTag);
        });
    if (selectedImage) selectedImage->setVisible(false);
    updateLabelString();
}

void ZelkCheckBox::onEnter() {
    setTouchEnabled(true);
    ZelkControl::onEnter();
}

void ZelkCheckBox::onExit() { ZelkControl::onExit(); }

bool ZelkCheckBox::onTouchBegan(engine::Touch* touch) {
    const engine::Vec2& point = touch->getLocationInView();
    // Registered by its priority while loading, a box off the stage must not take touches.
    if (!isRunning() || PressRules::isTutorialLocked()) return false;
    if (!PressRules::passesListCellGate(this, point)) return false;
    if (!isVisible()) return false;
    // The two scales let the touch area differ from the drawn size. The result is kept because
    // onTouchEnded doesn't test the position again.
    beganInside = PressRules::hitTest(this, point, touchScale, touchScaleY);
    return beganInside;
}

void ZelkCheckBox::onTouchMoved(engine::Touch* touch) {
    // Adds up the steps of the whole path, not the distance from the start. With a threshold of
    // 20, a step of 12 out and one of 12 back make 24 and cancel the press.
    moved += PressRules::stepDistance(touch);
    if (moved > PressRules::cancelThreshold()) beganInside = false;
}

void ZelkCheckBox::onTouchEnded(engine::Touch*) {
    // Cleared before the early return, so that a press cancelled by movement doesn't leave its
    // distance to the next one.
    moved = 0.0f;
    if (!beganInside) return;
    PressRules::playClick(autoPlaySfx);
    // A plain box toggles. A radio button can be switched on by a tap but not off, which would
    // leave its group without a choice; a tap on the chosen one only repeats the events.
    if (!isRadioButton) {
        setChecked(!checked);
    } else if (!checked) {
        setChecked(true);
    } else {
        fireEvents();
    }
}

void ZelkCheckBox::updateGroup() {
    if (!homeRecorded(homePosition)) homePosition = getPosition();
    // A tab hidden by a sibling was moved aside as well as made invisible, so both have to be
    // undone.
    if (linkTab) {
        linkTab->setVisible(true);
        linkTab->setPosition(linkTabHome);
    }
    engine::Node* parent = getParent();
    if (parent) {
        std::vector<ZelkCheckBox*> others;
        // Copied: reordering below changes the parent's child list.
        const std::vector<engine::Node*> children = parent->getChildren();
        for (engine::Node* child : children) {
            if (child == nullptr) break;
            auto* box = dynamic_cast<ZelkCheckBox*>(child);
            // A check box under the same parent takes part whether or not its own grouped flag is
            // set.
            if (box == nullptr || box == this) continue;
            // Done silently, so a tap fires the events of the chosen box alone.
            box->setCheckedNoEvent(false);
            if (box->linkTab) {
                box->linkTab->setVisible(false);
                box->linkTab->setPositionX(kHiddenTabX);
            }
            if (!homeRecorded(box->homePosition)) box->homePosition = box->getPosition();
            // Takes back the groupOffset of the box that was chosen before.
            box->setPosition(box->homePosition);
            others.push_back(box);
        }
        // The chosen box ends up at z-order 1 and the others at 0, so it is drawn over neighbours
        // it overlaps.
        for (ZelkCheckBox* box : others) parent->reorderChild(box, 0);
        parent->reorderChild(this, 1);
    }
    // The offset is added to the recorded home and not to the current position, so it can't add
    // up. With a home of (100, 50) and an offset of (0, 8) the box lands on (100, 58) however
    // often it is chosen.
    setPosition(homePosition + groupOffset);
}

namespace {
// The cast is unchecked and holds because createNode below makes a ZelkCheckBox.
ZelkCheckBox* box(engine::Node* node) { return static_cast<ZelkCheckBox*>(node); }
}  // namespace

ZelkCheckBoxLoader* ZelkCheckBoxLoader::loader() { return makeLoader<ZelkCheckBoxLoader>(); }

engine::Node* ZelkCheckBoxLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkCheckBox::create();
}

void ZelkCheckBoxLoader::onHandlePropTypePoint(engine::Node* node, engine::Node* parent,
                                               const std::string& name, const engine::Vec2& point,
                                               engine::LayoutReader* reader) {
    // The result tells whether the box knew the name and took the value; on false NodeLoader gets
    // its turn. The other caption handlers work the same way.
    if (!box(node)->readCaptionPoint(name, point))
        NodeLoader::onHandlePropTypePoint(node, parent, name, point, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeText(engine::Node* node, engine::Node* parent,
                                              const std::string& name, const std::string& value,
                                              engine::LayoutReader* reader) {
    if (box(node)->readCaptionText(name, value)) return;
    if (name == "selectString")
        box(node)->setSelectString(value);
    else
        NodeLoader::onHandlePropTypeText(node, parent, name, value, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeString(engine::Node* node, engine::Node* parent,
                                                const std::string& name, const std::string& value,
                                                engine::LayoutReader* reader) {
    // Both captions are sent through the text handler, so they are treated alike whichever type
    // the layout gives them.
    if (name == "string" || name == "selectString")
        onHandlePropTypeText(node, parent, name, value, reader);
    else
        NodeLoader::onHandlePropTypeString(node, parent, name, value, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeFontTTF(engine::Node* node, engine::Node* parent,
                                                 const std::string& name,
                                                 const std::string& fontName,
                                                 engine::LayoutReader* reader) {
    if (!box(node)->readCaptionFont(name, fontName))
        NodeLoader::onHandlePropTypeFontTTF(node, parent, name, fontName, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeColor3(engine::Node* node, engine::Node* parent,
                                                const std::string& name,
                                                const engine::Color3B& color,
                                                engine::LayoutReader* reader) {
    if (!box(node)->readCaptionColor(name, color))
        NodeLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                                 const std::string& name, int value,
                                                 engine::LayoutReader* reader) {
    if (name == "touchPriority")
        box(node)->setPrio(value);
    else
        NodeLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeScaledFloat(engine::Node* node, engine::Node* parent,
                                                     const std::string& name, float value,
                                                     engine::LayoutReader* reader) {
    if (!box(node)->readCaptionScaledFloat(name, value))
        NodeLoader::onHandlePropTypeScaledFloat(node, parent, name, value, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeByte(engine::Node* node, engine::Node* parent,
                                              const std::string& name, uint8_t value,
                                              engine::LayoutReader* reader) {
    if (name == "strokeOpacity")
        box(node)->setOpacity(value);
    else
        NodeLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent,
                                               const std::string& name, float value,
                                               engine::LayoutReader* reader) {
    if (name == "touchScale")
        box(node)->setTouchScale(value);
    else if (name == "touchScaleY")
        box(node)->setTouchScaleY(value);
    else
        NodeLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeBlock(engine::Node* node, engine::Node* parent,
                                               const std::string& name,
                                               const engine::BlockData& block,
                                               engine::LayoutReader* reader) {
    if (name != "block")
        return NodeLoader::onHandlePropTypeBlock(node, parent, name, block, reader);
    // A block that lacks a target or a handler is dropped: no callback is set and NodeLoader isn't
    // asked. A complete one is called on kEventChanged.
    if (block.target && block.handler) box(node)->setTargetCallback(block.handler);
}

void ZelkCheckBoxLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent,
                                               const std::string& name, bool value,
                                               engine::LayoutReader* reader) {
    ZelkCheckBox* b = box(node);
    if (name == "eatTouch")
        b->setEatTouch(value);
    else if (name == "zoomOnClick")
        b->setZoomOnClick(value);
    else if (name == "checked")
        b->setCheckedNoEvent(value);
    else if (name == "Grouped") {
        // One property sets both halves of the behaviour: grouped makes a choice clear and
        // rearrange the siblings, and isRadioButton keeps a tap from switching the chosen box off.
        b->setGrouped(value);
        b->setIsRadioButton(value);
    } else
        NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent,
                                                     const std::string& name,
                                                     engine::SpriteFrame* frame,
                                                     engine::LayoutReader* reader) {
    if (name == "normalSpriteFrame") {
        // A null frame counts as handled but changes nothing, so an image already in place stays.
        // The same goes for the other two frames.
        if (frame) box(node)->setNormalSpriteFrame(frame);
    } else if (name == "selectedSpriteFrame") {
        if (frame) box(node)->setSelectedSpriteFrame(frame);
    } else if (name == "disabledSpriteFrame") {
        if (frame) box(node)->setDisabledSpriteFrame(frame);
    } else {
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, name, frame, reader);
    }
}

void ZelkCheckBoxLoader::onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                                        const std::string& name, int value,
                                                        engine::LayoutReader* reader) {
    if (box(node)->readCaptionTextId(name, value)) return;
    if (name == "selectStringID") {
        // With -1 selectString stays as it is, and updateLabelString can still fill an empty one
        // from the normal caption.
        if (value != -1)
            box(node)->setSelectString(TextManager::sharedTextManager()->getText(value));
    } else {
        NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value, reader);
    }
}

}  // namespace QuorvelLib
