// Controls, handlers and numbered events found by name or number.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "quorvel/base/ControlHeader.h"
#include "quorvel/base/EventCollection.h"
#include "quorvel/base/NodeContainer.h"

using QuorvelLib::NodeContainer;
using scenetest::ProbeScene;

namespace {

// Checks that names and numbers lead to the right node or handler, first on bare NodeContainer and
// EventCollection objects, then through a screen that offers the same lookups to a layout. The
// handler classes append a word to their calls list for each call, so a test can tell which
// handler ran, how often and in what order. A name must be registered before it is looked up; a
// lookup that finds nothing gives null or an empty handler, and running an unbound event does
// nothing.
class HeaderNode : public engine::Node, public QuorvelLib::ControlHeader {
public:
    static HeaderNode* create() {
        auto* n = new HeaderNode();
        n->init();
        n->autorelease();
        return n;
    }
    using QuorvelLib::ControlHeader::getName;
    using QuorvelLib::ControlHeader::setName;
};

// Handlers that note what they were called with.
class Handlers : public engine::Ref {
public:
    // The autorelease pool holds the only reference, so a test can use the pointer without
    // releasing it but must not keep it past the pool's next clearing.
    static Handlers* create() {
        auto* h = new Handlers();
        h->autorelease();
        return h;
    }
    void first(engine::Ref* o) { calls.push_back("first"), last = o; }
    void second(engine::Ref* o) { calls.push_back("second"), last = o; }
    // A missing sender is written down differently, because a menu event called by name has no
    // sender to pass.
    void onBack(engine::Ref* sender) {
        calls.push_back(sender == nullptr ? "onBack(null)" : "onBack");
    }
    void onValue(engine::Ref*, unsigned events) {
        calls.push_back("value " + std::to_string(events));
    }
    void onTimeline(engine::Node*) { calls.push_back("timeline"); }
    std::vector<std::string> calls;
    // Kept without a retain and only compared with the sender's address.
    engine::Ref* last = nullptr;
};

class RegistryTest : public scenetest::SceneFixture {};

TEST_F(RegistryTest, LookupsAnswerTheLatestNodeOfTheAskedType) {
    NodeContainer registry;
    engine::Node* one = engine::Node::create();
    engine::LabelTTF* label = engine::LabelTTF::create("hi", "Arial", 12.f);
    registry.regeisterControl("title", one);
    // The second registration takes the name over. A LabelTTF is also a Node, so both of those
    // types find it, while asking for a Layer gives null instead of a wrongly cast pointer.
    registry.regeisterControl("title", label);
    EXPECT_EQ(registry.getControlByName<engine::Node>("title"), label);
    EXPECT_EQ(registry.getControlByName<engine::LabelTTF>("title"), label);
    EXPECT_EQ(registry.getControlByName<engine::Layer>("title"), nullptr);
    EXPECT_EQ(registry.getControlByName<engine::Node>("absent"), nullptr);

    HeaderNode* header = HeaderNode::create();
    registry.regeisterControl("okButton", header);
    // Registering a node that is also a ControlHeader writes the registered name into it; the
    // plain nodes above have no such place.
    EXPECT_EQ(header->getName(), "okButton");
}

TEST_F(RegistryTest, CopyingAndRemovingEntries) {
    engine::Node* shared = engine::Node::create();
    engine::Node* mine = engine::Node::create();
    engine::Node* theirs = engine::Node::create();
    NodeContainer registry;
    registry.regeisterControl("b", shared);
    registry.regeisterControl("a", shared);
    registry.regeisterControl("keep", mine);
    // The node stands under two names, and removal by value drops just one of them: "a", the first
    // by name, although "b" was registered earlier.
    registry.unregisterControlByValue(shared);
    EXPECT_EQ(registry.getControlByName("a"), nullptr);
    EXPECT_EQ(registry.getControlByName("b"), shared);

    NodeContainer other;
    other.regeisterControl("keep", theirs);
    other.regeisterControl("new", theirs);
    // Copying fills gaps only: "keep" exists on both sides and stays with the node already here,
    // while "new" comes over.
    registry.registerControlFrom(other);
    EXPECT_EQ(registry.getControlByName("keep"), mine);
    EXPECT_EQ(registry.getControlByName("new"), theirs);
    registry.unregisterControl("new");
    // Removing a name that was not registered is accepted quietly.
    registry.unregisterControl("never");
    EXPECT_EQ(registry.getControlByName("new"), nullptr);
}

TEST_F(RegistryTest, NumberedEventsCallOnlyTheirLatestBinding) {
    QuorvelLib::EventCollection events;
    Handlers* h = Handlers::create();
    engine::Node* sender = engine::Node::create();
    // Nothing is bound to 256 yet, so this call must pass without effect.
    events.excuteEvent(256, sender);
    events.registerEvent(256, h, &Handlers::first);
    events.registerEvent(256, h, &Handlers::second);
    events.excuteEvent(256, sender);
    EXPECT_EQ(h->calls, (std::vector<std::string>{"second"}));
    EXPECT_EQ(h->last, sender);
    events.unregisterEvent(256);
    events.excuteEvent(256, sender);
    // The size is still 1 from the earlier call, which shows that the call after unregistering
    // reached no handler.
    EXPECT_EQ(h->calls.size(), 1u);
}

TEST_F(RegistryTest, MenuEventsRunOnTheGivenTargetWithANullSender) {
    QuorvelLib::EventCollection events;
    Handlers* h = Handlers::create();
    events.callMenuEvent("onBack", h);
    EXPECT_TRUE(h->calls.empty());
    events.registerMenuEventHandle("onBack", &Handlers::onBack);
    // The object is chosen here, at the call; the registration below the first call stored only
    // the member function.
    events.callMenuEvent("onBack", h);
    EXPECT_EQ(h->calls, (std::vector<std::string>{"onBack(null)"}));
    events.unregisterMenuEventHandle("onBack");
    EXPECT_EQ(events.getMenuEventHandle("onBack"), nullptr);
}

// A screen whose layout callbacks are answered from its own handlers.
class BindingScene : public ProbeScene {
public:
    QUORVEL_SCENE_CREATE(BindingScene)
    void registerCallBackFuncs() override {
        // Each kind of callback has its own signature and its own register function, and is later
        // resolved by the matching onResolve method.
        registerMenuEventHandle("onBack", &BindingScene::onBack);
        registerControlEventHandle("onValue", &BindingScene::onValue);
        registerCallFuncHandle("onTimeline", &BindingScene::onTimeline);
    }
    void onBack(engine::Ref*) { calls.push_back("onBack"); }
    void onValue(engine::Ref*, unsigned events) {
        calls.push_back("value " + std::to_string(events));
    }
    void onTimeline(engine::Node*) { calls.push_back("timeline"); }
    std::vector<std::string> calls;

protected:
    BindingScene() = default;
};

TEST_F(RegistryTest, TheScreenResolvesLayoutCallbacksAndTakesMembers) {
    BindingScene* screen = BindingScene::create();
    // Registration has to come before the resolves below, which look the names up in what it
    // stored.
    screen->registerCallBackFuncs();
    engine::MenuHandler back = screen->onResolveMenuSelector(screen, "onBack");
    engine::ControlHandler value = screen->onResolveControlSelector(screen, "onValue");
    engine::CallFuncHandler timeline = screen->onResolveCallFuncSelector(screen, "onTimeline");
    ASSERT_TRUE(back && value && timeline);
    // A resolved handler already carries its target, so it is called with the event's arguments
    // alone.
    back(nullptr);
    value(nullptr, 4u);
    timeline(nullptr);
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"onBack", "value 4", "timeline"}));
    EXPECT_FALSE(screen->onResolveMenuSelector(screen, "onHelp"));

    engine::Node* member = engine::Node::create();
    // Taking a member answers true and files the node in the same registry that getControlByName
    // reads.
    EXPECT_TRUE(screen->onAssignMember(screen, "okButton", member));
    EXPECT_EQ(screen->getControlByName("okButton"), member);
}

// More timeline callbacks than a screen keeps places for, each its own.
class ManyCallbacksScene : public ProbeScene {
public:
    QUORVEL_SCENE_CREATE(ManyCallbacksScene)
    static constexpr int kCount = 24;
    void registerCallBackFuncs() override { add(std::make_integer_sequence<int, kCount>{}); }
    // Each N makes a separate function that records its own number, so a handler that ended up in
    // another one's place would show in calls.
    template <int N>
    void onStep(engine::Node*) {
        calls.push_back(N);
    }
    std::vector<int> calls;

protected:
    ManyCallbacksScene() = default;

private:
    // The fold over the comma operator registers one name per number, from "step0" to "step23" for
    // a count of 24.
    template <int... N>
    void add(std::integer_sequence<int, N...>) {
        (registerCallFuncHandle("step" + std::to_string(N), &ManyCallbacksScene::onStep<N>), ...);
    }
};

TEST_F(RegistryTest, EveryTimelineCallbackRunsItsOwnHandlerHoweverManyAreResolved) {
    ManyCallbacksScene* screen = ManyCallbacksScene::create();
    screen->registerCallBackFuncs();
    std::vector<int> expected;
    // Twice over, in a different order the second time: a handler resolved
    // again names the same place.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < ManyCallbacksScene::kCount; ++i) {
            // The first pass runs 0 to 23; the second runs backwards, from 24 - 1 - 0 = 23 down to
            // 0.
            const int n = pass == 0 ? i : ManyCallbacksScene::kCount - 1 - i;
            engine::CallFuncHandler handler =
                screen->onResolveCallFuncSelector(screen, "step" + std::to_string(n));
            ASSERT_TRUE(handler) << n;
            handler(nullptr);
            expected.push_back(n);
        }
    EXPECT_EQ(screen->calls, expected);
    // The registered names end at "step23", so this one resolves to an empty handler.
    EXPECT_FALSE(screen->onResolveCallFuncSelector(screen, "step99"));
}

TEST_F(RegistryTest, GetSceneFindsTheNearestScreenAbove) {
    ProbeScene* screen = ProbeScene::named("S");
    engine::Node* child = engine::Node::create();
    engine::Node* grandchild = engine::Node::create();
    screen->addChild(child);
    child->addChild(grandchild);
    // The search climbs two parents from the grandchild. A screen counts as its own nearest
    // screen, and a node without a screen above it, or null, gives null.
    EXPECT_EQ(QuorvelLib::Scene::getScene(grandchild), screen);
    EXPECT_EQ(QuorvelLib::Scene::getScene(screen), screen);
    EXPECT_EQ(QuorvelLib::Scene::getScene(engine::Node::create()), nullptr);
    EXPECT_EQ(QuorvelLib::Scene::getScene(nullptr), nullptr);
}

}  // namespace
