// Row keys that fill lists and memos: "Items" on a nested horizontal list
// and "String" on a memo.
#include <gtest/gtest.h>

#include "ScrollTestSupport.h"
#include "quorvel/controls/ZelkMemo.h"
#include "quorvel/lists/NodeContentBinder.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkList.h"

using namespace QuorvelLib;

namespace {

// Binds data to cells through the shared binder, once by way of an outer list and once directly. A
// key is made of the control's registered name, a dot and the property to fill.
class ListBinderTest : public listtests::ScrollFixture {};

TEST_F(ListBinderTest, ItemsFillANestedHorizontalListWhoseRowCallbacksGoWhereTheOuterListsGo) {
    resources.write("res/uis/ctrls/strip.ccbi", R"({"root": {"class": "Node",
      "properties": [{"name": "contentSize", "type": "size", "value": [200, 60]}],
      "children": [{"class": "ZelkHList", "member": "strip", "properties": [
        {"name": "contentSize", "type": "size", "value": [200, 50]}]}]}})");
    ZelkControl* handlers = ZelkControl::create();
    scene->addChild(handlers);
    auto* outer = place(ZelkList::create(), 0.f, 0.f, 200.f, 200.f);
    // The holder is set before the rows are added, because the nested list receives it while the
    // outer row is being bound.
    outer->getItemContainer()->setEventHolder(handlers);

    auto nested = rows(3);
    auto row = rows(1, "res/uis/ctrls/strip.ccbi", 50)[0];
    // The value is a whole vector of rows. The part before the dot matches the member name in the
    // layout written above.
    row->append("strip.Items", nested);
    std::vector<ZelkItemDataPtr> r = {row};
    outer->addItems(r, false, true);

    ASSERT_NE(nullptr, row->getLinkItem());
    auto* strip = row->getLinkItem()->getControlByName<ZelkHList>("strip");
    ASSERT_NE(nullptr, strip);
    EXPECT_EQ(3, strip->getItemContainer()->getItemsCount());
    // The layout sets neither clipping nor an animation type, so both values come from the
    // binding.
    EXPECT_TRUE(strip->getWithClip());
    EXPECT_EQ(-1, strip->getAnimationAddType());
    EXPECT_EQ(handlers, strip->getItemContainer()->getEventHolder());
    // The nested list holds the screen's rows themselves (the vector is copied).
    EXPECT_EQ(nested[1].get(), strip->getItemContainer()->getItemData(1).get());
    // Three rows of 100 without gaps.
    EXPECT_FLOAT_EQ(300.f, strip->getItemContainer()->getWidth());

    // Binding again refills, reusing the parked cells.
    const std::size_t cells = strip->getItemContainer()->getChildrenCount();
    // A second bind must replace the rows: appending would give 6 instead of 3, and making new
    // cells would raise the child count.
    NodeContentBinder::sharedNodeContentBinder()->doBind(row->getLinkItem(), row.get());
    EXPECT_EQ(3, strip->getItemContainer()->getItemsCount());
    EXPECT_EQ(cells, strip->getItemContainer()->getChildrenCount());
}

TEST_F(ListBinderTest, AMemoTakesOnlyItsText) {
    ZelkMemo* memo = ZelkMemo::create();
    memo->setContentSize(engine::Size(200.f, 100.f));
    scene->addChild(memo);
    memo->initAfterLoadingCCB();
    ZelkItem* cell = ZelkItem::create();
    // The memo is a child of the scene and not of the cell; registering it under a name is what
    // lets the binder find it.
    cell->regeisterControl("memo", memo);
    NodeContentData data;
    data.append("memo.String", "rules");
    // This key has to be without effect on a memo, so the control is still visible after the bind.
    data.append("memo.Visible", false);
    NodeContentBinder::sharedNodeContentBinder()->doBind(cell, &data);
    EXPECT_EQ("rules", memo->getString());
    EXPECT_TRUE(memo->isVisible());
}

}  // namespace
