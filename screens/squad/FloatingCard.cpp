/*
 * Gives a card one extra reference that lets it survive changes of parent, and takes it back in
 * release. Pair each hold with one release.
 */
#include "screens/squad/FloatingCard.h"

#include "quorvel/controls/Actor.h"

namespace ferv {
namespace floatingcard {

QuorvelLib::Actor* hold(const char* layoutFile) {
    QuorvelLib::Actor* card = QuorvelLib::Actor::create(layoutFile, nullptr);
    if (card != nullptr) {
        card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        card->retain();
    }
    return card;
}

void release(QuorvelLib::Actor* card) {
    if (card == nullptr) return;
    card->stopAllActions();
    card->removeFromParentAndCleanup(true);
    // Comes last, since this may free the card.
    card->release();
}

}  // namespace floatingcard
}  // namespace ferv
