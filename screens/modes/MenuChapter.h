// The campaign's chapter map for the client state's current game mode.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuChapter : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuChapter)
    static constexpr const char* kLayoutFile = "res/uis/ccbChapterMenu.ccbi";

    bool onInit() override;

protected:
    MenuChapter() = default;
};

}  // namespace ferv
