// The opening animation before the tutorial. The login flow replaces the
// scene with it when the tutorial is on; when the animation ends, or the
// user skips it, the offer to skip the tutorial takes its place.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuGameIntro : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuGameIntro)
    static constexpr const char* kLayoutFile = "res/uis/ccbGameIntro.ccbi";

    ~MenuGameIntro() override;

    bool onInit() override;
    void registerCallBackFuncs() override;

    // The timeline's end, the skip button and the layout's event that
    // reveals that button.
    void onEnd(engine::Node* sender);
    void onSkip(engine::Ref* sender);
    void onShowSkipButton(engine::Ref* sender, unsigned event);
    void onShowSkipButtonAt(engine::Node* sender);

protected:
    MenuGameIntro() = default;

private:
    void toSkipOffer();
};

}  // namespace ferv
