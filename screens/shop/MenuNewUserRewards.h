// The new-user gifts: one row a day, the row due collected with one press.
#pragma once

#include "core/base/MenuCommon.h"
#include "screens/shop/RewardListRows.h"

namespace QuorvelLib {
class ZelkList;
}

namespace ferv {

class MenuNewUserRewards : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuNewUserRewards)
    static constexpr const char* kLayoutFile = rewardlist::kLayoutFile;
    static constexpr int32_t kTaskId = 6;

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    virtual void onGetBonus(engine::Ref* sender);

    void initRewardList();
    int getCurrentIndex() const { return current_; }

protected:
    MenuNewUserRewards() = default;

private:
    QuorvelLib::ZelkList* list() const;
    void onRewards(HttpResponce* record);

    // The row due, or the last one collected.
    int current_ = 0;
};

}  // namespace ferv
