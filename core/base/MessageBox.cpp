/*
 * Builds a modal box, shows it as a pushed scene and passes a confirming answer to a stored
 * callback. The public show methods differ only in the timeline they hand to show(), which creates
 * the box, turns touch off and pushes it. Creation fills the labels and stores target, selector
 * and argument. onOk later pops the scene and makes that call, while onBack pops it without
 * calling anyone.
 */
#include "core/base/MessageBox.h"

#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/scene/Director.h"

namespace ferv {

namespace {
void touchOff() { engine::Director::getInstance()->setTouchEnabled(false); }
}  // namespace

MessageBox* MessageBox::create(const char* title, const char* message, engine::Ref* target,
                               QuorvelLib::ObjectSelector selector, engine::Ref* argument) {
    // initWithTarget looks its labels up in the loaded layout, so the screen must be initialised
    // first.
    MessageBox* box = initScreen(new MessageBox());
    // A box that fails here is left to the autorelease pool.
    if (box == nullptr || !box->initWithTarget(title, message, target, selector, argument))
        return nullptr;
    return box;
}

void MessageBox::showOk(const char* title, const char* message, engine::Ref* target,
                        QuorvelLib::ObjectSelector selector, engine::Ref* argument) {
    show("OK", title, message, target, selector, argument);
}

void MessageBox::showYesNo(const char* title, const char* message, engine::Ref* target,
                           QuorvelLib::ObjectSelector selector, engine::Ref* argument) {
    show("YesNo", title, message, target, selector, argument);
}

// The layout decides which buttons the "YesNo" timeline shows.
void MessageBox::showBackIgnore(const char* title, const char* message, engine::Ref* target,
                                QuorvelLib::ObjectSelector selector, engine::Ref* argument) {
    show("YesNo", title, message, target, selector, argument);
}

void MessageBox::show(const char* timeline, const char* title, const char* message,
                      engine::Ref* target, QuorvelLib::ObjectSelector selector,
                      engine::Ref* argument) {
    MessageBox* box = create(title, message, target, selector, argument);
    if (box == nullptr) return;
    box->playActionWithTimes(timeline, 1);
    // Keeps further presses out while the scenes change.
    touchOff();
    QuorvelLib::Director::pushScene(box);
}

bool MessageBox::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

void MessageBox::registerCallBackFuncs() {
    registerMenuEventHandle("onOk", &MessageBox::onOk);
    // Shares onOk, so "ignore" also runs the caller's callback.
    registerMenuEventHandle("onIgnore", &MessageBox::onOk);
    registerMenuEventHandle("onBack", &MessageBox::onBack);
}

bool MessageBox::initWithTarget(const char* title, const char* message, engine::Ref* target,
                                QuorvelLib::ObjectSelector selector, engine::Ref* argument) {
    auto* titleLabel = getControlByName<engine::LabelTTF>("title");
    auto* messageLabel = getControlByName<engine::LabelTTF>("msg");
    if (titleLabel == nullptr || messageLabel == nullptr) return false;
    titleLabel->setString(title != nullptr ? title : "");
    messageLabel->setString(message != nullptr ? message : "");
    target_ = target;
    selector_ = selector;
    // Stored as a plain pointer without a retain, so the argument must stay alive until the box is
    // answered.
    argument_ = argument;
    return true;
}

void MessageBox::onOk(engine::Ref*) {
    QuorvelLib::ZelkTutorial::setTutorialParam(kTutorialParam, 1);
    // The pop may free the box; it lives until the callback has run.
    retain();
    touchOff();
    QuorvelLib::Director::popScene();
    // Without a target or selector the box just closes.
    if (target_ != nullptr && selector_ != nullptr) {
        // The callback may push or pop screens at once, mid scene change.
        QuorvelLib::Director::s_forceTransition = true;
        (target_->*selector_)(argument_);
    }
    // Balances the retain above. The release is deferred, so the box outlives this function.
    autorelease();
}

// Leaves the tutorial parameter untouched as well.
void MessageBox::onBack(engine::Ref*) {
    touchOff();
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
