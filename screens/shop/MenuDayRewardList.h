// The reward lists collected one day after the other (the sign-in and the
// new-user gifts): one row a day of one task, the row due collected with one
// press. They differ in the task, the title and whether the list builds all
// its rows at once.
#pragma once

#include <cstdint>

#include "screens/shop/MenuRewardList.h"

namespace ferv {

class MenuDayRewardList : public MenuRewardList {
public:
    void onGetBonus(engine::Ref* sender) override;

    void initRewardList();
    int getCurrentIndex() const { return current_; }

protected:
    MenuDayRewardList(int titleText, int32_t task, bool allAtOnce)
        : MenuRewardList(titleText, rewardlist::kReceiveTaskRewards),
          task_(task),
          allAtOnce_(allAtOnce) {}

    void buildList() override { initRewardList(); }
    void onClaimReply(HttpResponce* record) override;

private:
    int32_t task_;
    bool allAtOnce_;
    // The row due, or the last one collected.
    int current_ = 0;
};

}  // namespace ferv
