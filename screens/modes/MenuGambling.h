// The betting hub: the matches of one day (three days back to three ahead),
// the matches open for betting or carrying the user's bets with their
// stakes, winnings and kick-off countdowns, and the shop of bundles paid
// with betting money. It opens the bet dialog, the betting-money purchase
// and the notice center's betting rewards.
#pragma once

#include "core/base/MenuCommon.h"
#include "screens/modes/GamblingShop.h"

namespace ferv {

class MenuGambling : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuGambling)
    static constexpr const char* kLayoutFile = "res/uis/ccbGambling.ccbi";
    static constexpr const char* kDayRowFile = "res/uis/ctrls/CtrlGamblingMatchItem.ccbi";
    static constexpr const char* kBetRowFile = "res/uis/ctrls/CtrlGamblingItem.ccbi";
    static constexpr const char* kTick = "gamblingTick";
    static constexpr int kWaiting = 1;
    static constexpr int kPlaying = 2;
    static constexpr int kFinished = 4;
    static constexpr int kStartedText = 250;
    static constexpr int kOpenText = 251;
    static constexpr int kRowBoundEvent = 10242;

    // ---- Own operations, in slot order -----------------------------------------
    virtual void onBet(engine::Ref* sender);
    virtual void onGetRewards(engine::Ref* sender);
    virtual void onGamble(engine::Ref* sender);
    virtual void onPrevDay(engine::Ref* sender);
    virtual void onNextDay(engine::Ref* sender);
    virtual void onAddGamblingMoney(engine::Ref* sender);
    virtual void onShop(engine::Ref* sender);
    // The confirm button of the purchase box: sends it.
    virtual void onBuy(engine::Ref* sender);
    virtual void onBuyConfirm(engine::Ref* sender, unsigned event);
    virtual void onPackDetail(engine::Ref* sender);
    virtual void onFlipBack(engine::Ref* sender, unsigned event);
    virtual void onFlip1(engine::Node* cell);
    virtual void onFlip1End(engine::Node* cell);
    virtual void onFlip2(engine::Node* cell);
    virtual void onFlip2End(engine::Node* cell);
    virtual void onListDataBind(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override;
    void onExitExt() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    void onUpdatePerSec(float dt);
    // The stakes and winnings of the current match's row, after a bet.
    void updateGamblingBet();
    void getGamblingBundles();
    void refreshShopList();
    void refreshGamblingMatchList();
    void refreshMatchList();
    void onDayRowBound(engine::Ref* sender);
    void onBetRowBound(engine::Ref* sender);
    void setCurDay(int day);

    // The walk of the one-second tick; rebind false leaves the cells shown
    // as they are (the benchmark's baseline).
    void countDown(bool rebind);

    int getCurDay() const { return day_; }
    bool getHasBundles() const { return hasBundles_; }
    int getBuyingIndex() const { return shop_.getBuyingIndex(); }

protected:
    MenuGambling() = default;

private:
    int day_ = 0;
    bool hasBundles_ = false;
    GamblingShop shop_{this};
};

}  // namespace ferv
