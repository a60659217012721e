// Spends ladder popularity on reward items: the items of the global values,
// how often each was taken so far, and one exchange call whose rewards go to
// the reward screen.
#pragma once

#include <cstdint>
#include <map>

#include "core/base/MenuCommon.h"
#include "getRCHistory_types.h"

namespace ferv {

class MenuLadderExchange : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuLadderExchange)
    static constexpr const char* kLayoutFile = "res/uis/ccbLadderBonuses.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlRCBonusListItem.ccbi";
    static constexpr int kGetRCHistory = 1405;
    static constexpr int kChangeReputation = 1403;
    static constexpr int kNoRow = -1;

    using History = std::map<int8_t, kickvale::transport::getRCHistory::RCHistoryItem>;

    virtual void onExchange(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    void getBonusItems();
    void refreshReputation();
    void refreshBonusList(History& history);

    int getPendingCost() const { return pendingCost_; }

protected:
    MenuLadderExchange() = default;

private:
    void onChanged(HttpResponce* record);
    void showContent();

    int pendingCost_ = 0;
    // The row of the exchange sent last; its cell may be reused before the
    // reply, so the row is found again by id.
    int pendingRow_ = kNoRow;
};

}  // namespace ferv
