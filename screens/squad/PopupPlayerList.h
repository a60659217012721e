// A popup strip of player cards that opens above or below a position on its
// owner's screen, for choosing a player for that position or the captain.
// It is not a screen: its owner keeps it, and its rows call the owner's
// callbacks through the owner's selector resolver.
#pragma once

#include <string>

#include "TeamFormation_types.h"
#include "engine/Ref.h"
#include "userteam_types.h"

namespace engine {
class Node;
}
namespace QuorvelLib {
class Actor;
class Scene;
}  // namespace QuorvelLib

namespace ferv {

class PopupPlayerList : public engine::Ref {
public:
    static constexpr const char* kPopupFile = "res/uis/ctrls/CtrlPopUpCardList.ccbi";
    static constexpr const char* kRowFile = "res/uis/card/CardForFormation.ccbi";
    // Anchors below this height open the strip upwards.
    static constexpr float kOpenUpBelow = 384.f;

    // Builds the popup for the owner, which must outlive it. Autoreleased.
    static PopupPlayerList* create(QuorvelLib::Scene* owner);
    explicit PopupPlayerList(QuorvelLib::Scene* owner);
    ~PopupPlayerList() override;

    virtual void onPlayerListDataBind(engine::Ref* sender);

    // Nothing without a team. Rows come from the team as the player list
    // offers them for the position, or the captain's candidates.
    void show(kickvale::structs::Userteam* team, kickvale::structs::TeamFormation& formation,
              int position, engine::Node* anchor, bool captainMode, const char* title,
              bool showRemove);
    void hide();
    static bool isPlayerFitPos(kickvale::structs::Player& player, short code);

    QuorvelLib::Actor* getPopup() const { return popup_; }

private:
    QuorvelLib::Actor* popup_ = nullptr;
    QuorvelLib::Scene* owner_ = nullptr;
    kickvale::structs::Userteam* team_ = nullptr;
};

}  // namespace ferv
