// The chapter rewards screen, shown while the user base's ChapterReward is 1
// and at the end of the main tutorial. This form holds its layout and the
// way back; picking the rewards comes with the campaign.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuChapterRewards : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuChapterRewards)
    static constexpr const char* kLayoutFile = "res/uis/ccbChapterReward.ccbi";

    bool onInit() override;

protected:
    MenuChapterRewards() = default;
};

}  // namespace ferv
