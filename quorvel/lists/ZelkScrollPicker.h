#pragma once
// A horizontal list that always comes to rest with one row centred, shows
// rows more transparent the farther they are from the middle and reports the
// centred row as its focus (event 128).
#include "quorvel/lists/ListLoaderBase.h"
#include "quorvel/lists/ZelkHList.h"

namespace QuorvelLib {

class ZelkScrollPicker : public ZelkHList {
public:
    // Tag of the snapping move on the item container.
    static constexpr int kSnapTag = 1024;

    static ZelkScrollPicker* create();

    virtual ZelkItem* getFoucusItem() const { return focusItem; }
    virtual void setFoucusItem(ZelkItem* cell) { focusItem = cell; }

    void onUpdate(float dt) override;
    void flushItemsState() override;
    void checkBound() override;
    void slideComplete(engine::Node* node) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    void onFocusChanged(engine::Node* node);
    void updateScale();
    // Centres the row at once and focuses it; nothing for an unknown id.
    void foucusItem(int id);
    void focusPrev() {}
    void focusNext() {}

protected:
    ZelkScrollPicker();
    // The index of the row nearest the panel's centre, -1 without rows, and
    // that centre in the item container's space.
    int nearestToCentre(float& centre) const;

    ZelkItem* focusItem = nullptr;
};

class ZelkScrollPickerLoader : public ListLoaderBase {
public:
    static ZelkScrollPickerLoader* loader();
    ZelkScrollPickerLoader() { takesTouchPrio = false; }

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
