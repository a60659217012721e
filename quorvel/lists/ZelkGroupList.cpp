/*
 * Stacks groups of rows, each under an optional header, and scrolls to a group by name. addItems
 * stores the groups and feeds their rows to ItemContainer; computePositions then walks the stored
 * groups, not the container's rows, and notes each header's top in groupTops. The scroll methods
 * read those tops, so a name works only after a layout has placed its header.
 */
#include "quorvel/lists/ZelkGroupList.h"

#include <algorithm>
#include <unordered_set>

#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "quorvel/base/Create.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"

namespace QuorvelLib {

ZelkGroupList* ZelkGroupList::create() {
    auto* list = new ZelkGroupList();
    return finishCreate(list, list->init());
}

// Empties the stored vector in place. addItems keeps the caller's own pointer, so everyone who
// shares that vector sees it emptied.
void ZelkGroupList::clear() {
    if (groups) groups->clear();
    if (ItemContainer != nullptr) ItemContainer->clear();
}

void ZelkGroupList::computePositions() {
    if (ItemContainer == nullptr) return;
    const float W = getContentSize().width;
    float y = -ReverseSpaceSize;
    float sum = 0.f;
    auto place = [&](ZelkItemData* row) {
        ZelkItem* cell = ItemContainer->findOne(row->getCCBFile().c_str(), ItemContainer);
        const engine::Size size = cell != nullptr ? cell->getContentSize() : engine::Size(0.f, 0.f);
        // The old position is stored before setLBPos sets the new one. With W 300, y -10 and a
        // cell of 200 by 50, the row goes to (50, -60) and y becomes -60.
        row->storeLastPos();
        row->setLBPos(engine::Point(W / 2.f - size.width / 2.f, y - size.height));
        row->setSize(size);
        y -= size.height;
        sum += size.height;
    };
    if (groups) {
        for (std::size_t g = 0; g < groups->size(); ++g) {
            const ItemGroupPtr& group = (*groups)[g];
            if (!group) continue;
            if (g != 0) {
                y -= GroupInterval;
                sum += GroupInterval;
            }
            if (ZelkItemDataPtr header = group->getGroupHeaderData()) {
                // Taken before place lowers y, so this is the header's upper edge. A group without
                // a header gets no entry, and of two groups with the same name the later one
                // counts.
                groupTops[group->getName()] = y;
                place(header.get());
            }
            for (std::size_t j = 0; j < group->size(); ++j) {
                ZelkItemData* row = (*group)[j].get();
                if (row == nullptr) continue;
                if (j != 0) {
                    y -= ItemInterval;
                    sum += ItemInterval;
                }
                const ItemStates s = row->getState();
                if (s == ITEM_STATE_DELETING || s == ITEM_STATE_DELETED) {
                    row->storeLastPos();
                    continue;
                }
                place(row);
            }
        }
    }
    ItemContainer->setHeight(sum + ReverseSpaceSize + ExtraHeight);
}

void ZelkGroupList::refreshItems(std::vector<ZelkItemDataPtr>&, bool) {}

void ZelkGroupList::addItems(const ItemGroupsPtr& newGroups) {
    if (ItemContainer == nullptr) return;
    // A null argument becomes an empty vector, so the loop below can read groups without a test.
    groups = newGroups ? newGroups : std::make_shared<std::vector<ItemGroupPtr>>();
    for (const ItemGroupPtr& group : *groups) {
        if (!group) continue;
        if (ZelkItemDataPtr header = group->getGroupHeaderData()) {
            ItemContainer->addItem(header);
            header->setState(ITEM_STATE_ADDING);
        }
        for (const ZelkItemDataPtr& row : *group) {
            if (!row) continue;
            ItemContainer->addItem(row);
            row->setState(ITEM_STATE_ADDING);
        }
    }
    flushItemsState();
}

// Joins the rows of all groups in order into one list for mergeItems. A null newGroups still
// merges, with no rows at all. Since the stored groups are not replaced, a row that is in none of
// them gets no position from computePositions.
void ZelkGroupList::refreshItems(const ItemGroupsPtr& newGroups, bool front) {
    std::vector<ZelkItemDataPtr> rows;
    if (newGroups) {
        for (const ItemGroupPtr& group : *newGroups)
            if (group) rows.insert(rows.end(), group->begin(), group->end());
    }
    // The headers of the stored groups are never among the new rows; merged
    // as they stand they would all be deleted and the groups would lose their
    // titles at the first refresh.
    std::unordered_set<const ZelkItemData*> headers;
    if (groups) {
        for (const ItemGroupPtr& group : *groups)
            if (group && group->getGroupHeaderData())
                headers.insert(group->getGroupHeaderData().get());
    }
    mergeItems(rows, front, &headers);
}

bool ZelkGroupList::groupTarget(const char* groupName, float& target) const {
    if (groupName == nullptr || ItemContainer == nullptr) return false;
    auto it = groupTops.find(groupName);
    if (it == groupTops.end()) return false;
    // Tops lie below zero, so subtracting one moves the container up until the header meets the
    // upper edge. With a view height of 400 and a top of -900 the target is 1300; a container only
    // 1200 high limits it to 1200.
    target = getContentSize().height - it->second;
    const float CH = ItemContainer->getHeight();
    if (target > CH) target = CH;
    return true;
}

void ZelkGroupList::scroll2Group(const char* groupName) {
    float target = 0.f;
    if (!groupTarget(groupName, target)) return;
    // A scroll still running would go on moving the container against the new one.
    ItemContainer->stopAllActions();
    ItemContainer->runAction(
        engine::EaseSineOut::create(engine::MoveTo::create(0.3f, engine::Point(0.f, target))));
}

void ZelkGroupList::scroll2GroupNoAnim(const char* groupName) {
    float target = 0.f;
    if (!groupTarget(groupName, target)) return;
    // Without this, a running scroll would move the container away from the position set next.
    ItemContainer->stopAllActions();
    ItemContainer->setPositionY(target);
}

ZelkGroupListLoader* ZelkGroupListLoader::loader() { return makeLoader<ZelkGroupListLoader>(); }
engine::Node* ZelkGroupListLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkGroupList::create();
}

}  // namespace QuorvelLib
