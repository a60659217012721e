// The rewards of the camp competition, one row per leaderboard position
// band, from the global values alone.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuCampBonusInfo : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuCampBonusInfo)
    static constexpr const char* kLayoutFile = "res/uis/ccbBonusInfo.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlPvpBonusListItem.ccbi";
    static constexpr const char* kTimeline = "camp";
    static constexpr int kOneRankText = 270;
    static constexpr int kRangeText = 361;
    static constexpr int kFromText = 362;

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

    void initBonus();

protected:
    MenuCampBonusInfo() = default;
};

}  // namespace ferv
