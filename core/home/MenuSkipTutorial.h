// The offer to skip the tutorial, after the opening animation. Skipping
// ends the tutorial and asks for the user's nickname; playing goes home
// with the tutorial still on. One skip is taken; a play press after it is
// ignored.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuSkipTutorial : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuSkipTutorial)
    static constexpr const char* kLayoutFile = "res/tutorials/ttSkipTutorial.ccbi";
    static constexpr float kHomeFadeSeconds = 0.8f;

    bool onInit() override;
    void registerCallBackFuncs() override;

    void onSkip(engine::Ref* sender);
    void onPlay(engine::Ref* sender);

    bool hasSkipped() const { return skipped_; }

protected:
    MenuSkipTutorial() = default;

private:
    bool skipped_ = false;
};

}  // namespace ferv
