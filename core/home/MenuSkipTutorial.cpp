/*
 * Handles the two answers to the offer by replacing the current scene, so neither leaves this
 * screen to return to. A skip sets the shared tutorial step and marks the screen as used, which
 * makes both handlers return early from then on.
 */
#include "core/home/MenuSkipTutorial.h"

#include "core/base/ScreenLayout.h"
#include "core/home/MenuChangeNickName.h"
#include "core/home/MenuMain.h"
#include "engine/TransitionScene.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuSkipTutorial::onInit() {
    return loadScreenLayout(this, kLayoutFile, "skip-tutorial offer");
}

void MenuSkipTutorial::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onSkip", &MenuSkipTutorial::onSkip);
    registerMenuEventHandle("onPlay", &MenuSkipTutorial::onPlay);
}

void MenuSkipTutorial::onSkip(engine::Ref*) {
    if (skipped_) return;
    QuorvelLib::ZelkTutorial::s_crtTutorialStep = -1;
    MenuChangeNickName* nickname = MenuChangeNickName::create_noinit();
    if (nickname != nullptr) {
        // The flag is set between creation and doinit, so it is already in place when the nickname
        // screen initialises.
        nickname->setForceSet(true);
        // A screen that fails to initialise is left to the pool that holds it.
        if (nickname->doinit() != nullptr) QuorvelLib::Director::replaceScene(nickname);
    }
    skipped_ = true;
}

void MenuSkipTutorial::onPlay(engine::Ref*) {
    if (skipped_) return;
    // The tutorial stays on and goes on at home.
    MenuMain* home = MenuMain::create();
    // Without a home screen the offer stays up and can be pressed again.
    if (home == nullptr) return;
    QuorvelLib::Director::replaceScene(home,
                                       engine::TransitionFade::create(kHomeFadeSeconds, home));
}

}  // namespace ferv
