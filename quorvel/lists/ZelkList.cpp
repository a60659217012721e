/*
 * Stacks rows in one centred column below the container's origin, so their y values run negative
 * from the top down. addItems marks and appends the rows, then flushes; computePositions measures
 * each row that is not going away, records its rectangle and ends by setting the container's
 * height. Measuring borrows a pooled cell unless a resizable row already has its own.
 */
#include "quorvel/lists/ZelkList.h"

#include <algorithm>

#include "quorvel/base/Create.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"

namespace QuorvelLib {

ZelkList* ZelkList::create() {
    auto* list = new ZelkList();
    return finishCreate(list, list->init());
}

void ZelkList::clear() {
    if (ItemContainer != nullptr) ItemContainer->clear();
}

void ZelkList::onCreateAItem(ZelkItem* cell) {
    if (cell != nullptr) cell->setContentSize(cell->getContentSize());
}

engine::Size ZelkList::measure(ZelkItemData* row) {
    if (row->getShouldResize()) {
        if (ZelkItem* cell = row->getLinkItem()) return cell->getContentSize();
    }
    ZelkItem* cell = ItemContainer->findOne(row->getCCBFile().c_str(), ItemContainer);
    if (cell == nullptr) return engine::Size(0.f, 0.f);
    if (!row->getShouldResize()) return cell->getContentSize();
    // Bind the row to the measuring cell for a moment so that a screen can
    // size it, then leave the cell unlinked in its pool.
    cell->setLinkItemData(row);
    cell->bindItemContents(false);
    excuteEvent(10242, cell);
    const engine::Size size = cell->getContentSize();
    cell->setLinkItemData(nullptr);
    return size;
}

// With 10 of reverse space, a gap of 5 and heights 40 and 60, the bottom edges land at -50 and
// -115, and the height is 105 + 10 = 115 plus ExtraHeight.
void ZelkList::computePositions() {
    if (ItemContainer == nullptr) return;
    const float W = getContentSize().width;
    float y = -ReverseSpaceSize;
    float sum = 0.f;
    const std::vector<ZelkItemDataPtr>& rows = ItemContainer->getItemDatas();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ZelkItemData* row = rows[i].get();
        const ItemStates s = row->getState();
        // Rows on their way out keep their old corner and take no space, so the rows after them
        // close up.
        if (s == ITEM_STATE_DELETING || s == ITEM_STATE_DELETED) {
            row->storeLastPos();
            continue;
        }
        if (i != 0) {
            y -= ItemInterval;
            sum += ItemInterval;
        }
        const engine::Size size = measure(row);
        // The old corner is stored before the new one is set; the other way round LastLBPos would
        // equal LBPos and the move would be lost.
        row->storeLastPos();
        row->setLBPos(engine::Point(W / 2.f - size.width / 2.f, y - size.height));
        row->setSize(size);
        y -= size.height;
        sum += size.height;
    }
    ItemContainer->setHeight(sum + ReverseSpaceSize + ExtraHeight);
}

void ZelkList::addItems(std::vector<ZelkItemDataPtr>& rows, bool sort, bool ascending) {
    if (ItemContainer == nullptr) return;
    addRowsAsAdding(rows, sort, ascending);
    flushItemsState();
}

ZelkListLoader* ZelkListLoader::loader() { return makeLoader<ZelkListLoader>(); }
engine::Node* ZelkListLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkList::create();
}

}  // namespace QuorvelLib
