/*
 * Checks how the engine reuses the memory of its actions. An action that is created and not
 * retained dies when its autorelease pool closes; its block is then kept by size and serves a
 * later action of that size, while a retained action keeps its block. The tests open and close
 * pools by hand to decide when blocks come free, then compare addresses and the count of spare
 * blocks. They also require that a reused block carries nothing over, that the store has a limit,
 * and that it stays with its owner thread.
 */
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionMemory.h"

using namespace engine;

namespace {

// Gives each test a running scene and a node to run actions on. The scene holds the node, so the
// fixture keeps plain pointers.
class ActionMemoryTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene);
        frame();
        node = Node::create();
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

struct KindCase {
    const char* what;
    // The size of the action's own type, by which its spare blocks are looked up.
    std::size_t size;
    std::function<Action*()> make;
};

// The blocks an action stands in: an ease's inner action may share its size.
std::vector<const void*> blocksOf(Action* a) {
    std::vector<const void*> blocks{a};
    if (auto* ease = dynamic_cast<ActionEase*>(a)) blocks.push_back(ease->getInnerAction());
    return blocks;
}

// The kinds a replay makes at every event: each one's freed block serves the
// next of its size, and a block still held is never handed out.
TEST_F(ActionMemoryTest, AFreedActionsBlockIsReusedAndAHeldOneNeverIs) {
    const std::vector<KindCase> kinds = {
        {"MoveTo", sizeof(MoveTo), [] { return MoveTo::create(1.f, Vec2(1, 2)); }},
        {"MoveBy", sizeof(MoveBy), [] { return MoveBy::create(1.f, Vec2(1, 2)); }},
        {"FadeIn", sizeof(FadeIn), [] { return FadeIn::create(1.f); }},
        {"FadeOut", sizeof(FadeOut), [] { return FadeOut::create(1.f); }},
        {"ScaleTo", sizeof(ScaleTo), [] { return ScaleTo::create(1.f, 2.f); }},
        {"DelayTime", sizeof(DelayTime), [] { return DelayTime::create(1.f); }},
        {"CallFunc", sizeof(CallFunc), [] { return CallFunc::create([] {}); }},
        {"EaseBackOut", sizeof(EaseBackOut),
         [] { return EaseBackOut::create(MoveTo::create(1.f, Vec2())); }},
        {"Sequence", sizeof(Sequence),
         [] {
             return Sequence::create({DelayTime::create(1.f), Show::create()});
         }},
        {"Spawn", sizeof(Spawn),
         [] {
             return Spawn::create({FadeIn::create(1.f), ScaleTo::create(1.f, 2.f)});
         }},
    };
    for (const KindCase& kind : kinds) {
        SCOPED_TRACE(kind.what);
        Action* held = nullptr;
        std::vector<const void*> freedBlocks;
        {
            // Two actions are made in this pool. Only the first is retained, so closing the pool
            // frees the second and leaves the first standing.
            AutoreleasePool pool;
            held = kind.make();
            held->retain();
            // Kept as plain addresses: after the pool closes they are compared, never read
            // through.
            freedBlocks = blocksOf(kind.make());
        }
        // The pool gave up the last reference of `freed`: its block is kept.
        const std::size_t kept = actionmemory::spareBlocks(kind.size);
        EXPECT_GE(kept, 1u);
        const std::vector<const void*> heldBlocks = blocksOf(held);
        std::vector<Action*> made;
        std::set<const void*> handedOut;
        {
            AutoreleasePool pool;
            for (int i = 0; i < 8; ++i) {
                Action* next = kind.make();
                // Retained so that no block goes back during the loop. All eight actions stand at
                // once, and the freed block may turn up with any one of them.
                next->retain();
                made.push_back(next);
                for (const void* b : blocksOf(next)) handedOut.insert(b);
            }
        }
        // The front entry is the action itself; an ease's inner action follows it in the list and
        // is not asked for here.
        EXPECT_EQ(handedOut.count(freedBlocks.front()), 1u);
        for (const void* b : heldBlocks) EXPECT_EQ(handedOut.count(b), 0u);
        // Only the retain above is left, as the pool has given up its own reference.
        EXPECT_EQ(held->getReferenceCount(), 1u);
        for (Action* a : made) a->release();
        held->release();
    }
}

// A reused block holds a whole new action: no target, tag or call of the one
// that lived there before, and it runs exactly as the first did.
TEST_F(ActionMemoryTest, AnActionInAReusedBlockKeepsNothingOfItsLastRun) {
    std::vector<std::string> calls;
    std::vector<float> firstRun;
    const void* firstBlock = nullptr;
    {
        AutoreleasePool pool;
        auto* call = CallFunc::create([&] { calls.push_back("first"); });
        call->setTag(7);
        node->runAction(call);
        firstBlock = call;
        auto* move = MoveTo::create(0.5f, Vec2(50, 0));
        move->setTag(8);
        node->runAction(move);
    }
    // Six frames are enough for the half-second move to end, which the check after the loop makes
    // sure of. Both actions must be over by then, or their blocks would not be free.
    for (int i = 0; i < 6; ++i) {
        frame();
        firstRun.push_back(node->getPositionX());
    }
    ASSERT_EQ(node->getNumberOfRunningActions(), 0u);
    ASSERT_EQ(calls, std::vector<std::string>{"first"});

    // A MoveTo starts from where the node is, so the second run needs the first one's starting
    // point to give the same positions.
    node->setPosition(Vec2());
    CallFunc* again = nullptr;
    MoveTo* move = nullptr;
    {
        AutoreleasePool pool;
        again = CallFunc::create([&] { calls.push_back("second"); });
        move = MoveTo::create(0.5f, Vec2(50, 0));
        // Retained because the pool closes before the actions are run.
        again->retain();
        move->retain();
    }
    // Shows that the block really was reused; without this the checks below would prove nothing
    // about leftovers.
    EXPECT_EQ(static_cast<const void*>(again), firstBlock);
    for (Action* a : {static_cast<Action*>(again), static_cast<Action*>(move)}) {
        EXPECT_EQ(a->getTag(), Action::kInvalidTag);
        EXPECT_EQ(a->getTarget(), nullptr);
        EXPECT_EQ(a->getOriginalTarget(), nullptr);
    }
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    node->runAction(again);
    node->runAction(move);
    std::vector<float> secondRun;
    for (int i = 0; i < 6; ++i) {
        frame();
        secondRun.push_back(node->getPositionX());
    }
    // Compared exactly: the same start, length and frames must give the same floats.
    EXPECT_EQ(secondRun, firstRun);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    again->release();
    move->release();
}

// All 2000 actions come free together when the pool closes, yet fewer blocks than that are kept. A
// second pool with twice as many must end at the same count, so the limit does not grow with the
// load.
TEST_F(ActionMemoryTest, TheKeptBlocksAndListsAreBounded) {
    const std::size_t size = sizeof(DelayTime);
    {
        AutoreleasePool pool;
        for (int i = 0; i < 2000; ++i) DelayTime::create(1.f);
    }
    const std::size_t kept = actionmemory::spareBlocks(size);
    EXPECT_GE(kept, 1u);
    EXPECT_LT(kept, 2000u);
    {
        AutoreleasePool pool;
        for (int i = 0; i < 4000; ++i) DelayTime::create(1.f);
    }
    EXPECT_EQ(actionmemory::spareBlocks(size), kept);

    using Lists = actionmemory::SpareLists<std::vector<FiniteTimeAction*>>;
    {
        AutoreleasePool pool;
        // A Sequence also has a list of its children. Those lists are kept for reuse with a limit
        // of their own, kKept.
        for (int i = 0; i < 2000; ++i) Sequence::create({DelayTime::create(1.f), Show::create()});
    }
    EXPECT_LE(Lists::kept(), Lists::kKept);
    EXPECT_GE(Lists::kept(), 1u);
}

// The kept memory serves the main thread only; an action made and freed on
// another thread takes and gives nothing of it.
TEST_F(ActionMemoryTest, AnotherThreadsActionsLeaveTheKeptBlocksAlone) {
    {
        // Leaves at least one spare MoveTo block, so that another thread would have something to
        // take.
        AutoreleasePool pool;
        MoveTo::create(1.f, Vec2());
    }
    const std::size_t before = actionmemory::spareBlocks(sizeof(MoveTo));
    ASSERT_GE(before, 1u);
    // Starts as true, so the false expected below can only come from the thread having run.
    bool ownerThere = true;
    std::thread other([&] {
        ownerThere = actionmemory::onOwnerThread();
        // Closes inside the thread, so the four actions are both made and freed there.
        AutoreleasePool pool;
        for (int i = 0; i < 4; ++i) MoveTo::create(1.f, Vec2());
    });
    // Joined before anything is read: ownerThere is written by the other thread, and the count
    // must be taken after its frees.
    other.join();
    EXPECT_FALSE(ownerThere);
    EXPECT_TRUE(actionmemory::onOwnerThread());
    EXPECT_EQ(actionmemory::spareBlocks(sizeof(MoveTo)), before);
}

}  // namespace
