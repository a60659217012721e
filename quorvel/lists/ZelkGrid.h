#pragma once
// A vertical list of equal columns; each line is as tall as its tallest row
// and rows are centred in their columns.
#include <vector>

#include "quorvel/lists/ListLoaderBase.h"
#include "quorvel/lists/ZelkVScrollable.h"

namespace QuorvelLib {

class ZelkGrid : public ZelkVScrollable {
public:
    static ZelkGrid* create();

    virtual float getRowInterval() const { return RowInterval; }
    virtual void setRowInterval(float v) { RowInterval = v; }
    virtual int getColsCount() const { return ColsCount; }
    virtual void setColsCount(int v) { ColsCount = v; }
    virtual void clear();

    void computePositions() override;
    // Sorts when asked, adds the rows as new and flushes.
    void addItems(std::vector<ZelkItemDataPtr>& rows, bool sort, bool ascending);

protected:
    ZelkGrid() = default;

    float RowInterval = 0.f;
    int ColsCount = 3;
};

class ZelkGridLoader : public ListLoaderBase {
public:
    static ZelkGridLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
