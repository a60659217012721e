// The rewards of a run of stage sweeps: one row per sweep, added one a
// second, and the experience bar filling with them.
#pragma once

#include <vector>

#include "core/base/MenuCommon.h"
#include "reward_types.h"

namespace ferv {

class MenuWipeOutResult : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuWipeOutResult)
    static constexpr const char* kLayoutFile = "res/uis/ccbWipeOutResult.ccbi";
    static constexpr const char* kRowFile = "res/uis/CtrlWipeOutItem.ccbi";
    static constexpr int kCountText = 1462;
    static constexpr float kFullBar = 168.f;
    static constexpr float kRowSeconds = 1.f;
    static constexpr float kBarSeconds = 0.5f;
    static constexpr float kFinishDelay = 1.f;

    virtual std::vector<kickvale::structs::structRewards>& getRewardsList() { return rewardsList_; }
    virtual void setRewardsList(const std::vector<kickvale::structs::structRewards>& v) {
        rewardsList_ = v;
    }
    virtual int getRound() const { return round_; }
    virtual void setRound(int v) { round_ = v; }
    virtual int getGotExp() const { return gotExp_; }
    virtual void setGotExp(int v) { gotExp_ = v; }

    virtual void onOk(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;

    // One step of the popup: the rows so far, the bar, and at the last
    // sweep the finish.
    void getResult(float dt);
    // The bar length after the given number of sweeps.
    static int barLengthAfter(int gotExp, int count, int rounds);

protected:
    MenuWipeOutResult() = default;

private:
    void finish();
    void growBar(float length);

    std::vector<kickvale::structs::structRewards> rewardsList_;
    int round_ = 0;
    int gotExp_ = 0;
    bool listReady_ = false;
};

}  // namespace ferv
