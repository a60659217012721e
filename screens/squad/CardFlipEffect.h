// The card turn that the copy-offering growth screens play on a card floating
// above them: to the middle of the screen at one and a half times its size, a
// turn about its upright axis that calls back when the card is edge-on and
// again when it faces the user, a pause, then the caller's next step; and the
// way back home.
#pragma once

#include <functional>

#include "engine/Types.h"

namespace engine {
class Node;
}

namespace ferv {
namespace squad {

// Three and a half seconds in all, the way back included.
void runCardFlip(engine::Node* card, std::function<void()> onFlip, std::function<void()> onStar,
                 std::function<void()> onDone);
// Back to home at its own size in half a second, then onEnd.
void runCardReturn(engine::Node* card, const engine::Vec2& home, std::function<void()> onEnd);

}  // namespace squad
}  // namespace ferv
