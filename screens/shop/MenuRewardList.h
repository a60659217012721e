// The reward lists' common screen: the shared layout drawn over the screen
// below, its title, the list of reward rows and the claim of the row that is
// due. Each list names its title, the call its claim is answered by, how its
// rows are built and how a claim reply changes them.
#pragma once

#include <cstdint>

#include "core/base/MenuCommon.h"
#include "rewardBrief_types.h"
#include "screens/shop/RewardListRows.h"

namespace QuorvelLib {
class ZelkList;
}

namespace ferv {

class MenuRewardList : public MenuCommon {
public:
    static constexpr const char* kLayoutFile = rewardlist::kLayoutFile;

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    // ---- Virtual operations, in slot order -----------------------------------
    virtual void onGetBonus(engine::Ref* sender) = 0;

protected:
    MenuRewardList(int titleText, int claimCall) : titleText_(titleText), claimCall_(claimCall) {}

    virtual void buildList() = 0;
    virtual void onClaimReply(HttpResponce* record) = 0;

    QuorvelLib::ZelkList* list() const;
    // The first reward brief of the task, or null without one.
    static kickvale::structs::structRewardBrief* firstBrief(int32_t task);
    // A claim reply for one task's row: the rewards are added, the row turns
    // received (bound again with its layout), the task can no longer be
    // collected and the reward screen opens. A refusal changes nothing.
    void collectTaskRow(HttpResponce* record, int32_t task, const char* rowFile);

private:
    int titleText_;
    int claimCall_;
};

}  // namespace ferv
