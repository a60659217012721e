// The intro screen: the first screen of a normal start, and where the client
// returns when a login ends. Openers that return to it create it without
// initialisation, set its flags, then initialise it.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuIntro : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuIntro)
    static constexpr const char* kLayoutFile = "res/uis/ccbIntro.ccbi";

    // Set on the first start of the process; a return to the intro clears it.
    virtual bool getFirstLunch() const { return firstLunch_; }
    virtual void setFirstLunch(bool value) { firstLunch_ = value; }
    // Set when the user logged out to get here.
    virtual bool getFromLogout() const { return fromLogout_; }
    virtual void setFromLogout(bool value) { fromLogout_ = value; }

    bool onInit() override;

protected:
    MenuIntro() = default;

private:
    bool firstLunch_ = true;
    bool fromLogout_ = false;
};

}  // namespace ferv
