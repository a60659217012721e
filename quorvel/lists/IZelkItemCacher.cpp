#include "quorvel/lists/IZelkItemCacher.h"

#include <algorithm>

#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"

namespace QuorvelLib {

IZelkItemCacher::~IZelkItemCacher() {}

void IZelkItemCacher::checkAndNewPool(const char* file) {
    const std::string key = file != nullptr ? file : "";
    if (!freePools.count(key)) freePools[key] = std::make_shared<Pool>();
    if (!usedPools.count(key)) usedPools[key] = std::make_shared<Pool>();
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
    cell->setVisible(false);
    if (container != nullptr) container->addChild(cell);
    return cell;
}

ZelkItem* IZelkItemCacher::useOne(const char* file, ZelkItemContainer* container) {
    checkAndNewPool(file);
    const std::string key = file != nullptr ? file : "";
    Pool& freeCells = *freePools[key];
    Pool& usedCells = *usedPools[key];
    ZelkItem* cell = nullptr;
    if (freeCells.empty()) {
        cell = newCell(file, container);
        if (cell == nullptr) return nullptr;
    } else {
        cell = freeCells.back();
        freeCells.pop_back();
    }
    usedCells.push_back(cell);
    return cell;
}

void IZelkItemCacher::freeOne(const char* file, ZelkItem* cell) {
    if (cell == nullptr) return;
    checkAndNewPool(file);
    const std::string key = file != nullptr ? file : "";
    Pool& freeCells = *freePools[key];
    Pool& usedCells = *usedPools[key];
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
    const std::string key = file != nullptr ? file : "";
    Pool& freeCells = *freePools[key];
    if (!freeCells.empty()) return freeCells.front();
    ZelkItem* cell = newCell(file, container);
    if (cell == nullptr) return nullptr;
    freeCells.push_back(cell);
    park(cell);
    return cell;
}

}  // namespace QuorvelLib
