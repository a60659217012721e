// The bag enlargement popup, drawn over the screen that opened it: the bag
// size and the price of the next enlargement in diamonds, the purchase, and
// on the way back the opener's bag widget brought up to date.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuStorageExpansion : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuStorageExpansion)
    static constexpr const char* kLayoutFile = "res/uis/ccbStorageExpansion.ccbi";
    static constexpr int kIncreaseBag = 91;

    // ---- Own operations, in slot order ---------------------------------------
    virtual void onOK(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override;
    void registerCallBackFuncs() override;
    void onUpdate(float) override {}

    bool getCanAfford() const { return canAfford_; }
    // Whether an enlargement is on its way.
    bool isBuying() const { return buying_; }

protected:
    MenuStorageExpansion() = default;

private:
    void setUIContent();

    bool canAfford_ = true;
    bool buying_ = false;
};

}  // namespace ferv
