// The help popup: a page of help text from the server over the screen that
// asked for it. The overlay creates it without initialisation, sets the text,
// then initialises it.
#pragma once

#include <string>

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuHelp : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuHelp)
    static constexpr const char* kLayoutFile = "res/uis/ccbHelp.ccbi";

    virtual const std::string& getHelpString() const { return helpString_; }
    virtual void setHelpString(const std::string& text) { helpString_ = text; }

    bool onInit() override;

protected:
    MenuHelp() = default;

private:
    std::string helpString_;
};

}  // namespace ferv
