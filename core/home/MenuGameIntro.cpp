/*
 * Plays an animated layout and leaves it by a single exit, toSkipOffer, which the timeline's end
 * and the skip button share. onInit must load the layout before it marks this screen as the
 * current result animation, and the destructor takes that mark back.
 */
#include "core/home/MenuGameIntro.h"

#include "core/base/NotificationScene.h"
#include "core/base/ScreenLayout.h"
#include "core/home/MenuSkipTutorial.h"
#include "engine/Director.h"
#include "match/ScnGameBattle.h"
#include "match/ScriptContext.h"
#include "quorvel/scene/Director.h"

namespace ferv {

MenuGameIntro::~MenuGameIntro() {
    clearCurrentResultAnimation(this);
}

bool MenuGameIntro::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "game intro")) return false;
    setCurrentResultAnimation(this);
    ScnGameBattle::stopAllOnceParticle(this);
    // The login flow's loading indicator would cover the animation.
    if (NotificationScene* overlay = NotificationScene::current()) overlay->hideWebLoading();
    return true;
}

void MenuGameIntro::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerCallFuncHandle("onEnd", &MenuGameIntro::onEnd);
    registerMenuEventHandle("onSkip", &MenuGameIntro::onSkip);
    registerControlEventHandle("onShowSkipButton", &MenuGameIntro::onShowSkipButton);
    // The same layout name is registered for both a control event and a timeline call, so the
    // button can be revealed from either.
    registerCallFuncHandle("onShowSkipButton", &MenuGameIntro::onShowSkipButtonAt);
}

void MenuGameIntro::onEnd(engine::Node*) { toSkipOffer(); }

void MenuGameIntro::onSkip(engine::Ref*) { toSkipOffer(); }

void MenuGameIntro::onShowSkipButton(engine::Ref*, unsigned) {
    if (engine::Node* button = getControlByName("btnSkip")) button->setVisible(true);
}

void MenuGameIntro::onShowSkipButtonAt(engine::Node*) { onShowSkipButton(nullptr, 0); }

void MenuGameIntro::toSkipOffer() {
    MenuSkipTutorial* offer = MenuSkipTutorial::create();
    // If the offer cannot be created, touch stays on and this screen remains.
    if (offer == nullptr) return;
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::replaceScene(offer);
}

}  // namespace ferv
