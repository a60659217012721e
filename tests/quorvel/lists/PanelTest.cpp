/*
 * Tests a bare panel and its container: jumps to the ends, lookup of rows and cells by id, delete
 * ticks, the navigator thumb, the touch gate for controls in cells, and clipping. Rows are added
 * to the container by hand, and a cell is taken from it with useOne and bound to the row, so no
 * list logic is involved. Touch points are in view coordinates with y running down, while nodes
 * are placed with y running up; on the 320-high design area one is 320 minus the other.
 */
#include <gtest/gtest.h>

#include "ListsTestSupport.h"
#include "engine/Director.h"
#include "engine/Recorder.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "quorvel/controls/PressRules.h"
#include "quorvel/controls/ZelkButton.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkPanel.h"
#include "support/ImageFixtures.h"

using namespace QuorvelLib;

namespace {

// Holds a 200 x 100 panel in a running scene. Its world rectangle is x 100..300 and y 100..200,
// and the container's origin lies on the panel's upper edge, so rows have negative y values.
class PanelTest : public listtests::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        // The height of 320 fixes the conversion between world and view y that the touch points
        // below rely on.
        engine::Director::getInstance()->setDesignResolutionSize(480, 320);
        scene = runScene();
        panel = ZelkPanel::create();
        panel->setContentSize(engine::Size(200, 100));
        panel->setPosition(
            engine::Vec2(100, 100));  // a layer ignores its anchor: lower left at (100, 100)
        scene->addChild(panel);
        // Called by hand because no layout is loaded here; the container exists from this call on
        // and can be fetched afterwards.
        panel->initAfterLoadingCCB();
        container = panel->getItemContainer();
    }

    engine::Scene* scene = nullptr;
    ZelkPanel* panel = nullptr;
    ZelkItemContainer* container = nullptr;
};

// The container stands at the panel's height, and its initial height is 4 * 100 = 400.
// Initialising again must keep the same container and not add a second child.
TEST_F(PanelTest, TheContainerStartsAtTheTopWithFourPanelsOfContent) {
    ASSERT_NE(nullptr, container);
    EXPECT_EQ(panel, container->getParent());
    EXPECT_EQ(engine::Vec2(0, 100), container->getPosition());
    EXPECT_EQ(400.f, container->getHeight());
    panel->initAfterLoadingCCB();
    EXPECT_EQ(container, panel->getItemContainer());
    EXPECT_EQ(1u, panel->getChildrenCount());
}

// Content shorter or narrower than the panel has no far end, so bottom equals top (100) and right
// equals left (0). Larger content ends at y = 700, its own height, and at x = 200 - 500 = -300.
TEST_F(PanelTest, JumpsToEitherEnd) {
    struct Case {
        const char* label;
        float contentHeight;
        float contentWidth;
        float bottomY;
        float rightX;
    } cases[] = {
        {"short and narrow content", 60.f, 150.f, 100.f, 0.f},
        {"tall and wide content", 700.f, 500.f, 700.f, -300.f},
    };
    for (const Case& c : cases) {
        container->setHeight(c.contentHeight);
        container->setWidth(c.contentWidth);
        panel->goBottom();
        EXPECT_EQ(c.bottomY, container->getPositionY()) << c.label;
        panel->goTop();
        EXPECT_EQ(100.f, container->getPositionY()) << c.label;
        panel->goRight();
        EXPECT_EQ(c.rightX, container->getPositionX()) << c.label;
        panel->goLeft();
        EXPECT_EQ(0.f, container->getPositionX()) << c.label;
    }
}

TEST_F(PanelTest, RowsAndCellsByIdAndEditMode) {
    auto row = makeRow(4);
    container->addItem(row);
    EXPECT_EQ(row.get(), panel->getItemDataByGuid(4));
    // A row is known by its id as soon as it is added, but there is no cell to return until one
    // has been bound.
    EXPECT_EQ(nullptr, panel->getItemByGuid(4));
    EXPECT_EQ(nullptr, panel->getItemDataByGuid(5));
    ZelkItem* cell = container->useOne(kRow, container);
    row->bindItem(cell, false);
    EXPECT_EQ(cell, panel->getItemByGuid(4));
    EXPECT_EQ(panel, cell->getPanel());
    panel->setIsEditMode(true);
    EXPECT_TRUE(panel->getIsEditMode());
}

// Row 2 is not ticked and row 3 is already deleted. Row 4 is still being deleted and counts, so
// the result is 1 and 4, in the order they were added.
TEST_F(PanelTest, DeleteCheckedRowsLeaveOutDeletedOnes) {
    struct Case {
        int id;
        bool ticked;
        ItemStates state;
    } rows[] = {{1, true, ITEM_STATE_NORMAL},
                {2, false, ITEM_STATE_NORMAL},
                {3, true, ITEM_STATE_DELETED},
                {4, true, ITEM_STATE_DELETING}};
    for (const Case& c : rows) {
        auto row = makeRow(c.id);
        row->setIsDeleteChecked(c.ticked);
        row->setState(c.state);
        container->addItem(row);
    }
    auto checked = panel->getAllDeleteCheckedItemDatas();
    ASSERT_EQ(2u, checked->size());
    EXPECT_EQ(1, (*checked)[0]->getGUID());
    EXPECT_EQ(4, (*checked)[1]->getGUID());
}

TEST_F(PanelTest, NavigatorNeedsAnImageAndItsEdgeIsOutside) {
    EXPECT_FALSE(panel->checkNavigatorMode(engine::Vec2(150, 150)));
    panel->showNavigator();  // no image named: nothing
    EXPECT_EQ(nullptr, panel->getNavigatorSprite());

    resources.write(
        "res/img/thumb.png",
        testsupport::encodePng(10, 20, 4, testsupport::solidPixels(10, 20, 4, 1, 1, 1)));
    panel->setNavigator("res/img/thumb.png");
    panel->showNavigator();
    engine::Sprite* thumb = panel->getNavigatorSprite();
    ASSERT_NE(nullptr, thumb);
    EXPECT_TRUE(panel->getInShowingNavigator());
    // Gives the thumb time to fade in fully.
    frames.advanceTime(0.6);
    EXPECT_EQ(255, thumb->getOpacity());

    // With the anchor at the lower left the thumb's rectangle starts exactly at its position,
    // which makes the edge easy to hit.
    thumb->setAnchorPoint(engine::Vec2(0, 0));
    thumb->setPosition(engine::Vec2(0, 0));  // panel space (0..10, 0..20)
    // View y runs down from the top: the panel's lower left (100, 100) is view (100, 220).
    EXPECT_TRUE(panel->checkNavigatorMode(engine::Vec2(105, 210)));
    EXPECT_TRUE(panel->getInNavigating());
    EXPECT_FALSE(panel->checkNavigatorMode(engine::Vec2(110, 210)));  // on the right edge
    EXPECT_FALSE(panel->getInNavigating());

    panel->hideNavigator();
    // The flag drops at once, while the image needs time to fade; 2.2 s later it is transparent
    // and no longer takes a touch at the same point.
    EXPECT_FALSE(panel->getInShowingNavigator());
    frames.advanceTime(2.2);
    EXPECT_EQ(0, thumb->getOpacity());
    EXPECT_FALSE(panel->checkNavigatorMode(engine::Vec2(105, 210)));
}

TEST_F(PanelTest, AControlInsideACellIgnoresTouchesOutsideThePanel) {
    auto row = makeRow(1, -40.f);
    container->addItem(row);
    ZelkItem* cell = container->useOne(kRow, container);
    row->bindItem(cell, false);
    engine::Node* label = cell->getControlByName("name");
    ASSERT_NE(nullptr, label);
    // Panel: view x 100..300, view y 120..220.
    EXPECT_TRUE(PressRules::passesListCellGate(label, engine::Vec2(150, 150)));
    // The gate looks at the panel's rectangle and not at the label's own: y 230 is below the
    // panel's 220, and a point exactly on the edge is refused as well.
    EXPECT_FALSE(PressRules::passesListCellGate(label, engine::Vec2(150, 230)));
    EXPECT_FALSE(PressRules::passesListCellGate(label, engine::Vec2(100, 150)));  // on the edge
    // Outside any cell, or in a cell without a panel, nothing is refused.
    EXPECT_TRUE(PressRules::passesListCellGate(panel, engine::Vec2(0, 0)));
    // This cell is loaded directly instead of being taken from a container, so it belongs to no
    // panel.
    ZelkItem* loose = ZelkItem::create();
    loose->loadCCB(kRow, nullptr);
    scene->addChild(loose);
    EXPECT_TRUE(
        PressRules::passesListCellGate(loose->getControlByName("name"), engine::Vec2(0, 0)));
}

TEST_F(PanelTest, AButtonInsideACellIgnoresTouchesOutsideThePanel) {
    // The cell hangs half below the panel: world y 80..120 against the
    // panel's 100..200, so view y 200..240 against 120..220.
    auto row = makeRow(1, -120.f);
    container->addItem(row);
    ZelkItem* cell = container->useOne(kRow, container);
    row->bindItem(cell, false);
    ZelkButton* button = ZelkButton::create();
    button->setContentSize(engine::Size(100, 40));
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The position must mean the button's centre: (50, 20) then makes the 100 x 40 button cover
    // the cell exactly.
    button->ignoreAnchorPointForPosition(false);
    button->setPosition(engine::Vec2(50, 20));
    cell->addChild(button);
    int presses = 0;
    button->addListener([&](engine::Ref*, unsigned) { ++presses; },
                        engine::Control::TOUCH_UP_INSIDE);
    // Runs one frame with the button in the scene before it is tapped.
    frames.step();

    // View y 230 is world y 90, on the lower half of the button; 210 is world y 110, on the upper
    // half and above the panel's lower edge at 100.
    touches.tapAt(engine::Vec2(150, 230));  // on the button, below the panel
    EXPECT_EQ(0, presses);
    touches.tapAt(engine::Vec2(150, 210));  // on the button, inside the panel
    EXPECT_EQ(1, presses);
}

TEST_F(PanelTest, AClippingPanelSkipsCellsWhollyOutsideIt) {
    panel->setWithClip(true);
    auto inside = makeRow(1, -40.f);
    // The first row covers world y 160..200, inside the panel; the second is at 200 - 400 = -200
    // and ends at -160, far below it.
    auto outside = makeRow(2, -400.f);
    for (auto& row : {inside, outside}) {
        container->addItem(row);
        row->bindItem(container->useOne(kRow, container), false);
        row->append("name.String", row->getGUID() == 1 ? "in" : "out");
        // The text was added to the row after its cell had been bound, so the cell has to take
        // over the contents again.
        row->getLinkItem()->bindItemContents(false);
    }
    frames.step();
    const auto& recorder = *engine::Director::getInstance()->getRecorder();
    bool sawIn = false, sawOut = false;
    // What was drawn in the frame is read back by node, so the test sees whether a label was
    // visited and not merely hidden by the clip area.
    for (const auto& entry : recorder.entries()) {
        if (entry.node == inside->getLinkItem()->getControlByName("name")) sawIn = true;
        if (entry.node == outside->getLinkItem()->getControlByName("name")) sawOut = true;
    }
    EXPECT_TRUE(sawIn);
    EXPECT_FALSE(sawOut);
}

}  // namespace
