// A screen built but never shown is not held by the touch dispatcher, nor
// are the controls on it: it goes with its last holder. Shown, it and its
// controls take touches as before.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/controls/ZelkButton.h"
#include "quorvel/scene/Director.h"

using QuorvelLib::Director;
using QuorvelLib::ZelkButton;
using scenetest::ProbeScene;

namespace {

class UnshownSceneTest : public scenetest::SceneFixture {};

TEST_F(UnshownSceneTest, ABuiltScreenRegistersWithTheDispatcherOnlyWhenShown) {
    start("A");
    engine::TouchDispatcher* dispatcher = engineDirector()->getTouchDispatcher();
    ProbeScene* b = ProbeScene::named("B");
    b->retain();
    const unsigned held = b->getReferenceCount();
    b->setIsTouchEnabled(true);
    ZelkButton* button = ZelkButton::create();
    button->setPrio(-5);
    b->addChild(button);
    EXPECT_FALSE(dispatcher->isDelegateRegistered(b));
    EXPECT_FALSE(dispatcher->isDelegateRegistered(button));
    EXPECT_EQ(b->getReferenceCount(), held) << "nothing else holds the screen";

    Director::pushScene(b);
    frames.step();
    EXPECT_TRUE(dispatcher->isDelegateRegistered(b));
    EXPECT_TRUE(dispatcher->isDelegateRegistered(button));
    b->release();
}

}  // namespace
