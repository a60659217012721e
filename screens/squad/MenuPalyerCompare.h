// Two players side by side before one replaces the other at a position: the
// candidate chosen in the player list (the client state's new player) and
// the player now there (its current player). A skill tap shows the skill's
// effect, or the rank at which a missing slot opens. Confirming hands back
// to the player list below, which applies the choice.
#pragma once

#include "Player_types.h"
#include "core/base/MenuCommon.h"

namespace QuorvelLib {
class Actor;
}

namespace ferv {

class MenuPalyerCompare : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuPalyerCompare)
    static constexpr const char* kLayoutFile = "res/uis/ccbPlayerDetailCompare.ccbi";
    static constexpr const char* kPanelFile = "res/uis/ctrls/CtrlPlayerDetailComparebtn.ccbi";
    static constexpr const char* kTipsFile = "res/uis/ccbPopUpTips.ccbi";
    // The tags of the two panels.
    static constexpr int kNewPanel = 0;
    static constexpr int kCurrentPanel = 1;

    ~MenuPalyerCompare() override;

    // ---- Own operations, in slot order ---------------------------------------
    virtual void onReplace(engine::Ref* sender);
    virtual void replaceCaption(engine::Ref*) {}
    virtual void onSkill(engine::Ref* sender, unsigned event);
    virtual void onHide(engine::Ref* sender, unsigned event);

    bool onInit() override;
    void onBack(engine::Ref* sender) override;
    void registerCallBackFuncs() override;
    void onUpdate(float) override {}

    void setPlayerDetail(engine::Node* holder, kickvale::structs::Player& player, bool isNew);
    QuorvelLib::Actor* getTipsPopup() const { return tipsPopup_; }

protected:
    MenuPalyerCompare() = default;

private:
    QuorvelLib::Actor* tipsPopup_ = nullptr;
};

}  // namespace ferv
