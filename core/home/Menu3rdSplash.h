// The extra splash screen that some distribution channels show first: it
// stays for two seconds, then the intro screen takes its place.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class Menu3rdSplash : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(Menu3rdSplash)
    static constexpr const char* kLayoutFile = "res/uis/ccb3rdSplash.ccbi";
    static constexpr float kShowSeconds = 2.f;

    bool onInit() override;
    void onUpdate(float dt) override;

protected:
    Menu3rdSplash() = default;

private:
    bool leaving_ = false;
};

}  // namespace ferv
