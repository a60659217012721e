#pragma once
// A panel that shows one row at a time and every 4 seconds slides the next
// row up into view, starting again after the last: a ticker built from
// ordinary row data. It owns two cells, the one on show and the one coming
// in, and expects all its rows to share one layout file.
#include <vector>

#include "quorvel/lists/ListLoaderBase.h"
#include "quorvel/lists/ZelkPanel.h"

namespace QuorvelLib {

class ZelkLantern : public ZelkPanel {
public:
    // Seconds each row stays before the next slides in.
    static constexpr float kInterval = 4.f;

    static ZelkLantern* create();
    ~ZelkLantern() override;

    // Sorts when asked, adds the rows and shows the first at once when the
    // lantern was empty.
    void addItems(std::vector<ZelkItemDataPtr>& rows, bool sort, bool ascending);
    // Drops the rows and both cells; the next rows show at once.
    void clear();
    using ZelkPanel::scheduleUpdate;
    void scheduleUpdate(float dt);
    void updateLantern();

    int getCurrentIndex() const { return currentIndex; }
    ZelkItem* getCurrentCell() const { return currentCell; }
    ZelkItem* getNextCell() const { return nextCell; }
    float getElapsed() const { return elapsed; }

    void onEnter() override;
    void onExit() override;

protected:
    ZelkLantern() = default;
    ZelkItem* makeCell(const std::string& file);
    void rowBound(const ZelkItemData& row);
    // Unlinks the rows still shown by our cells, which go before the rows.
    void unlinkCells();

    int currentIndex = -1;
    ZelkItem* currentCell = nullptr;
    ZelkItem* nextCell = nullptr;
    float elapsed = 0.f;
};

class ZelkLanternLoader : public ListLoaderBase {
public:
    static ZelkLanternLoader* loader();
    ZelkLanternLoader() { takesTouchPrio = false; }

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
