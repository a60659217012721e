// The stimulant purchase, drawn over the form screen: one pack of
// stimulants for diamonds. It stays open after a purchase, so the user can
// buy again.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuBuyStimulant : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuBuyStimulant)
    static constexpr const char* kLayoutFile = "res/uis/ccbBuyStimulant.ccbi";
    static constexpr int kBuyStimulant = 97;

    // ---- Own operations, in slot order ---------------------------------------
    virtual void onOK(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override;

    bool getCanPay() const { return canPay_; }
    // Whether a purchase waits for its reply.
    bool isBuying() const { return buying_; }

protected:
    MenuBuyStimulant() = default;

private:
    void setUIContent();
    void onBought(HttpResponce* record);

    bool canPay_ = false;
    // The purchase goes out without the input lock, so a second tap would
    // buy a second pack before the first reply; one is sent at a time.
    bool buying_ = false;
};

}  // namespace ferv
