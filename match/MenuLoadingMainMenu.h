// The loading screen on the way back from a match: it preloads the images of
// the main menus, one per frame, and then returns to the screen the match was
// started from, by popping back over a replay or by the match mode.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuLoadingMainMenu : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuLoadingMainMenu)
    static constexpr const char* kLayoutFile = "res/uis/ccbLoading.ccbi";
    static constexpr const char* kPreloadFile = "res/uis/ccbPreloadMainMenu.ccbi";
    static constexpr float kBarHeight = 40.f;
    static constexpr float kHomeFlipSeconds = 0.8f;
    static constexpr int kTutorialRounds = 9;

    // Set by the replay end screen after returnLoading(): the loading screen
    // then pops itself and the replay instead of routing by mode.
    static bool s_replayMode;

    // The one way back from every end and settlement screen.
    static void returnLoading();
    // True when the tutorial runs and the match was its short first match.
    static bool isTutorialMatch();

    bool onInit() override;
    void onUpdate(float dt) override;
    void return2MenuFromIngame();

protected:
    MenuLoadingMainMenu() = default;

private:
    void showProgress();
    // The campaign's way back, by the chapter list of the current mode.
    void routeCampaign();
    void goHome(const char* why);

    bool routed_ = false;
};

}  // namespace ferv
