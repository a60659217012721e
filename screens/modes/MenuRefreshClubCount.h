// The popup that sells a reset of a stage's daily attempts for diamonds. The
// price grows with the resets bought today for the stage; the VIP level
// decides how many there may be.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuRefreshClubCount : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuRefreshClubCount)
    static constexpr const char* kLayoutFile = "res/uis/ccbRefreshClubCount.ccbi";
    static constexpr int kRefreshClubCount = 96;
    static constexpr int kAffordText = 382;
    static constexpr int kShortText = 383;
    static constexpr int kNoneLeftText = 384;

    // ---- Own virtual operations, in slot order ----------------------------
    virtual void onOK(engine::Ref* sender);
    virtual void onVIP(engine::Ref* sender, unsigned event);

    bool onInit() override;
    void onEnterExt() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void solveFailed(HttpResponce* record) override;

    bool getCanAfford() const { return canAfford_; }
    int getRemainingRefreshes() const { return remainingRefreshes_; }
    // The price of the next reset; -1 when the price list or the VIP row
    // does not cover it.
    int getPrice() const { return price_; }

protected:
    MenuRefreshClubCount() = default;

private:
    bool canAfford_ = true;
    int remainingRefreshes_ = 0;
    int price_ = -1;
    // The call goes out without the loading lock: a second press must not
    // buy twice.
    bool pending_ = false;
};

}  // namespace ferv
