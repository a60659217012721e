#include <functional>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/Layer.h"
#include "engine/TouchDispatcher.h"

using namespace engine;

namespace {

// Records every callback as "<name>.<phase>" and can claim or run a hook.
class Probe : public TouchDelegate {
public:
    // claims is the answer to a targeted began. The list callbacks return nothing, so it has no
    // effect on a probe registered as standard.
    Probe(std::string name, std::vector<std::string>* log, bool claims = true)
        : name_(std::move(name)), log_(log), claims_(claims) {}
    bool onTouchBegan(Touch* t) override {
        log_->push_back(name_ + ".began");
        last_ = t->getLocation();
        // Runs after the entry is logged and before the claim is returned, so a hook changes
        // registrations while the dispatcher is still inside this began.
        if (onBegan) onBegan();
        return claims_;
    }
    void onTouchMoved(Touch*) override { log_->push_back(name_ + ".moved"); }
    void onTouchEnded(Touch*) override { log_->push_back(name_ + ".ended"); }
    void onTouchCancelled(Touch*) override { log_->push_back(name_ + ".cancelled"); }
    void onTouchesBegan(const TouchList& l) override {
        // The list size is part of the entry: std.all-began1 means that one touch was delivered.
        log_->push_back(name_ + ".all-began" + std::to_string(l.size()));
        if (!l.empty()) last_ = l[0]->getLocation();
        if (onBegan) onBegan();
    }
    void onTouchesMoved(const TouchList&) override { log_->push_back(name_ + ".all-moved"); }
    void onTouchesEnded(const TouchList&) override { log_->push_back(name_ + ".all-ended"); }
    void onTouchesCancelled(const TouchList&) override {
        log_->push_back(name_ + ".all-cancelled");
    }

    std::function<void()> onBegan;
    Vec2 last_;

private:
    std::string name_;
    std::vector<std::string>* log_;
    bool claims_;
};

class TouchDispatcherTest : public coretest::CoreTest {
protected:
    TouchDispatcher* d() { return director()->getTouchDispatcher(); }
    void tap(int id = 1, Vec2 p = Vec2(10, 10)) {
        d()->injectTouchBegan(id, p);
        d()->injectTouchEnded(id, p);
    }
    std::vector<std::string> log;
};

TEST_F(TouchDispatcherTest, LowestPriorityIsAskedFirstAndASwallowStopsTheRest) {
    Probe high("p10", &log), low("p-5", &log), mid("p0", &log), all("std", &log);
    d()->addTargetedDelegate(&high, 10, true);
    d()->addTargetedDelegate(&low, -5, true);
    d()->addTargetedDelegate(&mid, 0, true);
    d()->addStandardDelegate(&all, 0);
    // The probe at -5 claims and swallows, so neither the later targeted probes nor the standard
    // one hear anything, although 10 was registered first.
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"p-5.began", "p-5.ended"}));
}

struct SwallowCase {
    const char* what;
    bool firstClaims, firstSwallows;
    std::vector<std::string> expected;
};

TEST_F(TouchDispatcherTest, ClaimAndSwallowTable) {
    // b has priority 1 and std has 0, yet b is logged first: targeted delegates are served before
    // standard ones whatever the numbers. The last case shows that the swallow flag has no effect
    // without a claim, and that a probe that declines gets no ended.
    const std::vector<SwallowCase> cases = {
        {"claimed and swallowed", true, true, {"a.began", "a.ended"}},
        {"claimed, not swallowed",
         true,
         false,
         {"a.began", "b.began", "std.all-began1", "a.ended", "b.ended", "std.all-ended"}},
        {"not claimed",
         false,
         true,
         {"a.began", "b.began", "std.all-began1", "b.ended", "std.all-ended"}},
    };
    for (const auto& c : cases) {
        log.clear();
        d()->removeAllDelegates();
        Probe a("a", &log, c.firstClaims), b("b", &log, true), all("std", &log);
        d()->addTargetedDelegate(&a, 0, c.firstSwallows);
        d()->addTargetedDelegate(&b, 1, false);
        d()->addStandardDelegate(&all, 0);
        tap();
        EXPECT_EQ(log, c.expected) << c.what;
        // The probes are locals of this loop body, so they have to be unregistered before they are
        // destroyed.
        d()->removeAllDelegates();
    }
}

TEST_F(TouchDispatcherTest, EqualPrioritiesGoInRegistrationOrder) {
    // None of them claims, so the touch goes on to all three and the log shows the full order.
    Probe a("a", &log, false), b("b", &log, false), c("c", &log, false);
    d()->addTargetedDelegate(&b, 3, false);
    d()->addTargetedDelegate(&a, 3, false);
    d()->addTargetedDelegate(&c, 3, false);
    d()->injectTouchBegan(1, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"b.began", "a.began", "c.began"}));
}

TEST_F(TouchDispatcherTest, DelegateRemovedDuringDispatchGetsNothingMore) {
    Probe first("first", &log, false), victim("victim", &log, true), all("std", &log);
    // Removes a targeted and a standard delegate that are both still waiting for this same touch.
    // The dispatcher has to notice this during its pass, or it would call delegates that have
    // already left.
    first.onBegan = [&] {
        d()->removeDelegate(&victim);
        d()->removeDelegate(&all);
    };
    d()->addTargetedDelegate(&first, 0, false);
    d()->addTargetedDelegate(&victim, 1, true);
    d()->addStandardDelegate(&all, 0);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"first.began"}));
    EXPECT_FALSE(d()->isDelegateRegistered(&victim));
}

TEST_F(TouchDispatcherTest, ClaimedTouchEndsNowhereAfterItsDelegateIsRemoved) {
    Probe a("a", &log, true);
    d()->addTargetedDelegate(&a, 0, true);
    d()->injectTouchBegan(1, Vec2());
    // The claim goes with the registration, so the move and the end that follow have no receiver.
    d()->removeDelegate(&a);
    d()->injectTouchMoved(1, Vec2(1, 1));
    d()->injectTouchEnded(1, Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"a.began"}));
}

TEST_F(TouchDispatcherTest, DelegateAddedDuringDispatchStartsWithTheNextTouch) {
    Probe adder("adder", &log, false), late("late", &log, true);
    adder.onBegan = [&] {
        // Priority -100 would put late ahead of adder, but the touch being dispatched doesn't
        // reach it. Touch 2 asks it first, and its swallow keeps adder out of the log.
        if (!d()->isDelegateRegistered(&late)) d()->addTargetedDelegate(&late, -100, true);
    };
    d()->addTargetedDelegate(&adder, 0, false);
    d()->injectTouchBegan(1, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"adder.began"}));
    EXPECT_TRUE(d()->isDelegateRegistered(&late)) << "already counts as registered";
    d()->injectTouchEnded(1, Vec2());
    log.clear();
    tap(2);
    EXPECT_EQ(log, (std::vector<std::string>{"late.began", "late.ended"}));
}

TEST_F(TouchDispatcherTest, DelegateReRegisteredWhileHandlingItsTouchKeepsThatTouch) {
    // A card lifted out of its slot leaves the scene and enters another
    // parent inside its own touch began, and must still follow the finger.
    Probe card("card", &log, true), other("other", &log, true);
    // Removal alone would end the claim, but registering again inside the same callback keeps it.
    // The swallow holds as well, so other never appears in the log.
    auto reRegister = [&] {
        d()->removeDelegate(&card);
        d()->addTargetedDelegate(&card, 0, true);
    };
    card.onBegan = reRegister;
    d()->addTargetedDelegate(&card, 0, true);
    d()->addTargetedDelegate(&other, 5, true);
    d()->injectTouchBegan(1, Vec2());
    d()->injectTouchMoved(1, Vec2(1, 1));
    card.onBegan = nullptr;
    d()->injectTouchMoved(1, Vec2(2, 2));
    d()->injectTouchEnded(1, Vec2(2, 2));
    EXPECT_EQ(log,
              (std::vector<std::string>{"card.began", "card.moved", "card.moved", "card.ended"}));
    EXPECT_TRUE(d()->isDelegateRegistered(&card));
}

TEST_F(TouchDispatcherTest, AHandlerLeftByOneDelegateCarriesNothingToTheNext) {
    // A removed delegate's handler is the next one registered: its claims,
    // swallowing and place in the order stay with the delegate that left.
    Probe leaver("leaver", &log, true), first("first", &log, false), next("next", &log, true),
        all("std", &log);
    d()->addTargetedDelegate(&leaver, 0, true);
    d()->addTargetedDelegate(&first, 0, false);
    d()->addStandardDelegate(&all, 0);
    d()->injectTouchBegan(1, Vec2());
    d()->removeDelegate(&leaver);
    d()->addTargetedDelegate(&next, 0, false);
    d()->injectTouchMoved(1, Vec2(1, 1));
    d()->injectTouchEnded(1, Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"leaver.began", "std.all-moved", "std.all-ended"}));
    log.clear();
    tap(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first.began", "next.began", "std.all-began1",
                                             "next.ended", "std.all-ended"}));
    EXPECT_TRUE(d()->isTargetedDelegate(&next));
    EXPECT_FALSE(d()->isDelegateRegistered(&leaver));
    EXPECT_EQ(d()->delegateCount(), 3u);
}

TEST_F(TouchDispatcherTest, RegistrationQueries) {
    Probe t("t", &log), s("s", &log);
    EXPECT_FALSE(d()->isDelegateRegistered(&t));
    d()->addTargetedDelegate(&t, 0, true);
    d()->addStandardDelegate(&s, 0);
    d()->addStandardDelegate(&t, 0);  // already registered: ignored
    EXPECT_TRUE(d()->isTargetedDelegate(&t));
    EXPECT_TRUE(d()->isStandardDelegate(&s));
    EXPECT_FALSE(d()->isStandardDelegate(&t));
    // The ignored second registration of t neither adds to the count nor turns it into a standard
    // delegate.
    EXPECT_EQ(d()->delegateCount(), 2u);
    d()->removeDelegate(&t);
    EXPECT_FALSE(d()->isDelegateRegistered(&t));
}

TEST_F(TouchDispatcherTest, GlobalSwitchOffDeliversNothing) {
    Probe a("a", &log), all("std", &log);
    d()->addTargetedDelegate(&a, 0, false);
    d()->addStandardDelegate(&all, 0);
    director()->setTouchEnabled(false);
    tap();
    EXPECT_TRUE(log.empty());
    director()->setTouchEnabled(true);
    tap();
    // Both probes log a began and an ended, since the targeted one claims without swallowing. The
    // tap made while touches were off leaves nothing behind to be delivered late.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(TouchDispatcherTest, PhasesAndPointsInViewAndDrawingSpace) {
    director()->setDesignResolutionSize(480, 320);
    Probe a("a", &log, true);
    d()->addTargetedDelegate(&a, 0, true);
    d()->injectTouchBegan(4, Vec2(30, 20));
    // View space has y down from the top, so with a design height of 320 a y of 20 becomes 320 -
    // 20 = 300.
    EXPECT_EQ(a.last_, Vec2(30, 300)) << "y flips into drawing space";
    d()->injectTouchMoved(4, Vec2(40, 20));
    d()->injectTouchCancelled(4, Vec2(40, 20));
    d()->injectTouchMoved(4, Vec2(50, 20));  // that finger is gone
    EXPECT_EQ(log, (std::vector<std::string>{"a.began", "a.moved", "a.cancelled"}));
    EXPECT_EQ(d()->activeTouchCount(), 0u);
}

TEST_F(TouchDispatcherTest, TouchKeepsPreviousAndStartPoints) {
    Touch* t = Touch::create(1, Vec2(1, 2));
    t->setTouchInfo(1, Vec2(5, 6));
    // An update moves the current point to the previous one and leaves the start point from
    // create() alone. The delta is x 8 - 5 = 3 and y 6 - 10 = -4, because a larger view y lies
    // lower in drawing space.
    t->setTouchInfo(1, Vec2(8, 10));
    EXPECT_EQ(t->getLocationInView(), Vec2(8, 10));
    EXPECT_EQ(t->getPreviousLocationInView(), Vec2(5, 6));
    EXPECT_EQ(t->getStartLocationInView(), Vec2(1, 2));
    EXPECT_EQ(t->getDelta(), Vec2(3, -4)) << "drawing-space delta has y up";
}

// A touch-enabled layer registers while it runs.
class TapLayer : public Layer {
public:
    static TapLayer* create() {
        auto* l = new TapLayer();
        l->init();
        // Hands the creation reference to the autorelease pool, so a caller that needs the layer
        // beyond its parent's hold has to retain it.
        l->autorelease();
        return l;
    }
    int taps = 0;
    bool onTouchBegan(Touch*) override { return true; }
    void onTouchEnded(Touch*) override { ++taps; }
};

TEST_F(TouchDispatcherTest, LayerRegistersOnEnterAndLeavesOnExit) {
    Scene* s = Scene::create();
    TapLayer* layer = TapLayer::create();
    layer->setTouchMode(Layer::TouchMode::OneByOne);
    layer->setTouchEnabled(true);
    s->addChild(layer);
    // Enabling touch and joining a scene are not enough: the layer registers when the scene starts
    // running, in the frame below.
    EXPECT_FALSE(d()->isDelegateRegistered(layer)) << "not yet running";
    director()->runWithScene(s);
    frame();
    EXPECT_TRUE(d()->isTargetedDelegate(layer));
    tap();
    EXPECT_EQ(layer->taps, 1);
    // Keeps the layer alive once its parent lets go, because taps is read after the removal.
    layer->retain();
    layer->removeFromParent();
    EXPECT_FALSE(d()->isDelegateRegistered(layer));
    tap();
    EXPECT_EQ(layer->taps, 1);
    layer->release();
}

TEST_F(TouchDispatcherTest, StandardDelegatesGoByPriorityAndPriorityCanChange) {
    Probe a("a", &log, false), b("b", &log, false);
    d()->addStandardDelegate(&a, 1024);
    d()->addStandardDelegate(&b, 2048);
    d()->injectTouchBegan(1, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"a.all-began1", "b.all-began1"}));
    log.clear();
    // Changed while touch 1 is down, and the next move already follows it: b goes from 2048 to 0
    // and so comes ahead of a at 1024.
    d()->setPriority(0, &b);
    d()->injectTouchMoved(1, Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"b.all-moved", "a.all-moved"}));
}

TEST_F(TouchDispatcherTest, EngineObjectDelegatesAreHeldWhileRegistered) {
    TapLayer* layer = TapLayer::create();
    EXPECT_EQ(layer->getReferenceCount(), 1u);
    d()->addTargetedDelegate(layer, 0, true);
    // The dispatcher takes a reference of its own, so a registered layer can't be freed under it,
    // and gives that reference back on removal.
    EXPECT_EQ(layer->getReferenceCount(), 2u);
    d()->removeDelegate(layer);
    EXPECT_EQ(layer->getReferenceCount(), 1u);
}

}  // namespace
