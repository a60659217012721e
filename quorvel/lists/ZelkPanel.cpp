/*
 * Gives the list controls their shared base: it creates the item container as a child and jumps to
 * either end by moving it. Rows enter through addRowsAsAdding and are looked up through the
 * container's id map. initAfterLoadingCCB has to run first, since without a container the row and
 * jump methods do nothing or return null, false or an empty list. The navigator sprite is
 * separate, made on first show and faded by actions.
 */
#include "quorvel/lists/ZelkPanel.h"

#include <algorithm>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Sprite.h"
#include "quorvel/base/Create.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"

namespace QuorvelLib {

ZelkPanel* ZelkPanel::create() {
    auto* panel = new ZelkPanel();
    return finishCreate(panel, panel->init());
}

void ZelkPanel::onNodeLoaded(engine::Node*, engine::NodeLoader*) { initAfterLoadingCCB(); }

void ZelkPanel::addRowsAsAdding(std::vector<ZelkItemDataPtr>& rows, bool sort, bool ascending) {
    if (ItemContainer == nullptr) return;
    if (sort)
        std::sort(rows.begin(), rows.end(),
                  ascending ? &ZelkItemContainer::sortMothedAscending
                            : &ZelkItemContainer::sortMothedDescending);
    for (const ZelkItemDataPtr& row : rows) {
        if (!row) continue;
        row->setState(ITEM_STATE_ADDING);
        ItemContainer->addItem(row);
    }
}

void ZelkPanel::initAfterLoadingCCB() {
    if (ItemContainer != nullptr) return;
    ZelkItemContainer* container = ZelkItemContainer::create();
    if (container == nullptr) return;
    ItemContainer = container;
    addChild(container);
    const float h = getContentSize().height;
    // Rows hang below the container's origin, so the origin goes to the panel's top edge. Four
    // panel heights is a starting value that holds until a layout sets another.
    container->setPosition(engine::Vec2(0.f, h));
    container->setHeight(4.f * h);
}

void ZelkPanel::showNavigator() {
    if (Navigator.empty() || InShowingNavigator) return;
    if (NavigatorSprite == nullptr) {
        NavigatorSprite = engine::Sprite::create(Navigator);
        if (NavigatorSprite == nullptr) return;
        NavigatorSprite->setOpacity(0);
        addChild(NavigatorSprite);
    }
    NavigatorSprite->stopAllActions();
    NavigatorSprite->runAction(engine::FadeTo::create(0.5f, 255));
    InShowingNavigator = true;
}

void ZelkPanel::hideNavigator() {
    if (Navigator.empty() || !InShowingNavigator) return;
    if (NavigatorSprite != nullptr) {
        NavigatorSprite->stopAllActions();
        // The first fade finishes a fade-in that was cut short, so the thumb stands fully visible
        // for a second before it goes. The flags below drop at once, while the sprite takes 2
        // seconds to vanish.
        NavigatorSprite->runAction(engine::Sequence::create({engine::FadeTo::create(0.5f, 255),
                                                             engine::DelayTime::create(1.f),
                                                             engine::FadeTo::create(0.5f, 0)}));
    }
    InShowingNavigator = false;
    InNavigating = false;
}

bool ZelkPanel::checkNavigatorMode(const engine::Vec2& viewPoint) {
    // Opacity decides, not InShowingNavigator, so a thumb that is fading out can still be caught.
    // Catching it cancels the fade and sets that flag again, so that a later hideNavigator takes
    // effect.
    if (NavigatorSprite == nullptr || NavigatorSprite->getOpacity() == 0) return false;
    const engine::Vec2 local = viewPoint2Local(viewPoint);
    const engine::Vec2 world = convertToWorldSpace(local);
    const engine::Vec2 p = NavigatorSprite->convertToNodeSpace(world);
    const engine::Size s = NavigatorSprite->getContentSize();
    InNavigating = p.x > 0.f && p.x < s.width && p.y > 0.f && p.y < s.height;
    if (InNavigating) {
        InShowingNavigator = true;
        NavigatorSprite->stopAllActions();
        NavigatorSprite->setOpacity(255);
    }
    return InNavigating;
}

bool ZelkPanel::getIsEditMode() const {
    return ItemContainer != nullptr && ItemContainer->getIsInEditMode();
}

void ZelkPanel::setIsEditMode(bool editMode) {
    if (ItemContainer != nullptr) ItemContainer->setIsInEditMode(editMode);
}

ZelkItemData* ZelkPanel::getItemDataByGuid(int id) const {
    if (ItemContainer == nullptr) return nullptr;
    auto& ids = ItemContainer->getId2ItemData();
    // The map holds plain pointers and does not keep rows alive, so the result must not be used
    // after the row has been removed and released.
    auto it = ids.find(id);
    return it == ids.end() ? nullptr : it->second;
}

ZelkItem* ZelkPanel::getItemByGuid(int id) const {
    ZelkItemData* row = getItemDataByGuid(id);
    // Null also for a known row that has no cell at the moment.
    return row != nullptr ? row->getLinkItem() : nullptr;
}

void ZelkPanel::goTop() {
    if (ItemContainer == nullptr) return;
    ItemContainer->stopAllActions();
    ItemContainer->setPositionY(getContentSize().height);
}

void ZelkPanel::goBottom() {
    if (ItemContainer == nullptr) return;
    ItemContainer->stopAllActions();
    // Content 1000 high in a panel of 400 puts the container at 1000, where the content's end
    // meets the panel's bottom; content of 300 gives 400, the same place as goTop.
    ItemContainer->setPositionY(std::max(ItemContainer->getHeight(), getContentSize().height));
}

void ZelkPanel::goLeft() {
    if (ItemContainer == nullptr) return;
    ItemContainer->stopAllActions();
    ItemContainer->setPositionX(0.f);
}

void ZelkPanel::goRight() {
    if (ItemContainer == nullptr) return;
    ItemContainer->stopAllActions();
    // Content 900 wide in a panel of 400 moves to -500; narrower content stays at 0.
    ItemContainer->setPositionX(std::min(getContentSize().width - ItemContainer->getWidth(), 0.f));
}

std::shared_ptr<std::vector<ZelkItemDataPtr>> ZelkPanel::getAllDeleteCheckedItemDatas() const {
    auto out = std::make_shared<std::vector<ZelkItemDataPtr>>();
    if (ItemContainer == nullptr) return out;
    for (const ZelkItemDataPtr& row : ItemContainer->getItemDatas())
        if (row->getIsDeleteChecked() && row->getState() != ITEM_STATE_DELETED) out->push_back(row);
    return out;
}

}  // namespace QuorvelLib
