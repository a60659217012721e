/*
 * Keeps the choice in a card list both in the row's data and on the cell showing it. A row out of
 * view may have no cell, so the data is written first and the cell only when linked.
 */
#include "screens/squad/CardPickRows.h"

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemData.h"
#include "screens/squad/MenuPlayerDetail.h"

namespace ferv {
namespace cardpick {

void mark(QuorvelLib::ZelkItemData* row, bool on) {
    row->append("selected.Visible", on);
    row->append("btnDetail.Visible", on);
    if (QuorvelLib::ZelkItem* cell = row->getLinkItem()) {
        ui::showControl(cell, "selected", on);
        ui::showControl(cell, "btnDetail", on);
    }
}

// Choosing the same row again only repeats its mark. The row must not be null, and selected
// doesn't keep it alive: reset it when the rows go.
void choose(QuorvelLib::ZelkItemData*& selected, QuorvelLib::ZelkItemData* row) {
    if (selected != nullptr && selected != row) mark(selected, false);
    mark(row, true);
    selected = row;
}

void showDetailOf(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (row == nullptr) return;
    auto& players = GlobalData::sharedGlobalData()->getUserTeam().Players;
    // The row's GUID is the player id in the user's team.
    auto card = players.find(row->getGUID());
    if (card == players.end()) return;
    MenuPlayerDetail::showCard(card->second);
}

}  // namespace cardpick
}  // namespace ferv
