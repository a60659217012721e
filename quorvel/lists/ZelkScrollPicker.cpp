/*
 * Turns a horizontal list into a picker whose focus is the row nearest the panel's centre. A drag
 * moves the container and release starts the deceleration; slideComplete, which checkBound also
 * calls, snaps the nearest row to the centre and reports it through onFocusChanged once the move
 * has ended. foucusItem gets there by id in one jump. Updates also dim and layer the cells by
 * their distance from the centre. Centre and edges are converted to container coordinates first,
 * because the row rectangles are stored in those.
 */
#include "quorvel/lists/ZelkScrollPicker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Touch.h"
#include "quorvel/base/Create.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"

namespace QuorvelLib {

ZelkScrollPicker* ZelkScrollPicker::create() {
    auto* picker = new ZelkScrollPicker();
    return finishCreate(picker, picker->init());
}

ZelkScrollPicker::ZelkScrollPicker() { animationAddType = 2; }

// A result of 0 or more also proves that the container exists, which the callers rely on. Without
// a container, centre is left untouched.
int ZelkScrollPicker::nearestToCentre(float& centre) const {
    if (ItemContainer == nullptr) return -1;
    const engine::Size size = getContentSize();
    centre = panelToContainer(engine::Vec2(size.width / 2.f, size.height / 2.f)).x;
    return ItemContainer->findNearestItemByX(centre);
}

void ZelkScrollPicker::onUpdate(float dt) {
    ZelkScrollable::onUpdate(dt);
    updateScale();
}

void ZelkScrollPicker::flushItemsState() {
    ZelkHList::flushItemsState();
    onUpdate(0.f);
}

void ZelkScrollPicker::updateScale() {
    if (ItemContainer == nullptr || ItemContainer->getItemsCount() == 0) return;
    const engine::Size size = getContentSize();
    const float c = panelToContainer(engine::Vec2(size.width / 2.f, size.height / 2.f)).x;
    const float l = panelToContainer(engine::Vec2(0.f, 0.f)).x;
    const float r = panelToContainer(engine::Vec2(size.width, 0.f)).x;
    const float mid = (l + r) / 2.f;
    const float half = (r - l) / 2.f;
    const int nearest = ItemContainer->findNearestItemByX(c);
    const std::vector<ZelkItemDataPtr>& rows = ItemContainer->getItemDatas();
    const int count = static_cast<int>(rows.size());
    // False ends the walk in that direction. This relies on the rows lying in order along x, with
    // the linked cells in one run around the nearest row.
    auto shade = [&](int i) {
        ZelkItemData* row = rows[static_cast<std::size_t>(i)].get();
        ZelkItem* cell = row->getLinkItem();
        if (cell == nullptr) return false;
        const float x0 = row->getLBPos().x;
        const float w = row->getSize().width;
        if (x0 > r || x0 + w < l) return false;
        cell->setScale(1.0f);
        const int d = static_cast<int>(std::fabs((x0 + (x0 + w)) / 2.f - mid));
        // With half at 200, a distance of 100 gives 192 and the edge gives 130. A cell whose
        // centre lies outside goes lower still, hence the clamp; a panel without width skips the
        // division.
        int alpha =
            half > 0.f ? static_cast<int>(255.f - 125.f * static_cast<float>(d) / half) : 255;
        alpha = std::max(0, std::min(255, alpha));
        cell->setOpacity(static_cast<uint8_t>(alpha));
        // The nearest cell gets 1024 and its neighbours 1023, so cells closer to the centre are
        // drawn over those further out.
        ItemContainer->reorderChild(cell, 1024 - std::abs(i - nearest));
        return true;
    };
    for (int i = nearest; i < count; ++i)
        if (!shade(i)) break;
    for (int i = nearest; i >= 0; --i)
        if (!shade(i)) break;
}

void ZelkScrollPicker::onTouchMoved(engine::Touch* touch) {
    if (ItemContainer == nullptr) return;
    const engine::Vec2 d = parentDelta(touch);
    ItemContainer->setPositionX(ItemContainer->getPositionX() + d.x);
}

void ZelkScrollPicker::onTouchEnded(engine::Touch*) {
    excuteEvent(66, this);
    MoveDeltaXForAction = 0.f;
    stopDeceleration();
    startDeceleration();
}

void ZelkScrollPicker::checkBound() { slideComplete(nullptr); }

void ZelkScrollPicker::slideComplete(engine::Node*) {
    float c = 0.f;
    const int nearest = nearestToCentre(c);
    if (nearest < 0) return;
    rebuildBuffer();
    ZelkItemData* row = ItemContainer->getItemData(nearest).get();
    focusItem = row->getLinkItem();
    const float x0 = row->getLBPos().x;
    const float w = row->getSize().width;
    // An unfinished snap is stopped first, or both moves would add up and miss the centre. With
    // the centre at 500 and a row 80 wide starting at 450, the container moves by 500 - 490 = 10.
    ItemContainer->stopActionByTag(kSnapTag);
    engine::Action* snap =
        engine::Sequence::create({engine::EaseSineOut::create(engine::MoveBy::create(
                                      0.1f, engine::Vec2(c - (x0 + w / 2.f), 0.f))),
                                  engine::CallFunc::create([this]() { onFocusChanged(nullptr); })});
    snap->setTag(kSnapTag);
    ItemContainer->runAction(snap);
}

void ZelkScrollPicker::onFocusChanged(engine::Node*) {
    float c = 0.f;
    const int nearest = nearestToCentre(c);
    // The event still goes out, with a null cell, when there is no nearest row or that row has no
    // cell.
    ZelkItem* cell = nearest >= 0 ? ItemContainer->getItemData(nearest)->getLinkItem() : nullptr;
    excuteEvent(128, cell);
    onUpdate(0.f);
}

void ZelkScrollPicker::foucusItem(int id) {
    ZelkItemData* row = getItemDataByGuid(id);
    if (row == nullptr || ItemContainer == nullptr) return;
    const engine::Size size = getContentSize();
    const float c = panelToContainer(engine::Vec2(size.width / 2.f, size.height / 2.f)).x;
    const float cx = row->getLBPos().x + row->getSize().width / 2.f;
    // The same shift as in slideComplete, applied at once. The link is read only after the two
    // refresh calls, since the row may have had no cell before the jump.
    ItemContainer->setPositionX(ItemContainer->getPositionX() + (c - cx));
    rebuildBuffer();
    _updateState();
    focusItem = row->getLinkItem();
    onFocusChanged(nullptr);
}

ZelkScrollPickerLoader* ZelkScrollPickerLoader::loader() {
    return makeLoader<ZelkScrollPickerLoader>();
}
engine::Node* ZelkScrollPickerLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkScrollPicker::create();
}

}  // namespace QuorvelLib
