/*
 * Shows the ReputationGot table as one row per rank under a header row. The table is already in
 * the global values, so initRule fills the list at once, while the inherited history call only
 * decides when the content is revealed.
 */
#include "screens/modes/MenuLadderRule.h"

#include <memory>
#include <string>
#include <vector>

#include "core/state/GlobalData.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"

namespace ferv {
bool MenuLadderRule::onInit() {
    // The base loads the layout, and initRule needs it to find "lstRule"; the order cannot be
    // swapped.
    if (!MenuLadderHistory::onInit()) return false;
    initRule();
    return true;
}

void MenuLadderRule::initRule() {
    constexpr int kRankText = 270;
    constexpr int kLastText = 278;
    QuorvelLib::TextManager* texts = QuorvelLib::TextManager::sharedTextManager();
    const std::vector<int16_t>& table =
        GlobalData::sharedGlobalData()->getGlobalVals().ReputationGot;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    auto header = std::make_shared<QuorvelLib::ZelkItemData>();
    header->setCCBFile(kHeaderFile);
    header->setGUID(0);
    rows.push_back(header);
    const int n = static_cast<int>(table.size());
    // Index 0 is skipped, so the index is the rank and cannot clash with the header's GUID 0. With
    // 12 entries the rows are 1 to 11, and 11 alone gets kLastText. A table of none or one leaves
    // just the header.
    for (int i = 1; i < n; ++i) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        row->setGUID(i);
        row->append("rank.String",
                    QuorvelLib::safe_format(texts->getText(i == n - 1 ? kLastText : kRankText), {i})
                        .c_str());
        row->append("rep.String", std::to_string(table[static_cast<size_t>(i)]).c_str());
        rows.push_back(row);
    }
    auto* list = getControlByName<QuorvelLib::ZelkList>("lstRule");
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    list->clear();
    list->setWithClip(true);
    list->setAnimationAddType(-1);
    list->getItemContainer()->setEventHolder(this);
    list->gotoInitPosition();
    list->addItems(rows, false, false);
}

}  // namespace ferv
