// Dragging the cards of the formation editor: picking a card up, dropping it
// on another dock (a swap or a move) and a tap that opens the player list.
#include "engine/Director.h"
#include "quorvel/controls/ZelkControl.h"
#include "quorvel/controls/ZelkDockable.h"
#include "quorvel/controls/ZelkDraggable.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/util/NodeGeometry.h"
#include "screens/squad/MenuFormation.h"

namespace ferv {

namespace {

// A card in the hand is drawn larger than a docked one, so each path that docks the held card sets
// the docked scale again.
constexpr float kLiftedScale = 0.4f;
constexpr float kDockedScale = 0.3f;
// Larger than any distance on the pitch.
constexpr double kNoTarget = 2147483648.0;

// A node's position is relative to its parent, so the parent has to convert it. A node without a
// parent yields the zero vector.
engine::Vec2 worldPositionOf(const engine::Node* node) {
    const engine::Node* parent = node->getParent();
    return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : engine::Vec2();
}

}  // namespace

void MenuFormation::onDragPlayerSelected(engine::Ref* sender) {
    auto* card = dynamic_cast<QuorvelLib::ZelkDraggable*>(sender);
    if (card == nullptr) return;
    // Noted while the card is still docked. Dragging measures its distance from this dock, and
    // releasing falls back to it.
    homeDock_ = card->getCurrentDock();
    maxDragDistance_ = 0;
    engine::Node* lift = getControlByName("nodeDrag");
    if (lift == nullptr) return;
    // Computed before the card changes parent, since afterwards the same position would refer to
    // another node's space.
    const engine::Vec2 world = worldPositionOf(card);
    // Removing the card drops its parent's reference. This extra one keeps it alive until the new
    // parent holds it, and release() below gives it back.
    card->retain();
    card->undock();
    card->removeFromParentAndCleanup(false);
    lift->addChild(card);
    card->setPosition(lift->convertToNodeSpace(world));
    card->setScale(kLiftedScale);
    card->release();
}

void MenuFormation::onDragPlayerDragged(engine::Ref* sender) {
    auto* card = dynamic_cast<QuorvelLib::ZelkDraggable*>(sender);
    if (card == nullptr || homeDock_ == nullptr) return;
    const float distance = QuorvelLib::nodedistance(card, homeDock_);
    // Keeps the farthest distance, not the last, so a card dragged away and brought back does not
    // count as a tap.
    if (distance > maxDragDistance_) maxDragDistance_ = distance;
}

// Among the visible docks the card touches, the nearest one wins: of two at distances 40 and 25 it
// takes the second.
void MenuFormation::onDragPlayerReleased(engine::Ref* sender) {
    auto* card = dynamic_cast<QuorvelLib::ZelkDraggable*>(sender);
    if (card == nullptr || homeDock_ == nullptr) return;
    QuorvelLib::ZelkDockable* target = nullptr;
    double nearest = kNoTarget;
    for (const auto& entry : getDocks()) {
        QuorvelLib::ZelkDockable* dock = entry.second;
        if (!dock->isVisible()) continue;
        if (QuorvelLib::ZelkTutorial::s_enableTutorial && entry.first != kTutorialPosition)
            continue;
        if (!QuorvelLib::checkNodeCollision(card, dock)) continue;
        const double distance = QuorvelLib::nodedistance(card, dock);
        if (distance < nearest) {
            nearest = distance;
            target = dock;
        }
    }
    auto& positions = editFormation_.TeamPositions.position2players;
    // A dock's tag is its position code, the same key the line-up uses.
    const int16_t from = static_cast<int16_t>(homeDock_->getTag());
    // Copied before the entry of the home position is overwritten below.
    const int64_t moved = positions.count(from) != 0 ? positions[from] : -1;

    if (target != nullptr) {
        const int16_t to = static_cast<int16_t>(target->getTag());
        // An occupied dock means a swap. With player 7 on 31 and player 12 dragged from 30,
        // position 30 gets 7 and 31 gets 12.
        if (QuorvelLib::ZelkDraggable* occupant = target->getDockChild()) {
            QuorvelLib::ZelkTutorial::setTutorialParam("HasDragPlayer", 1);
            positions[from] = positions.count(to) != 0 ? positions[to] : -1;
            occupant->dockIn(homeDock_, false);
            playFit(occupant, teamPlayer(positions[from]), from);
        } else {
            positions[from] = -1;
        }
        // Written after the home position was cleared, so a drop back on the home dock restores
        // the player.
        positions[to] = moved;
        card->setScale(kDockedScale);
        card->dockIn(target, false);
        playFit(card, teamPlayer(moved), to);
        updateTeamStrength();
        // A real move ends here; a drop on the home dock goes on to the tap test.
        if (target != homeDock_) return;
    } else {
        card->setScale(kDockedScale);
        card->dockIn(homeDock_, false);
    }

    // A card that never got this far from its dock counts as tapped. With a scale of 1 the limit
    // is 20.
    if (maxDragDistance_ < 20.0f * QuorvelLib::ZelkControl::s_buttonCancelDeltaScale) {
        card->setScale(kDockedScale);
        card->dockIn(homeDock_, false);
        selectedPosition_ = from;
        saveThenAct(&MenuFormation::onReplacePlayerMenu);
    }
}

}  // namespace ferv
