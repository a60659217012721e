// The one-by-one fight. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class Menu1By1Fight : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(Menu1By1Fight)
    static constexpr const char* kLayoutFile = "res/uis/ccb1By1Fight.ccbi";

    bool onInit() override;

protected:
    Menu1By1Fight() = default;
};

}  // namespace ferv
