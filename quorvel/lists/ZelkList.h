#pragma once
// A vertical list of one column: rows centred horizontally with a fixed gap
// between them; a row may be measured with its content bound.
#include <vector>

#include "quorvel/lists/ListLoaderBase.h"
#include "quorvel/lists/ZelkVScrollable.h"

namespace QuorvelLib {

class ZelkList : public ZelkVScrollable {
public:
    static ZelkList* create();

    virtual float getItemInterval() const { return ItemInterval; }
    virtual void setItemInterval(float v) { ItemInterval = v; }
    virtual void clear();

    void computePositions() override;
    // Keeps the cell's clip area on its size.
    void onCreateAItem(ZelkItem* cell) override;
    // Sorts when asked, adds the rows as new and flushes.
    void addItems(std::vector<ZelkItemDataPtr>& rows, bool sort, bool ascending);

protected:
    ZelkList() = default;
    // The size a row takes: its layout's, or its bound content's when the row
    // asks to be resized.
    engine::Size measure(ZelkItemData* row);

    float ItemInterval = 0.f;
};

class ZelkListLoader : public ListLoaderBase {
public:
    static ZelkListLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
