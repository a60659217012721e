#include "quorvel/lists/ZelkItemData.h"

#include "quorvel/base/EventCollection.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/util/Variant.h"

namespace QuorvelLib {

namespace {
// The event the lists fire when a row has been bound to a cell.
const int kRowBoundEvent = 10242;
}  // namespace

ZelkItemData::ZelkItemData() {}

ZelkItemData::~ZelkItemData() {}

void ZelkItemData::bindItem(ZelkItem* cell, bool editMode) {
    if (cell == nullptr) return;
    cell->setLinkItemData(this);
    setLinkItem(cell);
    cell->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    cell->setPosition(engine::Vec2(LBPos.x + Size.width * 0.5f, LBPos.y + Size.height * 0.5f));
    cell->setVisible(true);
    cell->setScale(1.0f);
    cell->bindItemContents(editMode);
}

void ZelkItemData::unbindItem() {
    ZelkItem* cell = LinkItem;
    if (cell == nullptr) return;
    cell->stopAllActions();
    cell->setVisible(false);
    if (cell->getLinkItemData() == this) cell->setLinkItemData(nullptr);
    // The row lets go of the cell even when the cell already shows another
    // row, so it never claims a cell that is not its own.
    setLinkItem(nullptr);
    if (State != ITEM_STATE_DELETING && State != ITEM_STATE_DELETED) State = ITEM_STATE_NOT_PLACED;
}

void ZelkItemData::rebindItem(const char* oldFile) {
    ZelkItem* cell = LinkItem;
    if (cell == nullptr) return;
    auto* container = dynamic_cast<ZelkItemContainer*>(cell->getParent());
    if (container == nullptr) return;

    // Copied: the cell's own name must not change under freeOne.
    const std::string key = oldFile != nullptr ? std::string(oldFile) : cell->getCCBFile();
    const ItemStates remembered = State;
    container->freeOne(key.c_str(), cell);
    unbindItem();

    ZelkItem* fresh = container->useOne(ccbFile.c_str(), container);
    bindItem(fresh, IsInEditMode);

    if (LinkItem != nullptr && State != ITEM_STATE_DELETED) {
        if (auto* events = dynamic_cast<EventCollection*>(container->getParent()))
            events->excuteEvent(kRowBoundEvent, LinkItem);
    }
    State = remembered;
    container->changeGUID(this, GUID);
}

// A value of the helpers' Variant type, defined here because it copies a
// row.
std::shared_ptr<Variant> Variant::create(const ZelkItemData& source) {
    auto v = std::make_shared<Variant>();
    // A fresh row with its defaults, then the caller's row assigned over it:
    // the members are copied, the values of its map stay shared.
    v->row = std::make_shared<ZelkItemData>();
    *v->row = source;
    v->type = TYPE_ITEM_DATA;
    return v;
}

}  // namespace QuorvelLib
