// The one Director: the scene stack, the frame loop, window metrics and the
// engine's shared services (scheduler, action manager, touch dispatcher,
// accelerometer, recorder, texture cache).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Accelerometer;
class ActionManager;
class GLView;
class LayerColor;
class Node;
class Recorder;
class Scene;
class Scheduler;
class TextureCache;
class TouchDispatcher;

class Director {
public:
    static Director* getInstance();

    // ---- The frame ------------------------------------------------------
    // One frame: apply a pending scene switch, step the scheduler (actions
    // included) with dt times the time scale, draw into the recorder
    // (prepareVisit of the running scene, the background node and its tint,
    // the running scene, the notification node), drain the autorelease pool.
    void mainLoop(float dt);
    // One frame at the animation interval.
    void mainLoop();
    // Frames drawn so far.
    unsigned long getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return deltaTime_; }
    // While paused, frames draw but timers and actions stand still.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // While the animation is stopped (the application is in the background),
    // frames do nothing at all: no switch, no timers, no drawing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Kept for callers that switch it; nothing is drawn with depth headless.
    void setDepthTest(bool on) { depthTest_ = on; }
    bool isDepthTest() const { return depthTest_; }
    // Stops the director at the next frame: the running scene exits and the
    // stack is emptied. isEnded() then tells the main loop to finish.
    void end();
    bool isEnded() const { return ended_; }

    // Purges everything for a fresh start (tests): scenes, notification and
    // background nodes, timers, actions, touch delegates, pools, the recorder,
    // metrics and switches. Reset hooks run last.
    void reset();
    // Run at every reset, for caches that live outside the core (textures,
    // sprite frames, shaders).
    void addResetHook(std::function<void()> hook);

    // ---- Scene stack ----------------------------------------------------
    // Every change takes effect at the start of the next frame. The stack
    // holds one reference of each scene.
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void replaceScene(Scene* scene);
    void popToRootScene();
    // The top scene, unless it is a transition, is exited now when it runs
    // (onExitTransitionDidStart, onExit) and cleaned up, and leaves the
    // stack; the new top runs next. An empty stack ends the director.
    void popSceneAndCleanup();
    // Every scene but the top is exited (when running) and cleaned up; the
    // stack becomes just `scene`, which runs next. The running scene is
    // cleaned up by the scene switch.
    void popAllAndRunWithScene(Scene* scene);
    bool isSceneOnStack(const std::function<bool(Scene*)>& predicate) const;
    template <class T>
    bool isSceneTypeOnStack() const {
        return isSceneOnStack([](Scene* s) { return dynamic_cast<T*>(s) != nullptr; });
    }
    // From the top down, every scene above the topmost one matching the
    // predicate is exited (when running), cleaned up and removed; the match
    // is then shown through makeTransition(duration, match), which takes its
    // place on the stack. Nothing happens when the top already matches; the
    // director ends when nothing matches.
    void popToFirstSceneWithTransition(const std::function<bool(Scene*)>& predicate,
                                       const std::function<Scene*(float, Scene*)>& makeTransition,
                                       float duration);
    template <class TransitionT, class SceneT>
    void popToFirstSceneWithTransition(float duration) {
        popToFirstSceneWithTransition(
            [](Scene* s) { return dynamic_cast<SceneT*>(s) != nullptr; },
            [](float d, Scene* s) -> Scene* { return TransitionT::create(d, s); }, duration);
    }

    Scene* getRunningScene() const { return runningScene_; }
    Scene* getNextScene() const { return nextScene_; }
    std::size_t getSceneStackSize() const { return scenes_.size(); }
    const std::vector<Scene*>& getScenesStack() const { return scenes_; }
    // True when the running scene is a scene transition.
    bool isRunningTransitionScene() const;
    // Called by a transition that has finished: its stack entry becomes the
    // incoming scene, which the next frame switches to.
    void finishTransition(Scene* transition, Scene* inScene);
    // Whether the last scene switch cleaned up the scene it left (it does
    // when that scene is no longer on the stack).
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }

    // Drawn after the running scene every frame. Held with one reference;
    // the Director neither enters nor exits it.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return notificationNode_; }
    // Drawn before the running scene, under a full-window tint of colour
    // (0, 40, 59) with alpha 190. Held with one reference; null clears it.
    void setBackgroundNode(Node* node);
    Node* getBackgroundNode() const { return backgroundNode_; }
    static constexpr Color4B kBackgroundTint{0, 40, 59, 190};

    // ---- Window metrics -------------------------------------------------
    // The window in design units; the frame in device pixels. The content
    // scale converts points to pixels for textures.
    void setDesignResolutionSize(float width, float height);
    void setFrameSize(float width, float height);
    const Size& getWinSize() const { return winSize_; }
    Size getWinSizeInPixels() const { return winSize_ * contentScale_; }
    const Size& getFrameSize() const { return frameSize_; }
    Size getVisibleSize() const { return winSize_; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return contentScale_; }
    // View space (y down, top left) to drawing space (y up, bottom left).
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }

    // The host's view; null until start-up sets it, and again after a reset.
    // Setting one takes its frame size as the frame and design size. Not owned.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return openGLView_; }

    // ---- Services -------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_; }
    Accelerometer* getAccelerometer() const { return accelerometer_; }
    Recorder* getRecorder() const { return recorder_; }
    // The cache is implemented beside the texture classes; it installs itself
    // here. Not owned.
    void setTextureCache(TextureCache* cache) { textureCache_ = cache; }
    TextureCache* getTextureCache() const { return textureCache_; }

    // The global touch-dispatch switch (the dispatcher's own).
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const;
    // How often the switch has been set so far.
    unsigned long getTouchSwitchCount() const;

private:
    Director();
    ~Director() = delete;
    void setNextScene();
    void drawScene();
    void purgeScenes();
    void exitAndCleanup(Scene* scene, bool cleanup);

    Scheduler* scheduler_;
    ActionManager* actionManager_;
    TouchDispatcher* touchDispatcher_;
    Accelerometer* accelerometer_;
    Recorder* recorder_;
    TextureCache* textureCache_ = nullptr;
    GLView* openGLView_ = nullptr;
    LayerColor* tintLayer_ = nullptr;

    std::vector<Scene*> scenes_;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    // The running scene was already exited and cleaned up by a stack
    // operation; the next switch must not do it again.
    bool runningSceneFinished_ = false;
    bool sendCleanupToScene_ = false;
    Node* notificationNode_ = nullptr;
    Node* backgroundNode_ = nullptr;

    Size winSize_{480.f, 320.f};
    Size frameSize_{480.f, 320.f};
    float contentScale_ = 1.f;
    double animationInterval_ = 1.0 / 60.0;
    unsigned long totalFrames_ = 0;
    float deltaTime_ = 0.f;
    bool paused_ = false;
    bool animating_ = true;
    bool depthTest_ = true;
    bool ended_ = false;
    bool endRequested_ = false;
    std::vector<std::function<void()>> resetHooks_;
};

}  // namespace engine
