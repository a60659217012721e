// The two daily energy gifts, each collectable inside its time window.
#pragma once

#include <cstdint>

#include "core/base/MenuCommon.h"
#include "screens/shop/RewardListRows.h"

namespace QuorvelLib {
class ZelkList;
}

namespace ferv {

class MenuDailyEnergy : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuDailyEnergy)
    static constexpr const char* kLayoutFile = rewardlist::kLayoutFile;

    bool onInit() override;
    void onUpdate(float) override {}
    void onEnterExt() override;
    void onExitExt() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    virtual void onGetBonus(engine::Ref* sender);

    void initRewardList();
    int getClaimedTask() const { return claimed_; }

protected:
    MenuDailyEnergy() = default;

private:
    QuorvelLib::ZelkList* list() const;
    void onRewards(HttpResponce* record);

    // The task of the row being collected.
    int32_t claimed_ = 0;
};

}  // namespace ferv
