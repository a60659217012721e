/*
 * Builds a box from a title and a message and puts it on the scene stack, where back pops it
 * again. The layout must be loaded before initWithTarget runs, because that method looks up the
 * labels it fills.
 */
#include "core/MessageBox.h"

#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/scene/Director.h"

namespace ferv {

void MessageBox::showOk(const char* title, const char* message, engine::Ref* target,
                        QuorvelLib::ObjectSelector selector, engine::Ref* argument) {
    MessageBox* box = create(title, message, target, selector, argument);
    if (!box) return;
    QuorvelLib::Director::pushScene(box);
}

MessageBox* MessageBox::create(const char* title, const char* message, engine::Ref* target,
                               QuorvelLib::ObjectSelector selector, engine::Ref* argument) {
    // Already in the autorelease pool: a box that fails here goes with it.
    MessageBox* box = initScreen(new MessageBox());
    if (!box || !box->initWithTarget(title, message, target, selector, argument)) return nullptr;
    return box;
}

bool MessageBox::initWithTarget(const char* title, const char* message, engine::Ref* target,
                                QuorvelLib::ObjectSelector selector, engine::Ref* argument) {
    title_ = title ? title : "";
    message_ = message ? message : "";
    target_ = target;
    selector_ = selector;
    argument_ = argument;
    // A layout without one of these labels does not make the box fail; getTitle and getMessage
    // still return the stored texts.
    if (auto* label = getControlByName<QuorvelLib::ZelkLabel>("title")) label->setString(title_);
    if (auto* label = getControlByName<QuorvelLib::ZelkLabel>("msg")) label->setString(message_);
    return true;
}

bool MessageBox::onInit() {
    loadCCB(kLayout);
    setShouldRenderParent(true);
    return true;
}

// Ties the event name "onBack" to the member, which is how a back event finds it.
void MessageBox::registerCallBackFuncs() { registerMenuEventHandle("onBack", &MessageBox::onBack); }

void MessageBox::onBack(engine::Ref*) { QuorvelLib::Director::popScene(); }

}  // namespace ferv
