#pragma once
// The cell pools of a list, keyed by row layout file: free cells are hidden,
// stopped and parked far outside the list; used cells are linked to rows (or
// prepared for them). Every pooled cell is a child of the item container.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/LayoutInterfaces.h"

namespace QuorvelLib {

class ZelkItem;
class ZelkItemContainer;

class IZelkItemCacher {
public:
    using Pool = std::vector<ZelkItem*>;
    // Looked up by the layout file's name as it comes, without a string made
    // for each lookup.
    using PoolMap = std::map<std::string, std::shared_ptr<Pool>, std::less<>>;

    // Where parked cells wait.
    static constexpr float kParkedPosition = -10240000.f;

    IZelkItemCacher() = default;
    IZelkItemCacher(const IZelkItemCacher&) = delete;
    IZelkItemCacher& operator=(const IZelkItemCacher&) = delete;
    virtual ~IZelkItemCacher();

    // The resolver pooled cells are loaded with; not owned.
    virtual engine::LayoutSelectorResolver* getEventHolder() const { return eventHolder; }
    virtual void setEventHolder(engine::LayoutSelectorResolver* holder) { eventHolder = holder; }

    void checkAndNewPool(const char* file);
    // A cell for a row: the last free one of that layout, or a new one added
    // to container. It stays hidden until a row binds it.
    ZelkItem* useOne(const char* file, ZelkItemContainer* container);
    // Returns a cell to the free pool of file and parks it.
    void freeOne(const char* file, ZelkItem* cell);
    // A cell of the layout for measuring; it stays in the free pool.
    ZelkItem* findOne(const char* file, ZelkItemContainer* container);

    const PoolMap& getFreePools() const { return freePools; }
    const PoolMap& getUsedPools() const { return usedPools; }

protected:
    static void park(ZelkItem* cell);
    ZelkItem* newCell(const char* file, ZelkItemContainer* container);

    engine::LayoutSelectorResolver* eventHolder = nullptr;
    PoolMap freePools;
    PoolMap usedPools;
};

}  // namespace QuorvelLib
