#pragma once
// The node that holds a list's cells and rows: it is the child of the list
// panel that moves when the list scrolls. It keeps the rows in list order, an
// id map, the content size, the edit-mode flag and the cell pools, and its
// range operations decide which rows get cells.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "quorvel/lists/IZelkItemCacher.h"
#include "quorvel/lists/ZelkItemData.h"

namespace engine {
class Sprite;
}

namespace QuorvelLib {

class ZelkItemContainer : public engine::Layer, public IZelkItemCacher {
public:
    using IdMap = std::map<int, ZelkItemData*>;

    static ZelkItemContainer* create();
    ~ZelkItemContainer() override;

    virtual float getHeight() const { return height; }
    virtual void setHeight(float h) { height = h; }
    virtual float getWidth() const { return width; }
    virtual void setWidth(float w) { width = w; }
    virtual bool getIsInEditMode() const { return isInEditMode; }
    virtual IdMap& getId2ItemData() { return id2ItemData; }
    virtual void setId2ItemData(const IdMap& map) { id2ItemData = map; }
    virtual void onUpdate(float dt);

    int getItemsCount() const { return static_cast<int>(rows.size()); }
    int getItemDatasCount() const { return getItemsCount(); }
    // The index must lie in 0 to count - 1; any other index throws
    // std::out_of_range instead of reading past the rows.
    ZelkItemDataPtr getItemData(int index) const;
    const std::vector<ZelkItemDataPtr>& getItemDatas() const { return rows; }

    void addItem(const ZelkItemDataPtr& row);
    void addItemToTop(const ZelkItemDataPtr& row);
    // Removes the row at index and its id-map entry when that entry is this
    // row's (a newer row with the same id keeps its entry). Throws
    // std::out_of_range for an index outside the rows.
    void deleteItem(int index);
    // Removes every row in the deleted state as deleteItem does, its cell
    // back in its pool first, in one pass over the rows.
    void deleteDeletedItems();
    void changeGUID(ZelkItemData* row, int id);
    ZelkItemData* getItemWithProperty(std::string& key, std::string& value) const;
    // Rows with an id that are laid out and neither deleting nor deleted.
    int getValidItemCount() const;
    // Takes count cells of the layout now; they stay in the used pool.
    void prepareItems(const char* file, int count);
    void setIsInEditMode(bool editMode);

    // Index of the row whose vertical span holds y (rows from the top down);
    // -1 without rows.
    int findNearestItemByY(float y) const;
    int findNearestItemByX(float x) const;
    void freeItemsOutOfVRange(float top, float bottom);
    void freeItemsOutOfHRange(float left, float right);
    // Decides only: false when the row is out of range and has nothing to show.
    bool tryBindItemsWithVRange(float top, float bottom, ZelkItemData* row);
    // Binds the row when it is in range; false when it is out of range.
    bool tryBindItemsWithHRange(float left, float right, ZelkItemData* row);

    static bool sortMothedAscending(const ZelkItemDataPtr& a, const ZelkItemDataPtr& b);
    static bool sortMothedDescending(const ZelkItemDataPtr& a, const ZelkItemDataPtr& b);

    // Removes every cell, all rows, both pools and the id map; the event
    // holder stays.
    void clear();
    // Returns the bound cells to their pools and drops the rows; the cells
    // stay as parked children.
    void clearRemainControls();

    // Loads one queued image per frame into its sprite and fades it in. The
    // sprite is held while it waits.
    void queueImage(engine::Sprite* sprite, const std::string& spec);
    void loadAsynchronyCCSprites();

    void onEnter() override;
    void onExit() override;

protected:
    ZelkItemContainer() = default;
    void storeId(ZelkItemData* row);
    void eraseIdOf(ZelkItemData* row);
    void unlinkAll();

    float height = 160.f;
    float width = 160.f;
    bool isInEditMode = false;
    IdMap id2ItemData;
    std::vector<ZelkItemDataPtr> rows;
    std::map<engine::Sprite*, std::string> deferredImages;
};

}  // namespace QuorvelLib
