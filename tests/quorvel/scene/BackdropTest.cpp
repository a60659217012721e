// Pop-ups that show the screens below them through the one shared buffer.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/Recorder.h"
#include "engine/RenderTexture.h"

using QuorvelLib::Director;
using QuorvelLib::Scene;
using scenetest::ProbeScene;

namespace {

// Every check reads what the engine's recorder kept for the latest frame, so a test has to step a
// frame between changing the scene stack and looking at the result.
class BackdropTest : public scenetest::SceneFixture {
protected:
    // The parent-rendering flag is set before the push, so the first frame drawn with the pop-up
    // already has the screens below it. One frame is stepped here, which lets callers check the
    // recorder straight away. The pointer comes back without a retain, so a test that uses it
    // after popping must retain it itself.
    ProbeScene* pushPopup(const std::string& label) {
        ProbeScene* popup = ProbeScene::named(label);
        popup->setShouldRenderParent(true);
        Director::pushScene(popup);
        frames.step();
        return popup;
    }
    // The drawings recorded into the buffer during the last frame, in order.
    std::vector<std::string> bufferDraws() const {
        std::vector<std::string> names;
        // A depth above zero marks a draw made while a render texture was the target. Draws that
        // went straight to the frame are left out.
        for (const engine::RecordEntry& e :
             engine::Director::getInstance()->getRecorder()->entries())
            if (e.kind == engine::RecordKind::Draw && e.renderTargetDepth > 0)
                names.push_back(e.name);
        return names;
    }
    // Zero means the frame reused the picture already in the buffer.
    size_t bufferPasses() const {
        return engine::Director::getInstance()->getRecorder()->count(
            engine::RecordKind::RenderTextureBegin);
    }
};

TEST_F(BackdropTest, StackedPopupsShowEveryScreenBelowLowestFirstAndRedrawOnlyOnChange) {
    ProbeScene* screen = start("screen");
    ProbeScene* first = pushPopup("popup1");
    // The pop-up itself is missing from the list because it is drawn live on top of the buffer.
    EXPECT_EQ(bufferDraws(), (std::vector<std::string>{"screen"}));
    // The recorded user is the screen directly under the running pop-up, not the pop-up.
    EXPECT_EQ(Scene::s_crtParentBufferUser, screen);

    pushPopup("popup2");
    EXPECT_EQ(bufferDraws(), (std::vector<std::string>{"screen", "popup1"}));
    EXPECT_EQ(Scene::s_crtParentBufferUser, first);
    // The frame shows the buffer, the tint, then the running pop-up alone.
    std::vector<std::string> live;
    for (const std::string& name : engineDirector()->getRecorder()->drawNames())
        live.push_back(name);
    EXPECT_EQ(live.back(), "popup2");
    EXPECT_NE(engineDirector()->getRecorder()->findDraw("BackgroundTint"), nullptr);

    // With nothing changed, the last of these frames makes no buffer pass, yet the background node
    // stays in place to show the old picture.
    frames.step(3);
    EXPECT_EQ(bufferPasses(), 0u);
    EXPECT_NE(engineDirector()->getBackgroundNode(), nullptr);

    Scene::refreshParentBuffer();
    frames.step();
    // Two screens lie below, but both are redrawn inside a single pass.
    EXPECT_EQ(bufferPasses(), 1u);

    // Uncovering popup1 changes what lies below the running scene, so the buffer is drawn again
    // without popup1.
    Director::popScene();
    frames.step();
    EXPECT_EQ(bufferDraws(), (std::vector<std::string>{"screen"}));
    EXPECT_EQ(Scene::s_crtParentBufferUser, screen);

    // No pop-up is left, so the buffer user, the background node and the tint must all go.
    Director::popScene();
    frames.step();
    EXPECT_EQ(bufferPasses(), 0u);
    EXPECT_EQ(Scene::s_crtParentBufferUser, nullptr);
    EXPECT_EQ(engineDirector()->getBackgroundNode(), nullptr);
    EXPECT_EQ(engineDirector()->getRecorder()->findDraw("BackgroundTint"), nullptr);
}

TEST_F(BackdropTest, BufferIsMadeAtTheDesignSizeAndCleared) {
    Director::s_designWidth = 960.f;
    Director::s_designHeight = 640.f;
    start("screen");
    pushPopup("popup1");
    ASSERT_NE(Scene::s_parentBuffer, nullptr);
    const engine::RecordEntry* begin = nullptr;
    // The last matching entry wins. The pointer refers to the recorder's own entry, so it is read
    // before another frame is stepped.
    for (const engine::RecordEntry& e : engineDirector()->getRecorder()->entries())
        if (e.kind == engine::RecordKind::RenderTextureBegin) begin = &e;
    ASSERT_NE(begin, nullptr);
    EXPECT_TRUE(begin->cleared);
    EXPECT_FLOAT_EQ(begin->clearColor.a, 1.f);
    // The buffer sits at the centre of the design area: 960 / 2 = 480 and 640 / 2 = 320.
    EXPECT_FLOAT_EQ(Scene::s_parentBuffer->getPositionX(), 480.f);
    EXPECT_FLOAT_EQ(Scene::s_parentBuffer->getPositionY(), 320.f);
}

// The buffer user is a static pointer to a scene, so it must be reset when that scene leaves with
// the whole stack.
TEST_F(BackdropTest, DestroyedBufferUserIsForgotten) {
    start("screen");
    ProbeScene* below = ProbeScene::named("below");
    Director::pushScene(below);
    frames.step();
    pushPopup("popup");
    ASSERT_EQ(Scene::s_crtParentBufferUser, below);
    Director::popAllAndRunWithScene(ProbeScene::named("fresh"));
    frames.step(2);
    EXPECT_EQ(Scene::s_crtParentBufferUser, nullptr);
    EXPECT_EQ(engineDirector()->getBackgroundNode(), nullptr);
}

TEST_F(BackdropTest, APopupThatPopsItselfAndTheScreenBelowInOneFrameDrawsNothingFreed) {
    start("screen");
    Director::pushScene(ProbeScene::named("below"));
    frames.step();
    ProbeScene* popup = pushPopup("popup");
    // The pop-up's answer closes it, then the screen it covered, before the
    // frame is drawn; the pop-up is still the engine's running scene then.
    popup->retain();
    Director::popScene();
    // Set between two stack changes that share a frame, since no step separates them. The stack
    // goes from screen, below, popup to screen alone.
    Director::s_forceTransition = true;
    Director::popScene();
    // The link must be cut before the next step, because the pop-up would otherwise draw its
    // parent through it.
    EXPECT_EQ(popup->getParentScene(), nullptr);
    frames.step(2);
    popup->release();
    EXPECT_EQ(libraryStack(), "screen");
    EXPECT_EQ(engineStack(), "screen");
}

TEST_F(BackdropTest, APopupThatReplacesTheScreenBelowInTheSameFrameDrawsNothingFreed) {
    start("screen");
    Director::pushScene(ProbeScene::named("below"));
    frames.step();
    ProbeScene* popup = pushPopup("popup");
    popup->retain();
    Director::popScene();
    Director::s_forceTransition = true;
    // Only the covered screen is swapped: screen, below, popup becomes screen, below after the
    // pop, then screen, next.
    Director::replaceScene(ProbeScene::named("next"));
    EXPECT_EQ(popup->getParentScene(), nullptr);
    frames.step(2);
    popup->release();
    EXPECT_EQ(libraryStack(), "screen,next");
    EXPECT_EQ(engineStack(), "screen,next");
}

}  // namespace
