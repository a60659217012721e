// Advance of a card: one step up its advance stage, which multiplies its
// growth rate. A step takes a number of other copies of the same footballer,
// picked one slot at a time, with crystals and coins; the card then turns
// over in the middle of the screen to show its new badge.
#pragma once

#include <cstdint>
#include <vector>

#include "Player_types.h"
#include "screens/squad/MenuPlayerUpdate.h"

namespace kickvale {
namespace structs {
class structAdvanceItem;
}
}  // namespace kickvale

namespace QuorvelLib {
class ZelkItem;
}

namespace ferv {

class MenuAdvance : public MenuPlayerUpdate {
public:
    QUORVEL_SCENE_CREATE(MenuAdvance)
    static constexpr const char* kContentFile = "res/uis/ccbAdvance.ccbi";
    static constexpr const char* kCardFile = "res/uis/card/CardPlayerWithRank.ccbi";
    static constexpr const char* kAbilityFile = "res/uis/ctrls/CtrlPlayerAbilityUp.ccbi";
    static constexpr const char* kTileFile = "res/uis/ctrls/CtrlAdvanceItem.ccbi";
    static constexpr const char* kFlipSound = "res/sounds/gotAch.mp3";
    static constexpr int kAdvance = 83;
    // The slot the picker was opened for, among the screen's named values.
    static constexpr const char* kSlotKey = "selectPlayerIndex";

    // The step that raises a card from this advance stage; null when the
    // card cannot be advanced any more.
    static const kickvale::structs::structAdvanceItem* stepFor(int advance);

    // ---- Own operations, in slot order after the hub's -----------------------
    virtual void onAdvance(engine::Ref* sender);
    virtual void onPrevPlayer(engine::Ref* sender);
    virtual void onNextPlayer(engine::Ref* sender);
    virtual void onSelectPlayer(engine::Ref* sender);
    virtual void onSelectCallBack(engine::Ref* picker);
    virtual void onChangePlayer(engine::Ref*) {}
    virtual void onCardPlayer(engine::Ref* sender, unsigned event);
    virtual void onListDataBind(engine::Ref* cell);
    virtual void onFlipEffect();
    virtual void onStarEffect();
    virtual void onNewPos();
    virtual void onEffectEnd();

    ~MenuAdvance() override;
    bool onInit() override;
    void solveFinished(HttpResponce* record) override;
    void registerCallBackFuncs() override;
    void onUpdate(float) override {}

    const std::vector<int32_t>& getOfferedIds() const { return offeredIds_; }
    const kickvale::structs::Player& getShownPlayer() const { return player_; }
    const kickvale::structs::Player& getPreview() const { return preview_; }
    QuorvelLib::Actor* getFloatingCard() const { return floatingCard_; }
    QuorvelLib::ZelkItem* getCurrentCardCell() const { return currentCardCell_; }

protected:
    MenuAdvance();

private:
    // Takes the team's card with that id as the one shown, and its preview.
    void setCurPlayer(int playerId);
    void initAdvanceStepList();
    void setOfferingCards();
    void showMessage(const std::string& text);
    void onAdvanceReply(HttpResponce* record);
    void playEffect();
    void stepPlayer(bool forward);

    std::vector<int32_t> offeredIds_;
    kickvale::structs::Player player_;
    kickvale::structs::Player preview_;
    // Retained while the screen lives.
    QuorvelLib::Actor* floatingCard_ = nullptr;
    // A cell of the list; not owned, and forgotten whenever the list is rebuilt.
    QuorvelLib::ZelkItem* currentCardCell_ = nullptr;
};

}  // namespace ferv
