// The form screen of the current player card, drawn over the screen that
// opened it: the card, its form and the next one, the stimulant price of
// the next form step and the user's stimulants. While entered it ticks once
// a second to follow the form recovery; raising the form spends stimulants,
// or opens the stimulant purchase when the user has too few.
#pragma once

#include "core/base/MenuCommon.h"
#include "quorvel/controls/ZelkWebImage.h"

namespace QuorvelLib {
class Actor;
}

namespace ferv {

class MenuPlayerState : public MenuCommon, public QuorvelLib::ZelkWebImageDelegate {
public:
    QUORVEL_SCENE_CREATE(MenuPlayerState)
    static constexpr const char* kLayoutFile = "res/uis/ccbPlayerState.ccbi";
    static constexpr int kFormUp = 12000;
    static constexpr float kTickSeconds = 1.f;
    static constexpr float kPhotoFadeSeconds = 0.4f;

    // ---- Own operations, in slot order ---------------------------------------
    void onDownloadComplete(QuorvelLib::ZelkWebImage* image) override;
    virtual void onStateUp(engine::Ref* sender);
    virtual void onBuy(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override;
    void onExitExt() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    // The stimulant price of the next form step, as the last tick found it.
    int getPrice() const { return price_; }
    QuorvelLib::Actor* getCardDetail() const { return cardDetail_; }

protected:
    MenuPlayerState() = default;

private:
    // One tick: the form recovery and the price.
    void setTimer();
    void setPlayerState();
    void setFormText();
    void showStimulants();
    void openPurchase();
    void onFormUp(HttpResponce* record);

    // A child of the layout's "card"; not owned.
    QuorvelLib::Actor* cardDetail_ = nullptr;
    int price_ = 0;
};

}  // namespace ferv
