/*
 * Keeps one chosen number in step between a slider, two step buttons and a label. show fills in
 * the bounds, start value and receiver before doinit, since onInit builds the slider from them,
 * and pushes the dialog only once that has succeeded. Slider and buttons both write curValue,
 * which the receiver can read when onOk calls it; onBack closes without calling the receiver.
 */
#include "quorvel/scene/MenuNumberSelector.h"

#include <string>

#include "engine/ControlSlider.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/LayoutLoader.h"

namespace ferv {

MenuNumberSelector* MenuNumberSelector::show(engine::Ref* target,
                                             QuorvelLib::ObjectSelector selector, int minValue,
                                             int maxValue, int curValue, bool popOnOk) {
    MenuNumberSelector* dialog = create_noinit();
    if (dialog == nullptr) return nullptr;
    // Held as a plain pointer with no reference taken, so the receiver has to stay alive as long
    // as onOk can run.
    dialog->target = target;
    dialog->selector = selector;
    dialog->minValue = minValue;
    dialog->maxValue = maxValue;
    dialog->curValue = curValue;
    dialog->popOnOk = popOnOk;
    if (dialog->doinit() == nullptr) return nullptr;
    // pushScene returns nothing, so a non-null result tells only that initialisation succeeded.
    QuorvelLib::Director::pushScene(dialog);
    return dialog;
}

void MenuNumberSelector::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuNumberSelector::onBack);
    registerMenuEventHandle("onOk", &MenuNumberSelector::onOk);
    registerMenuEventHandle("onInc", &MenuNumberSelector::onInc);
    registerMenuEventHandle("onDec", &MenuNumberSelector::onDec);
}

bool MenuNumberSelector::onInit() {
    QuorvelLib::LayoutLoader::loadCCB(this, kLayoutFile);
    // The opener stays visible behind the dialog.
    setShouldRenderParent(true);

    engine::Sprite* parts[3] = {getControlByName<engine::Sprite>("sliderBG"),
                                getControlByName<engine::Sprite>("sliderBar"),
                                getControlByName<engine::Sprite>("sliderThumb")};
    for (engine::Sprite* part : parts) {
        if (part == nullptr) return false;
        // Leaving the parent drops the parent's reference; this one keeps the sprite alive until
        // the slider has been built from it.
        part->retain();
        part->removeFromParent();
    }
    slider = engine::ControlSlider::create(parts[0], parts[1], parts[2]);
    for (engine::Sprite* part : parts) part->release();
    if (slider == nullptr) return false;
    slider->setMinimumValue(static_cast<float>(minValue));
    slider->setMaximumValue(static_cast<float>(maxValue));
    slider->setValue(static_cast<float>(curValue));
    // Added after setValue, so placing the start value does not reach onSliderValueChanged.
    slider->addTargetWithActionForControlEvents(
        this, static_cast<engine::ControlAction>(&MenuNumberSelector::onSliderValueChanged),
        engine::Control::VALUE_CHANGED);
    if (engine::Node* holder = getControlByName("nodeSlider")) holder->addChild(slider);
    showValue();
    return true;
}

void MenuNumberSelector::showValue() {
    if (auto* label = getControlByName<engine::LabelTTF>("number"))
        label->setString(std::to_string(curValue));
}

void MenuNumberSelector::onSliderValueChanged(engine::Ref*, unsigned) {
    // The slider's own bounds may be wider than the dialog's when they are equal
    // (it needs a span); the number never leaves the dialog's bounds.
    int value = static_cast<int>(slider->getValue());
    // The cast cuts the fraction, so a reading of 7.9 counts as 7. With both bounds at 5, a
    // reading of 6 is brought back to 5.
    if (value < minValue) value = minValue;
    if (value > maxValue) value = maxValue;
    curValue = value;
    showValue();
}

void MenuNumberSelector::onInc(engine::Ref*) {
    if (curValue >= maxValue) return;
    ++curValue;
    slider->setValue(static_cast<float>(curValue));
    showValue();
}

void MenuNumberSelector::onDec(engine::Ref*) {
    if (curValue <= minValue) return;
    --curValue;
    slider->setValue(static_cast<float>(curValue));
    showValue();
}

void MenuNumberSelector::onOk(engine::Ref*) {
    // The receiver is called before the dialog is popped, so it can still read the number from it.
    // When popOnOk is false, closing is left to the receiver.
    if (target != nullptr && selector != nullptr) {
        // The handler may open or close screens at once.
        QuorvelLib::Director::s_forceTransition = true;
        (target->*selector)(this);
    }
    if (popOnOk) {
        engine::Director::getInstance()->setTouchEnabled(false);
        QuorvelLib::Director::popScene();
    }
}

void MenuNumberSelector::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
