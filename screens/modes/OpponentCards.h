// The opponent's line-up on the screens before a match: a player's card
// placed small and floating on the card layer, where the formation's marker
// of its position stands.
#pragma once

#include "Player_types.h"

namespace engine {
class Node;
}
namespace QuorvelLib {
class Scene;
}

namespace ferv {

// Puts the card of player on layer at marker's place; scene holds the card's
// callbacks.
void placeOpponentCard(QuorvelLib::Scene* scene, engine::Node* layer, engine::Node* marker,
                       kickvale::structs::Player& player);

}  // namespace ferv
