#pragma once
// A horizontal list that lays its rows out from left to right in one line,
// vertically centred, with a fixed gap between neighbours.
#include <vector>

#include "quorvel/lists/ListLoaderBase.h"
#include "quorvel/lists/ZelkHScrollable.h"

namespace QuorvelLib {

class ZelkHList : public ZelkHScrollable {
public:
    static ZelkHList* create();

    virtual float getItemInterval() const { return ItemInterval; }
    virtual void setItemInterval(float v) { ItemInterval = v; }
    // true keeps the cells parked for reuse, false removes them.
    virtual void clear(bool keepCells);

    void computePositions() override;
    // Sorts when asked, starts the container at (0, 0), adds the rows as new
    // and flushes.
    void addItems(std::vector<ZelkItemDataPtr>& rows, bool sort, bool ascending);

protected:
    ZelkHList() = default;

    float ItemInterval = 0.f;
};

class ZelkHListLoader : public ListLoaderBase {
public:
    static ZelkHListLoader* loader();
    ZelkHListLoader() { takesEatTouch = true; }

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
