// The nickname screen. This form holds its layout and the forced flag that
// the skip-tutorial offer sets before initialising it; the screen's own
// behaviour comes with the nickname change.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuChangeNickName : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuChangeNickName)
    static constexpr const char* kLayoutFile = "res/uis/ccbChangeNickName.ccbi";

    // Set when the user must choose a name before going on.
    virtual bool getForceSet() const { return forceSet_; }
    virtual void setForceSet(bool value) { forceSet_ = value; }

    bool onInit() override;

protected:
    MenuChangeNickName() = default;

private:
    bool forceSet_ = false;
};

}  // namespace ferv
