// The card widgets of the battle scenes (the pitch card, the head card of a
// duel panel and the legend card), bound from row data, and the team colours
// and mirrored texts of the animations that show both sides.
#pragma once

#include "Player_types.h"
#include "engine/LayoutInterfaces.h"
#include "engine/Node.h"

namespace QuorvelLib {
class Actor;
}

namespace ferv {

class BattleCards {
public:
    static constexpr const char* kPitchCardFile = "res/ingames/cardBattle.ccbi";
    static constexpr const char* kHeadCardFile = "res/ingames/ccbPLayerHeader.ccbi";
    static constexpr const char* kLegendCardFile = "res/ingames/cardLegend.ccbi";
    static constexpr const char* kCardBgFile = "res/ingames/cardBg.ccbi";

    // Each widget goes under parent at the place of ref (in parent's space),
    // or at the origin without one; null when the parent is missing. A layout
    // that cannot be read gives an empty actor, so a battle still plays.
    static QuorvelLib::Actor* createPitchCard(kickvale::structs::Player player,
                                              engine::Node* parent, engine::Node* ref,
                                              engine::LayoutSelectorResolver* resolver);
    static QuorvelLib::Actor* createHeadCard(kickvale::structs::Player player, engine::Node* parent,
                                             engine::Node* ref,
                                             engine::LayoutSelectorResolver* resolver);
    static QuorvelLib::Actor* createLegendCard(kickvale::structs::Player player,
                                               engine::Node* parent, engine::Node* ref,
                                               engine::LayoutSelectorResolver* resolver);

    // The "LEFT%d" and "RIGHT%d" sprites of an actor take the plain or the
    // "_red" file of their texture: red for the right side's own sprites is
    // the left ones, and the other way round for the left side.
    static void setTeamColours(engine::Node* actor, bool rightSide);
    // Flips the "FT%d" texts of an actor shown for the right side.
    static void mirrorTexts(engine::Node* actor);
};

}  // namespace ferv
