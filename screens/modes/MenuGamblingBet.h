// The stake of one outcome of one betting match: a slider and two step
// buttons from 0 up to the stake plus the user's betting money, the amount
// and its possible winnings, and the call that sends the three stakes. Only
// the difference to the stored stake is charged or refunded.
#pragma once

#include "core/base/MenuCommon.h"
#include "gambling_types.h"

namespace engine {
class ControlSlider;
}

namespace ferv {

class MenuGamblingBet : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuGamblingBet)
    static constexpr const char* kLayoutFile = "res/uis/ccbGamblingBet.ccbi";
    static constexpr int kBidGambling = 8003;
    static constexpr int kDrawText = 252;
    static constexpr const char* kCloseKey = "closeBet";

    // ---- Own operations, in slot order -----------------------------------------
    virtual void onOk(engine::Ref* sender);
    virtual void onInc(engine::Ref* sender);
    virtual void onDec(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override {}
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    void setBet();
    void onSliderValueChanged(engine::Ref* sender, unsigned event);

    int getAmount() const { return amount_; }
    int getMaximum() const { return maximum_; }
    int getDifference() const { return difference_; }
    engine::ControlSlider* getSlider() const { return slider_; }

protected:
    MenuGamblingBet() = default;

private:
    void buildSlider();
    void close();

    int amount_ = 0;
    int maximum_ = 0;
    // Not owned: an entry of the client state's match lists.
    kickvale::structs::GamblingMatch* match_ = nullptr;
    int difference_ = 0;
    // Owned by the scene graph.
    engine::ControlSlider* slider_ = nullptr;
    int matchId_ = 0;
    int outcome_ = 0;
};

}  // namespace ferv
