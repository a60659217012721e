// Rank-up of a card and, with the class flag set, its breakthrough beyond its
// highest rank. Both take five suits of the next rank from the bag and coins;
// a breakthrough also takes general fragments. The preview is class-wide and
// follows the card shown.
#pragma once

#include <array>
#include <cstdint>

#include "Player_types.h"
#include "screens/squad/MenuPlayerUpdate.h"

namespace ferv {

class MenuEvolution : public MenuPlayerUpdate {
public:
    QUORVEL_SCENE_CREATE(MenuEvolution)
    static constexpr const char* kContentFile = "res/uis/ccbEvolution.ccbi";
    static constexpr const char* kSuitFile = "res/uis/card/CardSuit.ccbi";
    static constexpr const char* kAbilityFile = "res/uis/ctrls/CtrlPlayerAbilityUp.ccbi";
    static constexpr const char* kTipsFile = "res/uis/ccbPopUpTips.ccbi";
    static constexpr const char* kFlipSound = "res/sounds/gotAch.mp3";
    static constexpr int kRankUp = 80;
    static constexpr int kBreakthrough = 86;
    static constexpr int kTargetClub = 32;
    static constexpr int kGetFriends = 304;
    static constexpr int kSlots = 5;

    // Set by the growth entry right before a screen is made; read while it lives.
    static bool s_isBreakThrough;
    static int64_t s_rankUpPlayerId;
    static kickvale::structs::Player s_previewPlayer;

    // Takes the card only when the team holds it.
    static void setCurPlayerId(int64_t id);
    // The card as the change would leave it; equal to the card when it
    // cannot be raised in this mode.
    static void setPreviewPlayer();

    // ---- Own operations, in slot order after the hub's -----------------------
    virtual void onPrevPlayer(engine::Ref* sender);
    virtual void onNextPlayer(engine::Ref* sender);
    virtual void onEvolution(engine::Ref* sender);
    virtual void onGet(engine::Ref* sender);
    virtual void onCardPlayer(engine::Ref*, unsigned) {}
    virtual void onSuitDetail(engine::Ref* sender, unsigned event);
    virtual void onSkill(engine::Ref* sender, unsigned event);
    virtual void onHide(engine::Ref* sender, unsigned event);
    virtual void onFlipEffect();
    virtual void onStarEffect();
    virtual void onEffectEnd();
    virtual void onRankUpEnd(engine::Node* sender);

    ~MenuEvolution() override;
    bool onInit() override;
    void solveFinished(HttpResponce* record) override;
    void registerCallBackFuncs() override;
    void onUpdate(float) override {}

    bool canRaise() const;
    int getSuitBagKey(int slot) const { return validSlot(slot) ? suitBagKey_[slot] : -1; }
    int getSuitCatalogueIndex(int slot) const {
        return validSlot(slot) ? suitCatalogueIndex_[slot] : -1;
    }
    QuorvelLib::Actor* getSuitCell(int slot) const {
        return validSlot(slot) ? suitCells_[slot] : nullptr;
    }
    QuorvelLib::Actor* getAbilityPanel() const { return abilityPanel_; }
    QuorvelLib::Actor* getTipsPopup() const { return tipsPopup_; }
    // Coins and general fragments the shown change costs.
    int getCoinCost() const;
    int getJokerCost() const;

protected:
    MenuEvolution() = default;

private:
    static bool validSlot(int slot) { return slot >= 0 && slot < kSlots; }
    kickvale::structs::Player* target();
    void setPlayer();
    void setPlayerCards();
    void setAbilities();
    void findNewSkill();
    void setSuitCards();
    void showMessage(const std::string& text);
    void onRaiseReply(HttpResponce* record, bool breakthrough);
    void onTargetClubReply(HttpResponce* record);
    void onFriendsReply(HttpResponce* record);
    void consumeSuits();
    void playEffect();
    void stepPlayer(bool forward);

    std::array<int, kSlots> suitBagKey_{{-1, -1, -1, -1, -1}};
    std::array<int, kSlots> suitCatalogueIndex_{{-1, -1, -1, -1, -1}};
    // Children of the content; not owned.
    std::array<QuorvelLib::Actor*, kSlots> suitCells_{};
    QuorvelLib::Actor* abilityPanel_ = nullptr;
    // Retained while the screen lives.
    QuorvelLib::Actor* tipsPopup_ = nullptr;
};

}  // namespace ferv
