// What the card pickers share: a card row marked as the one chosen (its
// badge and its detail button, kept in the row so a pooled cell shows them
// again), the choice moved from one row to another, and the detail of the
// user's card a row shows.
#pragma once

namespace engine {
class Ref;
}
namespace QuorvelLib {
class ZelkItemData;
}

namespace ferv {
namespace cardpick {

void mark(QuorvelLib::ZelkItemData* row, bool on);
// Marks row and unmarks the one chosen before; selected becomes row.
void choose(QuorvelLib::ZelkItemData*& selected, QuorvelLib::ZelkItemData* row);
// Opens the detail of the user's card in the row under sender; nothing
// when there is no such row or card.
void showDetailOf(engine::Ref* sender);

}  // namespace cardpick
}  // namespace ferv
