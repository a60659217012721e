// The betting-money purchase, drawn over the screen that opened it: a slider
// chooses how much betting money to buy with diamonds, the user confirms and
// one call buys it. The maximum follows the diamonds on every entry.
#pragma once

#include "core/base/MenuCommon.h"

namespace engine {
class ControlSlider;
}

namespace ferv {

class MenuBuyGamblingMoney : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuBuyGamblingMoney)
    static constexpr const char* kLayoutFile = "res/uis/ccbBuyGamblingMoney.ccbi";
    static constexpr int kTransaction = 8006;
    static constexpr int kZeroText = 1527;
    static constexpr int kConfirmTitleText = 1525;
    static constexpr int kConfirmText = 1526;

    // ---- Own operations, in slot order -----------------------------------------
    virtual void onOk(engine::Ref* sender);
    virtual void onBuy(engine::Ref* sender);
    virtual void onInc(engine::Ref* sender);
    virtual void onDec(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    void setNumber();
    void onSliderValueChanged(engine::Ref* sender, unsigned event);

    int getAmount() const { return amount_; }
    int getMaximum() const { return maximum_; }
    engine::ControlSlider* getSlider() const { return slider_; }

protected:
    MenuBuyGamblingMoney() = default;

private:
    void refreshMaximum();

    int amount_ = 1;
    int maximum_ = 0;
    // Owned by the scene graph.
    engine::ControlSlider* slider_ = nullptr;
};

}  // namespace ferv
