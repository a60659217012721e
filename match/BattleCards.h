// The card widgets of the battle scenes (the pitch card, the head card of a
// duel panel and the legend card), bound from row data, and the team colours
// and mirrored texts of the animations that show both sides.
#pragma once

#include <string>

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
    // The same in two steps, for a scene that makes its cards ahead: the
    // actor bound to the player, not yet under a parent (null when the
    // layout cannot be made), then its place and its badges' timelines
    // (null without a card or a parent).
    static QuorvelLib::Actor* buildPitchCard(kickvale::structs::Player player,
                                             engine::LayoutSelectorResolver* resolver);
    static QuorvelLib::Actor* placePitchCard(QuorvelLib::Actor* card,
                                             const kickvale::structs::Player& player,
                                             engine::Node* parent, engine::Node* ref);
    // A head card in two steps, for a scene that keeps its cards: the actor
    // bound to the player (null when the layout cannot be made), then put
    // under parent at ref (null without a card or a parent).
    static QuorvelLib::Actor* buildHeadCard(kickvale::structs::Player player,
                                            engine::LayoutSelectorResolver* resolver);
    static QuorvelLib::Actor* placeCard(QuorvelLib::Actor* card, engine::Node* parent,
                                        engine::Node* ref);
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

    // The animation of an active skill of the catalogue: its show (Anim) or
    // its ending (EndAnim). The names come from a data file and become
    // paths, so only a plain name is taken; null for an unknown skill, a
    // refused name or a file that cannot be read.
    static QuorvelLib::Actor* createSkillAnimation(int skillId, bool ending,
                                                   engine::LayoutSelectorResolver* resolver);
    // The catalogue name of an active skill; empty for an unknown one.
    static std::string activeSkillName(int skillId);
    // The diagram of a tactic by its layout name, checked the same way.
    static QuorvelLib::Actor* createTacticActor(const std::string& tacticsName,
                                                engine::LayoutSelectorResolver* resolver);
    // The layout file that a data name picks: folder + "/" + prefix + name +
    // ".ccbi"; empty when the name is empty or no plain name.
    static std::string namedLayoutFile(const char* folder, const char* prefix,
                                       const std::string& name);
    // The animation file of a catalogue skill; empty as above or for an
    // unknown skill.
    static std::string skillAnimationFile(int skillId, bool ending);
    // An actor of such a layout; null when there is no file or nothing loads.
    static QuorvelLib::Actor* createNamedActor(const char* folder, const char* prefix,
                                               const std::string& name,
                                               engine::LayoutSelectorResolver* resolver);
    // An actor of a layout file; null for no file or one that shows nothing.
    static QuorvelLib::Actor* createLayoutActor(const std::string& file,
                                                engine::LayoutSelectorResolver* resolver);
};

}  // namespace ferv
