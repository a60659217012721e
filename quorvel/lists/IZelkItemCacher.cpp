/*
 * Lends row cells by layout file and takes them back, moving plain pointers between a free and a
 * used pool with the same key. useOne moves a cell from free to used, freeOne moves it back and
 * parks it, and findOne lends one without moving it. A cell is made only when the free pool is
 * empty, and none is destroyed here.
 */
#include "quorvel/lists/IZelkItemCacher.h"

#include <algorithm>

#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"

namespace QuorvelLib {

namespace {

// The pool of file, made on first use.
IZelkItemCacher::Pool& poolOf(IZelkItemCacher::PoolMap& pools, const char* file) {
    // A null pointer cannot be compared with the string keys, so it is replaced before the lookup.
    const char* key = file != nullptr ? file : "";
    auto it = pools.find(key);
    if (it == pools.end()) it = pools.emplace(key, std::make_shared<IZelkItemCacher::Pool>()).first;
    return *it->second;
}

}  // namespace

IZelkItemCacher::~IZelkItemCacher() {}

void IZelkItemCacher::checkAndNewPool(const char* file) {
    poolOf(freePools, file);
    poolOf(usedPools, file);
}

void IZelkItemCacher::park(ZelkItem* cell) {
    cell->setVisible(false);
    cell->stopAnimation();
    cell->setPosition(engine::Vec2(kParkedPosition, kParkedPosition));
}

ZelkItem* IZelkItemCacher::newCell(const char* file, ZelkItemContainer* container) {
    ZelkItem* cell = ZelkItem::create();
    if (cell == nullptr) return nullptr;
    cell->loadCCB(file, eventHolder);
    // Hidden before it joins the container, so an unbound cell is not drawn. It is not parked
    // here: findOne does that itself, while useOne leaves it to the caller to place the cell.
    cell->setVisible(false);
    if (container != nullptr) container->addChild(cell);
    return cell;
}

ZelkItem* IZelkItemCacher::useOne(const char* file, ZelkItemContainer* container) {
    Pool& freeCells = poolOf(freePools, file);
    Pool& usedCells = poolOf(usedPools, file);
    ZelkItem* cell = nullptr;
    if (freeCells.empty()) {
        cell = newCell(file, container);
        if (cell == nullptr) return nullptr;
    } else {
        // Taken from the back while findOne reads the front: with A, B, C free, this hands out C
        // and findOne still answers A. A reused cell is still hidden and at the parked position.
        cell = freeCells.back();
        freeCells.pop_back();
    }
    usedCells.push_back(cell);
    return cell;
}

void IZelkItemCacher::freeOne(const char* file, ZelkItem* cell) {
    if (cell == nullptr) return;
    Pool& freeCells = poolOf(freePools, file);
    Pool& usedCells = poolOf(usedPools, file);
    auto used = std::find(usedCells.begin(), usedCells.end(), cell);
    if (used != usedCells.end()) usedCells.erase(used);
    // A cell freed twice must not sit in the free pool twice, or two rows
    // would later be handed the same cell.
    if (std::find(freeCells.begin(), freeCells.end(), cell) == freeCells.end())
        freeCells.push_back(cell);
    park(cell);
}

ZelkItem* IZelkItemCacher::findOne(const char* file, ZelkItemContainer* container) {
    checkAndNewPool(file);
    Pool& freeCells = poolOf(freePools, file);
    // The cell stays free, so when it is the only one the next useOne hands out this same cell;
    // measuring must be over by then.
    if (!freeCells.empty()) return freeCells.front();
    ZelkItem* cell = newCell(file, container);
    if (cell == nullptr) return nullptr;
    freeCells.push_back(cell);
    park(cell);
    return cell;
}

}  // namespace QuorvelLib
