/*
 * Shows a player's card over a formation marker from another layer: the marker's position goes
 * through world space into the layer's own, where a new node carries the card.
 */
#include "screens/modes/OpponentCards.h"

#include "engine/Node.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/util/NodeEffects.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

namespace {
constexpr float kCardScale = 0.4f;
}  // namespace

void placeOpponentCard(QuorvelLib::Scene* scene, engine::Node* layer, engine::Node* marker,
                       kickvale::structs::Player& player) {
    // A node's position counts from its parent, so the parent converts it; without a parent it is
    // taken as it stands.
    const engine::Vec2 world = marker->getParent() != nullptr
                                   ? marker->getParent()->convertToWorldSpace(marker->getPosition())
                                   : marker->getPosition();
    engine::Node* slot = engine::Node::create();
    slot->setPosition(layer->convertToNodeSpace(world));
    layer->addChild(slot);
    if (QuorvelLib::Actor* card =
            MenuStorage::setPlayerCard(scene, slot, player, true, true, false, false)) {
        card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        card->setScale(kCardScale);
        QuorvelLib::flowNode(card, 2.f, 0.5f);
    }
}

}  // namespace ferv
