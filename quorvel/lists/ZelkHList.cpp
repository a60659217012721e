/*
 * Lays a container's rows out from left to right, and adds or clears them. computePositions walks
 * the row data in list order, measures each row and stores its corner and size, which the
 * scrolling base class later reads to choose the rows that get cells.
 */
#include "quorvel/lists/ZelkHList.h"

#include <algorithm>

#include "quorvel/base/Create.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"

namespace QuorvelLib {

ZelkHList* ZelkHList::create() {
    auto* list = new ZelkHList();
    return finishCreate(list, list->init());
}

void ZelkHList::clear(bool keepCells) {
    if (ItemContainer == nullptr) return;
    if (keepCells)
        ItemContainer->clearRemainControls();
    else
        ItemContainer->clear();
}

void ZelkHList::computePositions() {
    if (ItemContainer == nullptr) return;
    // With no leading space, a gap of 10 and widths of 100 and 50, the rows start at 0 and 110 and
    // the container becomes 160 wide.
    float x = ReverseSpaceSize;
    float total = 0.f;
    const float cy = getContentSize().height / 2.f;
    const std::vector<ZelkItemDataPtr>& rows = ItemContainer->getItemDatas();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ZelkItemData* row = rows[i].get();
        const ItemStates s = row->getState();
        // Rows on their way out keep their old place and take up no width, so later rows close
        // over them.
        if (s == ITEM_STATE_DELETING || s == ITEM_STATE_DELETED) {
            row->storeLastPos();
            continue;
        }
        if (i != 0) {
            x += ItemInterval;
            total += ItemInterval;
        }
        ZelkItem* measure = ItemContainer->findOne(row->getCCBFile().c_str(), ItemContainer);
        const engine::Size size =
            measure != nullptr ? measure->getContentSize() : engine::Size(0.f, 0.f);
        // Must come before setLBPos: the range tests also look at the place a row is moving from.
        row->storeLastPos();
        row->setLBPos(engine::Point(x, cy - size.height / 2.f));
        row->setSize(size);
        x += size.width;
        total += size.width;
    }
    ItemContainer->setWidth(total);
}

void ZelkHList::addItems(std::vector<ZelkItemDataPtr>& rows, bool sort, bool ascending) {
    if (ItemContainer == nullptr) return;
    ItemContainer->setPosition(engine::Vec2(0.f, 0.f));
    addRowsAsAdding(rows, sort, ascending);
    flushItemsState();
}

ZelkHListLoader* ZelkHListLoader::loader() { return makeLoader<ZelkHListLoader>(); }
engine::Node* ZelkHListLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkHList::create();
}

}  // namespace QuorvelLib
