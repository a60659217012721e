#pragma once
// One row of a pooled list: the layout file that draws it, its id, sort keys
// and flags, the rectangle the list gave it, its animation state, and the
// key-values its cell shows. Rows are held through shared pointers; only the
// rows near the visible part of a list are linked to a cell.
#include <climits>
#include <cstdint>
#include <string>

#include "engine/Types.h"
#include "quorvel/lists/NodeContentData.h"

namespace QuorvelLib {

class ZelkItem;

enum ItemStates : int32_t {
    ITEM_STATE_NORMAL = 0,
    ITEM_STATE_ADDING = 1,
    ITEM_STATE_DELETING = 2,
    ITEM_STATE_DELETED = 3,
    ITEM_STATE_NOT_PLACED = 32767,
};

class ZelkItemData : public NodeContentData {
public:
    // The corner of a row that has never been laid out (exact as a float).
    static constexpr float kUnplacedCorner = static_cast<float>(INT_MIN);

    ZelkItemData();
    // Shares the values of the map and copies every member, the linked cell
    // included.
    ZelkItemData(const ZelkItemData& other) = default;
    ZelkItemData& operator=(const ZelkItemData& other) = default;
    ~ZelkItemData() override;

    virtual const std::string& getCCBFile() const { return ccbFile; }
    virtual void setCCBFile(const std::string& file) { ccbFile = file; }
    virtual ZelkItem* getLinkItem() const { return LinkItem; }
    virtual void setLinkItem(ZelkItem* item) { LinkItem = item; }
    virtual engine::Point getLBPos() const { return LBPos; }
    virtual void setLBPos(const engine::Point& p) { LBPos = p; }
    virtual engine::Point getLastLBPos() const { return LastLBPos; }
    virtual void setLastLBPos(const engine::Point& p) { LastLBPos = p; }
    virtual engine::Size getSize() const { return Size; }
    virtual void setSize(const engine::Size& s) { Size = s; }
    virtual ItemStates getState() const { return State; }
    virtual void setState(ItemStates s) { State = s; }
    virtual bool getIsDeleteChecked() const { return IsDeleteChecked; }
    virtual void setIsDeleteChecked(bool v) { IsDeleteChecked = v; }
    virtual bool getIsInEditMode() const { return IsInEditMode; }
    virtual void setIsInEditMode(bool v) { IsInEditMode = v; }
    virtual int getGUID() const { return GUID; }
    // Does not re-key a list's id map: lists do that through changeGUID.
    virtual void setGUID(int id) { GUID = id; }
    virtual int getCategory() const { return Category; }
    virtual void setCategory(int v) { Category = v; }
    virtual void* getTagObject() const { return TagObject; }
    virtual void setTagObject(void* v) { TagObject = v; }
    virtual bool getShouldResize() const { return ShouldResize; }
    virtual void setShouldResize(bool v) { ShouldResize = v; }
    virtual int getSortValue() const { return SortValue; }
    virtual void setSortValue(int v) { SortValue = v; }
    virtual int getSecondSortValue() const { return SecondSortValue; }
    virtual void setSecondSortValue(int v) { SecondSortValue = v; }

    // Links the row and the cell, centres the cell on the row's rectangle and
    // shows the row's content in it.
    void bindItem(ZelkItem* cell, bool editMode);
    // Hides the linked cell and unlinks it; the cell stays in its pool's used
    // list (callers return it with freeOne).
    void unbindItem();
    void storeLastPos() { LastLBPos = LBPos; }
    // Gives the row a fresh cell of its current layout file. oldFile names the
    // pool the current cell came from; null means the file the cell was
    // loaded from.
    void rebindItem(const char* oldFile);

protected:
    std::string ccbFile;
    ZelkItem* LinkItem = nullptr;
    engine::Point LBPos{kUnplacedCorner, kUnplacedCorner};
    engine::Point LastLBPos{kUnplacedCorner, kUnplacedCorner};
    engine::Size Size{0.f, 0.f};
    ItemStates State = ITEM_STATE_NOT_PLACED;
    bool IsDeleteChecked = false;
    bool IsInEditMode = false;
    int GUID = -1;
    int Category = -1;
    void* TagObject = nullptr;
    bool ShouldResize = false;
    int SortValue = 0;
    int SecondSortValue = 0;
};

typedef std::shared_ptr<ZelkItemData> ZelkItemDataPtr;

}  // namespace QuorvelLib
