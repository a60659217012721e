/*
 * Runs a ticker on two reused cells that are children of the lantern itself, while the container
 * keeps the rows. The scheduled step adds to elapsed and calls updateLantern, which shows row 0 on
 * its first pass and later acts once per interval. A turn binds the current row at the centre and
 * the following row one panel height below, then moves both up. The cells keep their roles: the
 * next turn puts the current cell back at the centre with the row that has just slid in.
 */
#include "quorvel/lists/ZelkLantern.h"

#include <algorithm>

#include "engine/ActionInterval.h"
#include "quorvel/base/Create.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"

namespace QuorvelLib {

namespace {
const char* const kStepKey = "ZelkLantern.step";
constexpr float kSlideTime = 0.5f;

// With a single row both cells point at that row, but the row links back only to the cell bound
// last. The check keeps that link when the other cell is released.
void unlink(ZelkItem* cell) {
    if (cell == nullptr) return;
    if (ZelkItemData* row = cell->getLinkItemData()) {
        if (row->getLinkItem() == cell) row->setLinkItem(nullptr);
        cell->setLinkItemData(nullptr);
    }
}
}  // namespace

ZelkLantern* ZelkLantern::create() {
    auto* lantern = new ZelkLantern();
    return finishCreate(lantern, lantern->init());
}

ZelkLantern::~ZelkLantern() { unlinkCells(); }

void ZelkLantern::unlinkCells() {
    unlink(currentCell);
    unlink(nextCell);
}

void ZelkLantern::onEnter() {
    ZelkPanel::onEnter();
    // The step runs only between onEnter and onExit, which must pass the same key to stop it.
    schedule([this](float dt) { scheduleUpdate(dt); }, kStepKey);
}

void ZelkLantern::onExit() {
    unschedule(kStepKey);
    ZelkPanel::onExit();
}

void ZelkLantern::scheduleUpdate(float dt) {
    elapsed += dt;
    updateLantern();
}

void ZelkLantern::addItems(std::vector<ZelkItemDataPtr>& rows, bool sort, bool ascending) {
    if (ItemContainer == nullptr) return;
    addRowsAsAdding(rows, sort, ascending);
    updateLantern();
}

void ZelkLantern::clear() {
    // The rows may outlive the container's hold on them; they must not keep
    // pointers to the cells that go now.
    unlinkCells();
    if (ItemContainer != nullptr) ItemContainer->clear();
    if (currentCell != nullptr) currentCell->removeFromParentAndCleanup(true);
    if (nextCell != nullptr) nextCell->removeFromParentAndCleanup(true);
    currentCell = nullptr;
    nextCell = nullptr;
    // Once a row has been shown, currentIndex stays as it is, so the next pass is not a first
    // pass. A full interval lets it through the time test, and the index is wrapped to the new row
    // count.
    elapsed = kInterval;
}

// The row-bound event of the lists, so that a screen can give a long
// ticker's rows their texts only when they come into view.
void ZelkLantern::rowBound(const ZelkItemData& row) {
    if (row.getLinkItem() != nullptr && row.getState() != ITEM_STATE_DELETED)
        excuteEvent(10242, row.getLinkItem());
}

ZelkItem* ZelkLantern::makeCell(const std::string& file) {
    ZelkItem* cell = ZelkItem::create();
    if (cell == nullptr) return nullptr;
    cell->loadCCB(file.c_str(),
                  ItemContainer != nullptr ? ItemContainer->getEventHolder() : nullptr);
    addChild(cell);
    return cell;
}

void ZelkLantern::updateLantern() {
    if (ItemContainer == nullptr) return;
    const int n = ItemContainer->getItemsCount();
    if (n < 1) return;
    const bool first = currentIndex < 0;
    if (elapsed < kInterval && !first) return;
    if (first) currentIndex = 0;
    // The rows may have become fewer since the last turn: index 4 with 3 rows becomes 1. At the
    // last row, index 2 of 3, next wraps from 3 to 0.
    if (currentIndex >= n) currentIndex %= n;
    int next = currentIndex + 1;
    if (next >= n) next %= n;

    const engine::Size size = getContentSize();
    ZelkItemDataPtr currentRow = ItemContainer->getItemData(currentIndex);
    ZelkItemDataPtr nextRow = ItemContainer->getItemData(next);

    if (currentCell == nullptr) currentCell = makeCell(currentRow->getCCBFile());
    if (currentCell == nullptr) return;
    if (ZelkItemData* shown = currentCell->getLinkItemData())
        if (shown->getLinkItem() != nullptr) shown->unbindItem();
    if (nextCell == nullptr && !first) nextCell = makeCell(currentRow->getCCBFile());
    if (nextCell != nullptr)
        if (ZelkItemData* shown = nextCell->getLinkItemData()) shown->unbindItem();

    unlink(currentCell);
    currentRow->setLinkItem(nullptr);
    currentRow->bindItem(currentCell, false);
    rowBound(*currentRow);
    // bindItem has placed the cell by the row's rectangle, which the lantern never lays out, so
    // the centring must come after it.
    currentCell->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    currentCell->setVisible(true);
    currentCell->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
    if (first) return;

    currentCell->stopAllActions();
    currentCell->runAction(engine::MoveBy::create(kSlideTime, engine::Vec2(0.f, size.height)));

    if (nextCell != nullptr) {
        unlink(nextCell);
        nextRow->setLinkItem(nullptr);
        nextRow->bindItem(nextCell, false);
        rowBound(*nextRow);
        nextCell->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // In a panel 40 high this cell starts at y -20 and ends at 20, while the current one goes
        // from 20 to 60.
        nextCell->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f - size.height));
        nextCell->stopAllActions();
        nextCell->runAction(engine::MoveBy::create(kSlideTime, engine::Vec2(0.f, size.height)));
        nextCell->setVisible(true);
    }
    currentIndex = (currentIndex + 1) % n;
    elapsed = 0.f;
}

ZelkLanternLoader* ZelkLanternLoader::loader() { return makeLoader<ZelkLanternLoader>(); }
engine::Node* ZelkLanternLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkLantern::create();
}

}  // namespace QuorvelLib
