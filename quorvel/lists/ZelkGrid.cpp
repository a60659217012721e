/*
 * Lays rows out in lines of equal columns, from top to bottom, and reports the total height to
 * ItemContainer. addItems passes new rows to the inherited list code and flushes their states.
 * computePositions writes positions and sizes into the row data, not into cells, with y falling
 * from -ReverseSpaceSize.
 */
#include "quorvel/lists/ZelkGrid.h"

#include <algorithm>

#include "quorvel/base/Create.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"

namespace QuorvelLib {

ZelkGrid* ZelkGrid::create() {
    auto* grid = new ZelkGrid();
    return finishCreate(grid, grid->init());
}

void ZelkGrid::clear() {
    if (ItemContainer != nullptr) ItemContainer->clear();
}

void ZelkGrid::computePositions() {
    if (ItemContainer == nullptr) return;
    // A grid without columns would divide by zero; it lays out as one column.
    const int cols = std::max(1, ColsCount);
    const float cellWidth = getContentSize().width / static_cast<float>(cols);
    auto measure = [this](ZelkItemData* row) {
        ZelkItem* cell = ItemContainer->findOne(row->getCCBFile().c_str(), ItemContainer);
        return cell != nullptr ? cell->getContentSize() : engine::Size(0.f, 0.f);
    };
    float y = -ReverseSpaceSize;
    float sum = 0.f;
    float lineHeight = 0.f;
    std::vector<ZelkItemData*> line;
    const std::vector<ZelkItemDataPtr>& rows = ItemContainer->getItemDatas();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ZelkItemData* row = rows[i].get();
        const ItemStates s = row->getState();
        // A row on its way out takes no column, so the rows after it move up into its place.
        if (s == ITEM_STATE_DELETING || s == ITEM_STATE_DELETED) {
            row->storeLastPos();
        } else {
            lineHeight = std::max(lineHeight, measure(row).height);
            line.push_back(row);
        }
        // A line is closed when it is full or when the rows run out, so a short last line is
        // placed too.
        if (static_cast<int>(line.size()) == cols || i + 1 == rows.size()) {
            for (std::size_t j = 0; j < line.size(); ++j) {
                const engine::Size size = measure(line[j]);
                line[j]->storeLastPos();
                // Centres the cell in its column: with a width of 300, 3 columns and a cell 80
                // wide, column 1 starts the cell at 50 + 100 - 40 = 110. All rows of a line share
                // the same bottom.
                line[j]->setLBPos(engine::Point(
                    cellWidth / 2.f + static_cast<float>(j) * cellWidth - size.width / 2.f,
                    y - lineHeight));
                line[j]->setSize(engine::Size(size.width, lineHeight));
            }
            y -= lineHeight;
            sum += lineHeight;
            y -= RowInterval;
            sum += RowInterval;
            line.clear();
            lineHeight = 0.f;
        }
    }
    // The sum holds a RowInterval after the last line too: 7 rows of height 50 in 3 columns with
    // interval 10 give 180.
    ItemContainer->setHeight(sum + ReverseSpaceSize + ExtraHeight);
}

void ZelkGrid::addItems(std::vector<ZelkItemDataPtr>& rows, bool sort, bool ascending) {
    if (ItemContainer == nullptr) return;
    addRowsAsAdding(rows, sort, ascending);
    flushItemsState();
}

ZelkGridLoader* ZelkGridLoader::loader() { return makeLoader<ZelkGridLoader>(); }
engine::Node* ZelkGridLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkGrid::create();
}

}  // namespace QuorvelLib
