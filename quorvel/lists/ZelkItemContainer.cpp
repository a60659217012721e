/*
 * Holds a list's rows, their lookup by id and the links between rows and cells. Row and cell point
 * at each other, so code that drops either one has to undo the link, and the id table holds plain
 * pointers that must leave together with their rows. When a list scrolls, cells of rows out of
 * range are freed first; then the row nearest the middle is found and rows are offered for binding
 * outward from it. Queued pictures are loaded one per update while the node is on stage.
 */
#include "quorvel/lists/ZelkItemContainer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/ActionInterval.h"
#include "engine/Sprite.h"
#include "quorvel/lists/ZelkItem.h"

namespace QuorvelLib {

namespace {

const char* const kUpdateKey = "ZelkItemContainer.onUpdate";

// Range tests truncate toward zero (a corner at -0.6 counts as 0). Done in
// double so that no float outside the int range is converted.
double truncated(double v) { return std::trunc(v); }

// Here y grows upward, so top is the larger limit. A row that just touches a limit counts as
// inside.
bool outOfVRange(float y, float height, float top, float bottom) {
    const double y0 = truncated(y);
    const double y1 = truncated(y0 + height);
    return y0 > top || y1 < bottom;
}

// For x = -100.6, width 100 and left = 0 the truncated edges are -100 and 0, so the row still
// counts as inside; untruncated, its right edge of -0.6 would be out.
bool outOfHRange(float x, float width, float left, float right) {
    const double x0 = truncated(x);
    const double x1 = truncated(x0 + width);
    return x1 < left || x0 > right;
}

}  // namespace

// The new node is autoreleased, so the caller has to add or retain it. Null when init fails.
ZelkItemContainer* ZelkItemContainer::create() {
    auto* c = new ZelkItemContainer();
    if (c->init()) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

ZelkItemContainer::~ZelkItemContainer() {
    // The cells go with this node; rows that outlive it must not point at them.
    unlinkAll();
    // Sprites still waiting carry the retain taken by queueImage, and no later update will give it
    // back.
    for (auto& entry : deferredImages) entry.first->release();
}

void ZelkItemContainer::unlinkAll() {
    for (const ZelkItemDataPtr& row : rows) {
        ZelkItem* cell = row->getLinkItem();
        if (cell == nullptr) continue;
        // The cell may already show another row; that newer link must survive.
        if (cell->getLinkItemData() == row.get()) cell->setLinkItemData(nullptr);
        row->setLinkItem(nullptr);
    }
}

void ZelkItemContainer::onUpdate(float) { loadAsynchronyCCSprites(); }

// Returns a shared pointer, so a caller can keep the row alive while the list changes. Any index
// outside the list throws, -1 from a search of an empty list included.
ZelkItemDataPtr ZelkItemContainer::getItemData(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size())
        throw std::out_of_range("ZelkItemContainer::getItemData: row " + std::to_string(index) +
                                " of " + std::to_string(rows.size()));
    return rows[static_cast<std::size_t>(index)];
}

// An id of -1 means the row has none and cannot be looked up. When two rows share an id, the one
// stored last is found.
void ZelkItemContainer::storeId(ZelkItemData* row) {
    if (row->getGUID() != -1) id2ItemData[row->getGUID()] = row;
}

void ZelkItemContainer::eraseIdOf(ZelkItemData* row) {
    // Only this row's own entry goes: a newer row with the same id keeps its.
    auto it = id2ItemData.find(row->getGUID());
    if (it != id2ItemData.end() && it->second == row) id2ItemData.erase(it);
}

void ZelkItemContainer::addItem(const ZelkItemDataPtr& row) {
    if (!row) return;
    rows.push_back(row);
    storeId(row.get());
}

void ZelkItemContainer::addItemToTop(const ZelkItemDataPtr& row) {
    if (!row) return;
    rows.insert(rows.begin(), row);
    storeId(row.get());
}

void ZelkItemContainer::deleteItem(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size())
        throw std::out_of_range("ZelkItemContainer::deleteItem: row " + std::to_string(index) +
                                " of " + std::to_string(rows.size()));
    // This copy keeps the row alive until the function ends, even if the list held the last other
    // reference.
    ZelkItemDataPtr row = rows[static_cast<std::size_t>(index)];
    eraseIdOf(row.get());
    // A cell still showing the row must not keep a pointer to a row that may
    // now go away.
    if (ZelkItem* cell = row->getLinkItem()) {
        if (cell->getLinkItemData() == row.get()) cell->setLinkItemData(nullptr);
        row->setLinkItem(nullptr);
    }
    rows.erase(rows.begin() + index);
}

void ZelkItemContainer::deleteDeletedItems() {
    // One pass: erasing the rows one by one moves the rest of the list each
    // time, which a long list replaced at once cannot afford.
    auto gone = std::remove_if(rows.begin(), rows.end(), [this](const ZelkItemDataPtr& row) {
        // The test also does the clean-up, which works because remove_if applies it exactly once
        // to each row. It must finish with a row here, since the slots past the new end no longer
        // hold the removed rows.
        if (row->getState() != ITEM_STATE_DELETED) return false;
        if (ZelkItem* cell = row->getLinkItem()) {
            freeOne(row->getCCBFile().c_str(), cell);
            row->unbindItem();
        }
        eraseIdOf(row.get());
        return true;
    });
    rows.erase(gone, rows.end());
}

// The old entry is looked up by the present id, so it has to go before setGUID. Passing -1 takes
// the row out of the lookup but leaves it in the list.
void ZelkItemContainer::changeGUID(ZelkItemData* row, int id) {
    if (row == nullptr) return;
    eraseIdOf(row);
    row->setGUID(id);
    storeId(row);
}

// Checks rows in list order and returns the first match; rows without the key are passed over. The
// plain pointer is good only while something holds the row.
ZelkItemData* ZelkItemContainer::getItemWithProperty(std::string& key, std::string& value) const {
    for (const ZelkItemDataPtr& row : rows) {
        VariantPtr v = row->getValue(key.c_str());
        if (v && value == v->getStringValue()) return row.get();
    }
    return nullptr;
}

// Counts rows that are settled in the list. Rows with a negative id are left out, as are those
// being deleted or not yet placed.
int ZelkItemContainer::getValidItemCount() const {
    int count = 0;
    for (const ZelkItemDataPtr& row : rows) {
        const ItemStates s = row->getState();
        if (row->getGUID() >= 0 && s != ITEM_STATE_DELETING && s != ITEM_STATE_DELETED &&
            s != ITEM_STATE_NOT_PLACED)
            ++count;
    }
    return count;
}

void ZelkItemContainer::prepareItems(const char* file, int count) {
    for (int i = 0; i < count; ++i) useOne(file, this);
}

void ZelkItemContainer::setIsInEditMode(bool editMode) {
    // Setting the same mode again returns here and spares every cell a new binding.
    if (editMode == isInEditMode) return;
    isInEditMode = editMode;
    const std::vector<engine::Node*> kids = getChildren();
    for (engine::Node* child : kids) {
        if (auto* cell = dynamic_cast<ZelkItem*>(child)) {
            cell->bindItemContents(editMode);
            cell->showEffect(editMode);
        }
    }
}

// Binary search over rows stacked downward: index 0 has the largest y, so a point above the middle
// row continues in the lower indexes. Returns -1 for an empty list.
int ZelkItemContainer::findNearestItemByY(float y) const {
    if (rows.empty()) return -1;
    int low = 0;
    int high = static_cast<int>(rows.size()) - 1;
    int middle = high / 2;
    while (low < high) {
        const ZelkItemData& row = *rows[static_cast<std::size_t>(middle)];
        const float b = row.getLBPos().y;
        const float t = b + row.getSize().height;
        if (b <= y && y <= t) return middle;
        if (y > t) {
            high = high == middle ? high - 1 : middle;
        } else {
            // With two rows left, middle equals low; without the extra step the search would never
            // end.
            low = low == middle ? low + 1 : middle;
        }
        middle = (low + high) / 2;
    }
    return middle;
}

// Needs rows in rising order of x. For rows 100 wide at 0, 110 and 220, x = 105 lies in a gap: row
// 1 starts to its right, row 0 ends to its left, and the search ends on row 1. Points past either
// end give the first or last row, and an empty list gives -1.
int ZelkItemContainer::findNearestItemByX(float x) const {
    if (rows.empty()) return -1;
    int low = 0;
    int high = static_cast<int>(rows.size()) - 1;
    int middle = high / 2;
    while (low < high) {
        const ZelkItemData& row = *rows[static_cast<std::size_t>(middle)];
        const float l = row.getLBPos().x;
        const float r = l + row.getSize().width;
        if (l <= x && x <= r) return middle;
        if (x > r) {
            low = low == middle ? low + 1 : middle;
        } else {
            high = high == middle ? high - 1 : middle;
        }
        middle = (low + high) / 2;
    }
    return middle;
}

namespace {

// The buffer of the last children list taken below, kept for the next one so
// that a scrolling list allocates nothing. A nested call finds it empty and
// makes its own.
std::vector<engine::Node*> g_spareChildren;

// Returns to their pools the bound cells whose rows lie out of range.
template <class OutOfRange>
void freeCellsOf(ZelkItemContainer& container, OutOfRange outOfRange) {
    std::vector<engine::Node*> kids;
    kids.swap(g_spareChildren);
    // A copy is walked, so the loop holds even if freeing a cell changes the container's children.
    kids.assign(container.getChildren().begin(), container.getChildren().end());
    for (engine::Node* child : kids) {
        auto* cell = dynamic_cast<ZelkItem*>(child);
        if (cell == nullptr) continue;
        ZelkItemData* row = cell->getLinkItemData();
        if (row == nullptr) continue;
        if (outOfRange(*row)) {
            row->unbindItem();
            // The pool is the one the cell was made for, even when the row's
            // layout file has changed since.
            container.freeOne(cell->getCCBFile().c_str(), cell);
        }
    }
    kids.clear();
    // A nested call may have left its own buffer here by now; the one with more room is kept.
    if (g_spareChildren.capacity() < kids.capacity()) g_spareChildren.swap(kids);
}

}  // namespace

void ZelkItemContainer::freeItemsOutOfVRange(float top, float bottom) {
    freeCellsOf(*this, [=](const ZelkItemData& row) {
        return outOfVRange(row.getLBPos().y, row.getSize().height, top, bottom);
    });
}

void ZelkItemContainer::freeItemsOutOfHRange(float left, float right) {
    freeCellsOf(*this, [=](const ZelkItemData& row) {
        return outOfHRange(row.getLBPos().x, row.getSize().width, left, right);
    });
}

bool ZelkItemContainer::tryBindItemsWithVRange(float top, float bottom, ZelkItemData* row) {
    if (row == nullptr) return true;
    const ItemStates s = row->getState();
    if (row->getLinkItem() != nullptr || s == ITEM_STATE_DELETED || s == ITEM_STATE_DELETING)
        return true;
    const float h = row->getSize().height;
    if (!outOfVRange(row->getLBPos().y, h, top, bottom)) return true;
    const bool lastOut =
        s == ITEM_STATE_ADDING || outOfVRange(row->getLastLBPos().y, h, top, bottom);
    return !lastOut;
}

// The result tells the caller's walk whether to go on, not whether a cell was bound. False comes
// only from a row that is out of range both now and at its last position; a deleting row is never
// refused. With limits 0 and 640, a row 100 wide that moves from 500 to 700 still gets a cell, so
// its way out can be seen.
bool ZelkItemContainer::tryBindItemsWithHRange(float left, float right, ZelkItemData* row) {
    if (row == nullptr) return true;
    const ItemStates s = row->getState();
    if (row->getLinkItem() != nullptr || s == ITEM_STATE_DELETED) return true;
    const float w = row->getSize().width;
    if (outOfHRange(row->getLBPos().x, w, left, right) &&
        outOfHRange(row->getLastLBPos().x, w, left, right) && s != ITEM_STATE_DELETING)
        return false;
    // When no cell can be had the row stays unbound, yet the walk goes on.
    if (ZelkItem* cell = useOne(row->getCCBFile().c_str(), this)) row->bindItem(cell, isInEditMode);
    return true;
}

// Equal rows give false both ways, as a standard sort requires. Sort values (5, 2) come before (5,
// 9) here and after them in the descending version.
bool ZelkItemContainer::sortMothedAscending(const ZelkItemDataPtr& a, const ZelkItemDataPtr& b) {
    if (a->getSortValue() != b->getSortValue()) return a->getSortValue() < b->getSortValue();
    return a->getSecondSortValue() < b->getSecondSortValue();
}

bool ZelkItemContainer::sortMothedDescending(const ZelkItemDataPtr& a, const ZelkItemDataPtr& b) {
    if (a->getSortValue() != b->getSortValue()) return a->getSortValue() > b->getSortValue();
    return a->getSecondSortValue() > b->getSecondSortValue();
}

// Links are undone first, while rows still lists them, so that rows held elsewhere keep no pointer
// to a removed cell. Children that are not cells stay, and so do queued pictures, whose sprites
// have their own retain.
void ZelkItemContainer::clear() {
    unlinkAll();
    const std::vector<engine::Node*> kids = getChildren();
    for (engine::Node* child : kids)
        if (dynamic_cast<ZelkItem*>(child) != nullptr) removeChild(child, true);
    rows.clear();
    freePools.clear();
    usedPools.clear();
    id2ItemData.clear();
}

// Cells go back to the pool of the file they were built from and stay there for the next rows, so
// the pools are not emptied as they are in clear.
void ZelkItemContainer::clearRemainControls() {
    for (const ZelkItemDataPtr& row : rows) {
        ZelkItem* cell = row->getLinkItem();
        if (cell == nullptr) continue;
        freeOne(cell->getCCBFile().c_str(), cell);
        row->unbindItem();
    }
    rows.clear();
    id2ItemData.clear();
}

void ZelkItemContainer::queueImage(engine::Sprite* sprite, const std::string& spec) {
    if (sprite == nullptr) return;
    auto it = deferredImages.find(sprite);
    if (it != deferredImages.end()) {
        // The sprite is already retained for its first request; only the picture changes, so one
        // release stays enough.
        it->second = spec;
        return;
    }
    sprite->retain();
    deferredImages[sprite] = spec;
}

// Loading a single picture per call spreads the cost of a full list over many frames. The map's
// order, not the order of queueing, decides which comes next.
void ZelkItemContainer::loadAsynchronyCCSprites() {
    if (deferredImages.empty()) return;
    auto it = deferredImages.begin();
    engine::Sprite* sprite = it->first;
    const std::string spec = it->second;
    // The sprite and spec were copied out above, because erasing the entry makes the iterator
    // invalid.
    deferredImages.erase(it);
    ZelkItem::onLoadImage(sprite, spec);
    // Done whether or not the picture could be loaded; after a failure the sprite fades in with
    // the one it had.
    sprite->setVisible(true);
    sprite->setOpacity(0);
    sprite->runAction(engine::FadeIn::create(0.5f));
    // Gives back the retain from queueImage, and comes last because it may be the final hold on
    // the sprite.
    sprite->release();
}

// The update timer exists only between onEnter and onExit, so queued pictures wait while the
// container is off stage.
void ZelkItemContainer::onEnter() {
    engine::Layer::onEnter();
    schedule([this](float dt) { onUpdate(dt); }, kUpdateKey);
}

void ZelkItemContainer::onExit() {
    unschedule(kUpdateKey);
    engine::Layer::onExit();
}

}  // namespace QuorvelLib
