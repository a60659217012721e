// The weekly gifts of each VIP level; those above the user's level stay shut.
#pragma once

#include <cstdint>

#include "core/base/MenuCommon.h"
#include "screens/shop/RewardListRows.h"

namespace QuorvelLib {
class ZelkList;
}

namespace ferv {

class MenuVIPWeeklyGifts : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuVIPWeeklyGifts)
    static constexpr const char* kLayoutFile = rewardlist::kLayoutFile;
    static constexpr int32_t kFirstTask = 257;
    static constexpr int32_t kLastTask = 266;

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    virtual void onGetBonus(engine::Ref* sender);

    void initGiftsList();
    int getClaimedTask() const { return claimed_; }

protected:
    MenuVIPWeeklyGifts() = default;

private:
    QuorvelLib::ZelkList* list() const;
    void onRewards(HttpResponce* record);

    // The task of the row being collected; -1 for none.
    int32_t claimed_ = -1;
};

}  // namespace ferv
