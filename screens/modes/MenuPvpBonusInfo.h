// The rewards of the weekly raid credit ranking, one row per rank bracket,
// from the global values alone. The camp competition's table derives from it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/base/MenuCommon.h"
#include "rewardBrief_types.h"

namespace ferv {

class MenuPvpBonusInfo : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuPvpBonusInfo)
    static constexpr const char* kLayoutFile = "res/uis/ccbBonusInfo.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlPvpBonusListItem.ccbi";
    static constexpr int kOneRankText = 270;
    static constexpr int kRangeText = 361;
    static constexpr int kFromText = 362;

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

    void initBonus();

protected:
    MenuPvpBonusInfo() = default;
    // The table, keyed by the first rank of each bracket.
    virtual std::map<int32_t, kickvale::structs::structRewardBrief>& brackets();
    // Once the layout is read, before the rows are made.
    virtual void onLayoutRead() {}
};

}  // namespace ferv
