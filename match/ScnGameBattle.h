// The card-battle scene, an older way of playing a match back that no
// screen opens any more. Its class-wide helpers serve live screens (stopping
// one-shot particles, drawing an in-match player's card, telling the overlay
// which card battle runs) and the card family (card scales, hit-point pips,
// team colours, mirrored texts).
#pragma once

#include "quorvel/scene/Scene.h"

namespace QuorvelLib {
class Actor;
class NodeContainer;
}  // namespace QuorvelLib

namespace ferv {

class APlayer;

class ScnGameBattle : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(ScnGameBattle)
    static constexpr const char* kLayoutFile = "res/ingames/ccbGameBattle.ccbi";

    ~ScnGameBattle() override;
    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender);

    // Stops the particle systems "OP0" to "OP9" of the container; missing
    // names and nodes of another kind are skipped.
    static void stopAllOnceParticle(QuorvelLib::NodeContainer* container);
    // Draws the player's card as the normal face under node; null without a
    // node or a player. The flag has no effect.
    static QuorvelLib::Actor* setPlayer(QuorvelLib::Scene* scene, engine::Node* node,
                                        APlayer* player, bool flag);
    // The scale of a card at a position code on side 0 or 1; 0 for a code
    // the table does not know.
    static float cardScale(int side, int code);
    // Mirrors the sprites "FT0" to "FT9" of the container.
    static void flipAllText(QuorvelLib::NodeContainer* container);
    // The "LEFT%d" sprites red and the "RIGHT%d" plain when flag is set, the
    // other way round otherwise.
    static void setAnimActorPlayerColor(engine::Node* actor, bool flag);
    // The hit-point pips "0" to "9" of a card: pip i shows below twice the HP.
    static void setPlayerHp(QuorvelLib::NodeContainer* card, double hp);
    // The card battle being shown, or null.
    static ScnGameBattle* getCurrentBattle() { return s_currentGameBattle; }

    static ScnGameBattle* s_currentGameBattle;

protected:
    ScnGameBattle() = default;
};

}  // namespace ferv
