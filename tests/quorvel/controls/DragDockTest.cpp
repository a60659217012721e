/*
 * Exercises cards that can be dragged and docks that hold one card each. The docking tests call
 * dockIn and undock directly and check that both sides agree: the card's parent and current dock,
 * and the dock's child. The touch tests put a card in the drag layer, send touches through the
 * dispatcher and count the events fired. Animated docking needs time to pass before the final
 * position can be checked, while instant docking is checked at once.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/controls/ZelkDockable.h"
#include "quorvel/controls/ZelkDraggable.h"
#include "support/EngineFixture.h"

using QuorvelLib::ZelkDockable;
using QuorvelLib::ZelkDraggable;

namespace {

// Records the drag events a card fires, in order.
class EventLog : public engine::Ref {
public:
    void began(engine::Ref*) { events.push_back(1024); }
    void moved(engine::Ref*) { events.push_back(1025); }
    void ended(engine::Ref*) { events.push_back(1026); }
    void listenTo(ZelkDraggable* card) {
        card->registerEvent(1024, this, &EventLog::began);
        card->registerEvent(1025, this, &EventLog::moved);
        card->registerEvent(1026, this, &EventLog::ended);
    }
    // Each comparison adds 1 when it holds, so n counts the matches.
    int count(int event) const {
        int n = 0;
        for (int e : events) n += e == event;
        return n;
    }
    std::vector<int> events;
};

class DragDockTest : public testsupport::EngineFixture {
protected:
    // The base class must be set up before a scene can run. The docks span (50, 50) to (150, 130)
    // and (300, 150) to (400, 230), so they do not overlap, and the drag layer is added after
    // them.
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene();
        dockA = makeDock(engine::Vec2(50, 50));
        dockB = makeDock(engine::Vec2(300, 150));
        dragLayer = engine::Node::create();
        scene->addChild(dragLayer);
    }

    ZelkDockable* makeDock(const engine::Vec2& at) {
        ZelkDockable* dock = ZelkDockable::create();
        dock->setContentSize(engine::Size(100, 80));
        // With the anchor at the lower left corner, the given position is that corner.
        dock->setAnchorPoint(engine::Vec2(0, 0));
        dock->setPosition(at);
        scene->addChild(dock);
        return dock;
    }

    // The card has no parent yet. A test that uses a card after it has left its parent retains it
    // first.
    ZelkDraggable* makeCard() {
        ZelkDraggable* card = ZelkDraggable::create();
        card->setContentSize(engine::Size(40, 40));
        return card;
    }

    // In the dock's own coordinates, (50, 40) for these docks, which is what a docked card's
    // position is compared with.
    static engine::Vec2 centreOf(ZelkDockable* dock) {
        return engine::Vec2(dock->getContentSize().width / 2, dock->getContentSize().height / 2);
    }

    // The node must have a parent, since its position is given in the parent's space.
    static engine::Vec2 world(engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    engine::Scene* scene = nullptr;
    ZelkDockable* dockA = nullptr;
    ZelkDockable* dockB = nullptr;
    engine::Node* dragLayer = nullptr;
};

TEST_F(DragDockTest, DockingIntoTheCurrentDockOnlyRecentres) {
    ZelkDraggable* card = makeCard();
    card->dockIn(dockA, true);
    ASSERT_EQ(dockA, card->getParent());
    EXPECT_EQ(centreOf(dockA), card->getPosition());

    // Moved off centre first, otherwise the recentring could not be seen.
    card->setPosition(engine::Vec2(5, 5));
    card->dockIn(dockA, true);
    EXPECT_EQ(centreOf(dockA), card->getPosition());
    EXPECT_EQ(dockA, card->getParent());
    EXPECT_EQ(card, dockA->getDockChild());

    card->setPosition(engine::Vec2(5, 5));
    // Without instant the card travels by a tagged action, even within the same dock; 0.4 seconds
    // is enough for it to finish.
    card->dockIn(dockA, false);
    EXPECT_NE(nullptr, card->getActionByTag(ZelkDraggable::kDockActionTag));
    frames.advanceTime(0.4);
    EXPECT_TRUE(card->getPosition().fuzzyEquals(centreOf(dockA), 0.01f));
    EXPECT_EQ(dockA, card->getCurrentDock());
}

TEST_F(DragDockTest, DockingIntoAnOccupiedDockSwapsTheCards) {
    // Both modes must end in the same state. The second round reuses the docks, so the first has
    // to leave them empty.
    for (bool instant : {true, false}) {
        ZelkDraggable* first = makeCard();
        ZelkDraggable* second = makeCard();
        first->dockIn(dockA, true);
        second->dockIn(dockB, true);
        // Taken before the swap, because docking changes the parent and with it what a local
        // position means.
        engine::Vec2 firstWorld = world(first);
        engine::Vec2 secondWorld = world(second);

        first->dockIn(dockB, instant);
        EXPECT_EQ(dockB, first->getParent()) << instant;
        EXPECT_EQ(dockA, second->getParent()) << instant;
        EXPECT_EQ(first, dockB->getDockChild());
        EXPECT_EQ(second, dockA->getDockChild());
        EXPECT_EQ(dockB, first->getCurrentDock());
        EXPECT_EQ(dockA, second->getCurrentDock());
        // The new local position has to make up for the change of parent. The first card stood at
        // (100, 90) in the world, so under the dock at (300, 150) it starts at (-200, -60) and
        // slides to (50, 40). Without that it would jump on screen.
        if (!instant) {
            // Each slides from where it was on screen.
            EXPECT_TRUE(world(first).fuzzyEquals(firstWorld, 0.01f));
            EXPECT_TRUE(world(second).fuzzyEquals(secondWorld, 0.01f));
            frames.advanceTime(0.4);
        }
        EXPECT_TRUE(first->getPosition().fuzzyEquals(centreOf(dockB), 0.01f)) << instant;
        EXPECT_TRUE(second->getPosition().fuzzyEquals(centreOf(dockA), 0.01f)) << instant;

        first->undock();
        second->undock();
        EXPECT_EQ(nullptr, dockA->getDockChild());
        EXPECT_EQ(nullptr, dockB->getDockChild());
    }
}

TEST_F(DragDockTest, DockingAFreeCardPushesTheOccupantOutOfTheScene) {
    ZelkDraggable* occupant = makeCard();
    // Being pushed out takes the card from its parent, and the parent's reference goes with it.
    // The extra reference keeps the card alive for the checks and the second docking.
    occupant->retain();
    occupant->dockIn(dockB, true);
    ZelkDraggable* free = makeCard();
    dragLayer->addChild(free);
    free->setPosition(engine::Vec2(200, 200));

    // A free card has no slot to offer in exchange, so the occupant is removed instead of swapped.
    free->dockIn(dockB, true);
    EXPECT_EQ(nullptr, occupant->getParent());
    EXPECT_EQ(free, dockB->getDockChild());
    EXPECT_EQ(dockB, free->getCurrentDock());
    // Docking also takes the card out of the layer it came from.
    EXPECT_EQ(0u, dragLayer->getChildrenCount());

    // Out of the scene it sits in no slot, so it can be docked again.
    EXPECT_EQ(nullptr, occupant->getCurrentDock());
    occupant->dockIn(dockA, true);
    EXPECT_EQ(dockA, occupant->getParent());
    occupant->release();
}

TEST_F(DragDockTest, UndockLeavesTheSlotEmpty) {
    ZelkDraggable* card = makeCard();
    card->retain();
    card->dockIn(dockA, true);
    card->undock();
    EXPECT_EQ(nullptr, card->getParent());
    EXPECT_EQ(nullptr, card->getCurrentDock());
    EXPECT_EQ(nullptr, dockA->getDockChild());
    // Undocking twice, or docking into null while in no dock, changes nothing.
    card->undock();
    card->dockIn(nullptr, true);
    EXPECT_EQ(nullptr, card->getParent());
    card->release();
}

TEST_F(DragDockTest, TapAndDragAreToldApartByIsDraged) {
    // The expected value is moves || !tappable: a move always counts as a drag, and a touch
    // without a move counts as one only when the card is not tappable.
    struct Case {
        bool tappable;
        bool moves;
        bool draged;
    } cases[] = {
        {true, false, false}, {false, false, true}, {true, true, true}, {false, true, true}};
    for (const auto& c : cases) {
        ZelkDraggable* card = makeCard();
        card->setIsTappable(c.tappable);
        card->setPosition(engine::Vec2(240, 160));
        dragLayer->addChild(card);
        EventLog log;
        log.listenTo(card);
        frames.step();
        engine::Vec2 centre = testsupport::TouchDriver::viewPointOf(card);
        touches.down(centre);
        if (c.moves) touches.move(centre + engine::Vec2(10, 20));
        // Lifts at the last point touched, so the release adds no further movement.
        touches.up(c.moves ? centre + engine::Vec2(10, 20) : centre);
        EXPECT_EQ(c.draged, card->getIsDraged()) << c.tappable << c.moves;
        EXPECT_EQ(1, log.count(1024));
        EXPECT_EQ(c.moves ? 1 : 0, log.count(1025));
        // The end event comes last whether or not the card moved.
        EXPECT_EQ(1026, log.events.back());
        // A view step of (10, 20) takes the card from (240, 160) to (240 + 10, 160 - 20) = (250,
        // 140). The two stored points stay in view coordinates, and the release leaves the
        // previous one at the start of the move.
        if (c.moves) {
            // View y grows downwards, node y upwards.
            EXPECT_TRUE(card->getPosition().fuzzyEquals(engine::Vec2(250, 140), 0.01f));
            EXPECT_EQ(centre + engine::Vec2(10, 20), card->getCrtPoint());
            EXPECT_EQ(centre, card->getPrevPoint());
        }
        // The next card is placed on the same spot, so this one has to go first.
        card->removeFromParent();
    }
}

TEST_F(DragDockTest, NotDraggableFiresNoStepAndStaysPut) {
    ZelkDraggable* card = makeCard();
    card->setIsDraggable(false);
    card->setPosition(engine::Vec2(240, 160));
    dragLayer->addChild(card);
    EventLog log;
    log.listenTo(card);
    frames.step();
    engine::Vec2 centre = testsupport::TouchDriver::viewPointOf(card);
    // The card still accepts the touch, so the begin and end events fire; only the steps between
    // are held back.
    touches.drag(centre, centre + engine::Vec2(30, 30));
    EXPECT_EQ(0, log.count(1025));
    EXPECT_EQ(1, log.count(1024));
    EXPECT_EQ(1, log.count(1026));
    EXPECT_EQ(engine::Vec2(240, 160), card->getPosition());
}

TEST_F(DragDockTest, HiddenOrMissedCardsRefuseTheTouch) {
    ZelkDraggable* card = makeCard();
    card->setPosition(engine::Vec2(240, 160));
    dragLayer->addChild(card);
    EventLog log;
    log.listenTo(card);
    frames.step();
    engine::Vec2 centre = testsupport::TouchDriver::viewPointOf(card);
    // The card reaches 20 to each side of its centre, so 100 to the right is a clear miss. The
    // second tap is on target but the card is hidden.
    touches.tapAt(centre + engine::Vec2(100, 0));
    card->setVisible(false);
    touches.tapAt(centre);
    EXPECT_TRUE(log.events.empty());
    // Leaving the scene takes the handler away.
    card->setVisible(true);
    // The card is visible again by now, so the missing handler can only come from leaving the
    // scene and not from being hidden.
    card->removeFromParent();
    EXPECT_FALSE(engine::Director::getInstance()->getTouchDispatcher()->isDelegateRegistered(card));
}

}  // namespace
