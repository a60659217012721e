// The card draw: up to five draw types of the global values, paid with coins
// or diamonds or free once the free draw is due. Drawn cards fly from the
// draw button into a strip of the newest six, from which a card's detail
// opens and the unlocked new cards can be sold together. A countdown shows
// when the next free draw comes, and asks for the user base once it is due.
#pragma once

#include <cstdint>
#include <deque>

#include "Player_types.h"
#include "core/base/MenuCommon.h"
#include "gachaItem_types.h"

namespace QuorvelLib {
class Actor;
}

namespace ferv {

class MenuGachaNew : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuGachaNew)
    static constexpr const char* kLayoutFile = "res/uis/ccbGachaNew.ccbi";
    static constexpr const char* kButtonFile = "res/uis/ctrls/CtrlGachaBtn.ccbi";
    static constexpr const char* kCardFile = "res/uis/card/CardPlayerLocked.ccbi";
    static constexpr int kGetUserBase = 17;
    static constexpr int kGetGacha = 60;
    static constexpr int kSellGoodsPlayers = 90;
    static constexpr int kEntryCount = 5;
    static constexpr size_t kStripSize = 6;
    // The free-draw poll waits this long after a reply that changed nothing,
    // doubling up to the longest wait.
    static constexpr int kFirstPollWait = 30;
    static constexpr int kLongestPollWait = 300;

    ~MenuGachaNew() override;

    // ---- Own operations, in slot order ---------------------------------------
    virtual void onSellAllCards(engine::Ref* sender);
    virtual void onRealSellAllCards(engine::Ref* sender);
    virtual void onGacha(engine::Ref* sender);
    virtual void onGachaGirl(engine::Ref* sender, unsigned event);
    virtual void onCardPlayer(engine::Ref* sender, unsigned event);
    virtual void onNewCardScaled(engine::Node* sender);
    virtual void onShineEffect(engine::Node* sender);
    virtual void onNewCardMoveToCache(engine::Node* card);
    virtual void onCardSelled(engine::Node* face);

    bool onInit() override;
    void onUpdate(float) override {}
    void onEnterExt() override;
    void onExitExt() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override;

    // Whether bit id of the draw status is set; ids outside its eight bits
    // count as clear.
    bool isStatusBitSet(int id);

    // ---- State, for the screen's owner and tests ---------------------------
    const std::deque<QuorvelLib::Actor*>& getNewCards() const { return newCards_; }
    QuorvelLib::Actor* getGachaButton(int index) const;
    int getCurrentGachaIndex() const { return currentGachaIndex_; }
    int getDetailPlayerId() const { return detailPlayerId_; }
    bool getUserBaseRequested() const { return userBaseRequested_; }
    // Seconds until the free draw; zero or less once it is due.
    int getFreeRemaining() const;

protected:
    MenuGachaNew() = default;

private:
    void onGachaControl(engine::Ref* sender, unsigned) { onGacha(sender); }
    void onDilatationControl(engine::Ref* sender, unsigned) { onDilatation(sender); }
    void refreshButtons();
    void refreshSellButton();
    void refreshCounters();
    void refreshFreeTimer();
    void tick();
    void setMask(bool on);
    bool isSellable(const QuorvelLib::Actor* card) const;
    void addNewCardToCache(int32_t uniqueId, kickvale::structs::Player& player);
    engine::Vec2 positionOf(const char* control, engine::Node* space) const;
    void chargeDraw(int8_t oldStatus, const kickvale::structs::structGachaItem& entry);
    void onDrawn(HttpResponce* record);
    void onSold(HttpResponce* record);
    void onUserBase(HttpResponce* record);

    QuorvelLib::Actor* gachaButtons_[kEntryCount] = {};
    // Newest first; each retained.
    std::deque<QuorvelLib::Actor*> newCards_;
    int currentGachaIndex_ = 0;
    int detailPlayerId_ = -1;
    bool userBaseRequested_ = false;
    // Set by a refused user-base refresh: no more polls while the screen lives.
    bool pollStopped_ = false;
    // The poll's back-off: the server time before which no poll goes out,
    // the next wait, and the free time and status the last idle reply left.
    int nextPollAt_ = 0;
    int pollWait_ = kFirstPollWait;
    int32_t idleFreeTime_ = 0;
    int8_t idleStatus_ = 0;
    bool idle_ = false;
    bool wideIdLogged_ = false;
};

}  // namespace ferv
