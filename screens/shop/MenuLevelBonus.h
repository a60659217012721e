// The gifts for the levels reached, one row per level step.
#pragma once

#include <cstdint>

#include "core/base/MenuCommon.h"
#include "screens/shop/RewardListRows.h"

namespace QuorvelLib {
class ZelkList;
}

namespace ferv {

class MenuLevelBonus : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuLevelBonus)
    static constexpr const char* kLayoutFile = rewardlist::kLayoutFile;
    static constexpr int32_t kFirstTask = 267;
    static constexpr int32_t kLastTask = 286;

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    virtual void onGetBonus(engine::Ref* sender);

    void initBonusList();

protected:
    MenuLevelBonus() = default;

private:
    QuorvelLib::ZelkList* list() const;
    void onRewards(HttpResponce* record);
};

}  // namespace ferv
