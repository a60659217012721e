// The month card's daily claims: the card's days as a calendar, the claim of
// today's reward and, when the server offers one, the special reward claimed
// as soon as the status has arrived.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuMonthCard : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuMonthCard)
    static constexpr const char* kLayoutFile = "res/uis/ccbMonthCard.ccbi";
    static constexpr const char* kDayFile = "res/uis/ctrls/CtrlMonthCardSignItem.ccbi";
    static constexpr int kQueryStatus = 21000;
    static constexpr int kClaimRewards = 21001;
    static constexpr int kColumns = 7;

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override;

    virtual void onSign(engine::Ref* sender);

    void getMonthCardStatus();
    void setMonthCardStatus();
    void showNodeSign(bool show);
    void initSignGrid();
    void recieveRewards(bool special);

protected:
    MenuMonthCard() = default;

private:
    void onStatus(HttpResponce* record);
    void onClaim(HttpResponce* record);

    // The special claim goes out by itself on every status; one at a time.
    bool specialPending_ = false;
};

}  // namespace ferv
