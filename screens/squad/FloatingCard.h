// The card the copy-offering growth screens float above themselves while its
// turn plays: made with the screen, centred on its anchor and held, since it
// moves between parents, and let go when the screen goes.
#pragma once

namespace QuorvelLib {
class Actor;
}

namespace ferv {
namespace floatingcard {

// The card of that layout, held; null when it cannot be made.
QuorvelLib::Actor* hold(const char* layoutFile);
// Stops it, takes it off its parent and lets it go; nothing for null.
void release(QuorvelLib::Actor* card);

}  // namespace floatingcard
}  // namespace ferv
