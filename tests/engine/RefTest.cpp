/*
 * Checks how references are counted and when the autorelease pools give them up. Objects add
 * themselves to g_alive when constructed and leave it when destroyed, so a test can see a deletion
 * without touching freed memory. A new object starts with one reference; autorelease leaves that
 * reference to the current pool, and a drain releases it. The director's frame drains the default
 * pool, while a pool on the stack drains when cleared or destroyed.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

int g_alive = 0;

class Counted : public Ref {
public:
    static Counted* create() {
        auto* c = new Counted();
        c->autorelease();
        return c;
    }
    Counted() { ++g_alive; }
    ~Counted() override { --g_alive; }
};

class RefTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        g_alive = 0;
    }
};

TEST_F(RefTest, RetainAndReleaseCountAndDeleteAtZero) {
    auto* c = new Counted();
    EXPECT_EQ(c->getReferenceCount(), 1u);
    c->retain();
    EXPECT_EQ(c->getReferenceCount(), 2u);
    c->release();
    EXPECT_EQ(g_alive, 1);
    c->release();
    EXPECT_EQ(g_alive, 0);
}

TEST_F(RefTest, AutoreleaseDrainsOncePerFrame) {
    auto* kept = Counted::create();
    // The count is now 2, one for the pool and one for the test, so the drain leaves 1.
    kept->retain();
    Counted::create();  // nobody keeps this one
    EXPECT_EQ(g_alive, 2);

    frame();
    EXPECT_EQ(g_alive, 1) << "the frame's drain frees what nobody retained";
    EXPECT_EQ(kept->getReferenceCount(), 1u) << "and gives up exactly one reference of the rest";

    frame();
    EXPECT_EQ(kept->getReferenceCount(), 1u) << "a second frame does not release again";
    kept->release();
    EXPECT_EQ(g_alive, 0);
}

TEST_F(RefTest, ObjectAutoreleasedTwiceLosesTwoReferences) {
    auto* c = Counted::create();
    c->retain();
    c->retain();
    // The pool now holds the object twice. The count is 1 + 2 retains = 3, and the drain takes one
    // for each entry, leaving 1.
    c->autorelease();
    frame();
    EXPECT_EQ(c->getReferenceCount(), 1u);
    c->release();
}

TEST_F(RefTest, ObjectsAutoreleasedDuringAFrameStayAliveUntilItsEnd) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    Counted* made = nullptr;
    scene->scheduleOnce([&](float) { made = Counted::create(); }, 0.f, "make");
    frame();  // enters the scene; the timer is due in the same step
    // The object is already gone here, so the pointer is compared with null and never followed.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(g_alive, 0) << "freed by the drain at the end of the frame it was made in";
}

TEST_F(RefTest, StackPoolBecomesCurrentAndDrainsOnDestruction) {
    {
        AutoreleasePool pool;
        EXPECT_EQ(PoolManager::getInstance()->getCurrentPool(), &pool);
        Counted::create();
        EXPECT_TRUE(pool.size() == 1u);
        EXPECT_EQ(g_alive, 1);
    }
    EXPECT_EQ(g_alive, 0);
    EXPECT_EQ(PoolManager::getInstance()->getCurrentPool(),
              PoolManager::getInstance()->getDefaultPool());
}

// Its destructor autoreleases a new object, and may drain the pool again.
class Chained : public Ref {
public:
    Chained(AutoreleasePool& pool, bool drainAgain) : pool_(pool), drainAgain_(drainAgain) {
        ++g_alive;
    }
    ~Chained() override {
        --g_alive;
        // Goes to the current pool, which in the test below is the very pool being drained.
        Counted::create();
        if (drainAgain_) pool_.clear();
    }

private:
    AutoreleasePool& pool_;
    bool drainAgain_;
};

TEST_F(RefTest, WhatADrainAutoreleasesWaitsForTheNextDrain) {
    for (const bool drainAgain : {false, true}) {
        AutoreleasePool pool;
        // Repeated rounds show that a pool drained from within itself can be filled and drained
        // again.
        for (int round = 0; round < 3; ++round) {
            (new Chained(pool, drainAgain))->autorelease();
            Counted::create();
            EXPECT_EQ(pool.size(), 2u);
            // Frees the two objects, and the destructor of Chained creates a third. Without the
            // inner drain that one is left over, so size and live count are both 1; with it both
            // are 0.
            pool.clear();
            // A drain from inside the drain frees what came in meanwhile; an
            // object made during the drain stays in the pool for the next one.
            EXPECT_EQ(pool.size(), drainAgain ? 0u : 1u) << drainAgain << round;
            EXPECT_EQ(g_alive, drainAgain ? 0 : 1) << drainAgain << round;
            pool.clear();
            EXPECT_EQ(g_alive, 0);
        }
    }
}

TEST_F(RefTest, DownCastByTypeAnswersNullForOtherTypes) {
    // Held as Ref pointers, so the cast has to go by the object's real type. A Scene is also a
    // Node, but a plain Node is no Scene.
    Ref* scene = Scene::create();
    Ref* node = Node::create();
    EXPECT_NE(as<Scene>(scene), nullptr);
    EXPECT_NE(as<Node>(scene), nullptr);
    EXPECT_EQ(as<Scene>(node), nullptr);
    EXPECT_EQ(as<Scene>(static_cast<Ref*>(nullptr)), nullptr);
}

}  // namespace
