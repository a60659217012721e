/*
 * Runs the frame loop and owns the stack of scenes. Stack operations change the stack at once but
 * only note the next scene; the switch itself happens at the start of the next frame in
 * setNextScene, before the scheduler runs and the scene is drawn. The stack and the running scene
 * each hold their own reference, while the pending scene is kept alive only by its place on the
 * stack. A flag marks a running scene that an operation has already exited, so the later switch
 * does not exit it twice. Ending is also only requested, and is carried out when the next frame
 * begins.
 */
#include "engine/Director.h"

#include <algorithm>

#include "engine/Accelerometer.h"
#include "engine/ActionManager.h"
#include "engine/GLView.h"
#include "engine/Layer.h"
#include "engine/Recorder.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Texture2D.h"
#include "engine/TouchDispatcher.h"
#include "engine/TransitionScene.h"

namespace engine {

Director* Director::getInstance() {
    // Never freed: nodes reach the director from their destructors, also
    // during static destruction.
    static Director* instance = new Director();
    return instance;
}

// Actions advance through the scheduler rather than by a direct call from the loop, so they stand
// still while the director is paused. The raw pointer captured here stays valid because the
// director is never freed.
Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      touchDispatcher_(new TouchDispatcher()),
      accelerometer_(new Accelerometer()),
      recorder_(new Recorder()) {
    ActionManager* actions = actionManager_;
    scheduler_->scheduleUpdate(actions, Scheduler::kPrioritySystem, false,
                               [actions](float dt) { actions->update(dt); });
}

void Director::addResetHook(std::function<void()> hook) { resetHooks_.push_back(std::move(hook)); }

// ---- The frame ----------------------------------------------------------------

void Director::mainLoop() { mainLoop(static_cast<float>(animationInterval_)); }

// An end request is handled before a pending switch, because purging the scenes also drops the
// pending one. Once ended, further calls only drain the pool until runWithScene or reset clears
// the flag.
void Director::mainLoop(float dt) {
    if (endRequested_) {
        endRequested_ = false;
        purgeScenes();
        ended_ = true;
    }
    if (ended_) {
        PoolManager::getInstance()->getCurrentPool()->clear();
        return;
    }
    if (!animating_) return;
    if (!(dt >= 0.f)) dt = 0.f;  // negative or NaN steps would run time backwards
    deltaTime_ = dt;
    // The switch comes before the update, so a new scene is entered before it gets its first time
    // step and is drawn in the same frame.
    if (nextScene_) setNextScene();
    // A paused director still switches scenes, runs functions queued for the main thread and
    // draws; only scheduled updates and actions stop.
    if (paused_)
        scheduler_->runMainThreadFunctions();
    else
        scheduler_->update(dt);
    drawScene();
    ++totalFrames_;
    // The pool is drained last, so objects autoreleased during the frame live until it has been
    // drawn.
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// The order of visits is the order from back to front: background node, tint, running scene,
// notification node. The recorder is cleared first, so it holds one frame at a time.
void Director::drawScene() {
    recorder_->clear();
    // The hook may install or clear the background node.
    if (runningScene_) runningScene_->prepareVisit();
    const AffineTransform identity = AffineTransform::identity();
    if (backgroundNode_) {
        // The extra reference keeps the node alive if something called during its visit replaces
        // the background node.
        backgroundNode_->retain();
        backgroundNode_->visit(*recorder_, identity);
        backgroundNode_->release();
        // The tint is made on the first frame that has a background node and then reused. Its size
        // is set again each frame, so it follows a change of the design size.
        if (!tintLayer_) {
            tintLayer_ = LayerColor::create(kBackgroundTint, winSize_.width, winSize_.height);
            tintLayer_->setName("BackgroundTint");
            tintLayer_->retain();
        }
        tintLayer_->changeWidthAndHeight(winSize_.width, winSize_.height);
        tintLayer_->visit(*recorder_, identity);
    }
    if (runningScene_) runningScene_->visit(*recorder_, identity);
    if (notificationNode_) notificationNode_->visit(*recorder_, identity);
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

void Director::end() { endRequested_ = true; }

// A scene that is not running skips the exit callbacks, so one that never ran, or has already
// exited, can still be cleaned up.
void Director::exitAndCleanup(Scene* scene, bool cleanup) {
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
    if (cleanup) scene->cleanup();
}

// Drops the running scene first and then the stack. A running scene is usually on the stack too;
// by then it has exited, so the loop only gives back the stack's reference.
void Director::purgeScenes() {
    if (runningScene_) {
        // popSceneAndCleanup and similar calls may have exited and cleaned up this scene already;
        // the flag prevents a second round.
        if (!runningSceneFinished_) exitAndCleanup(runningScene_, true);
        releaseAndClear(runningScene_);
    }
    runningSceneFinished_ = false;
    nextScene_ = nullptr;
    std::vector<Scene*> old;
    // The stack is emptied before the callbacks run, so a callback that uses the stack cannot
    // disturb this loop.
    old.swap(scenes_);
    for (Scene* s : old) {
        if (s->isRunning()) exitAndCleanup(s, true);
        s->release();
    }
}

// Brings the director back to its starting values. Scenes go first, while the services their exit
// callbacks may use still hold their state. The hooks run last and so find the defaults in place.
void Director::reset() {
    purgeScenes();
    releaseAndClear(notificationNode_);
    releaseAndClear(backgroundNode_);
    releaseAndClear(tintLayer_);
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    scheduler_->setTimeScale(1.f);
    touchDispatcher_->removeAllDelegates();
    touchDispatcher_->setDispatchEvents(true);
    accelerometer_->setDelegate(nullptr);
    accelerometer_->setAccelerometerInterval(1.f / 60.f);
    PoolManager::getInstance()->getCurrentPool()->clear();
    // Objects freed by the drain may have autoreleased others.
    PoolManager::getInstance()->getCurrentPool()->clear();
    recorder_->clear();
    recorder_->setEnabled(true);
    winSize_ = Size(480.f, 320.f);
    frameSize_ = Size(480.f, 320.f);
    contentScale_ = 1.f;
    animationInterval_ = 1.0 / 60.0;
    totalFrames_ = 0;
    deltaTime_ = 0.f;
    paused_ = false;
    animating_ = true;
    depthTest_ = true;
    ended_ = false;
    endRequested_ = false;
    sendCleanupToScene_ = false;
    openGLView_ = nullptr;
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    for (auto& hook : resetHooks_) hook();
}

// ---- Scene stack --------------------------------------------------------------

void Director::setNextScene() {
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    // Pushing a scene and popping it within one frame brings the running scene back as the next
    // one; it is then neither exited nor entered again.
    if (next == runningScene_) {
        runningSceneFinished_ = false;
        return;
    }
    // This is the running scene's own reference, separate from the stack's, so the scene survives
    // being popped until the next switch.
    next->retain();
    Scene* old = runningScene_;
    const bool oldFinished = runningSceneFinished_;
    runningScene_ = nullptr;
    runningSceneFinished_ = false;
    // The scene left behind is cleaned up only when it has left the stack,
    // whatever mix of operations this frame made.
    sendCleanupToScene_ = old && std::find(scenes_.begin(), scenes_.end(), old) == scenes_.end();

    // With scene A running, pushScene(B) leaves A on the stack, so A exits without cleanup.
    // replaceScene(B) takes A off, so A is cleaned up as well. If the next scene is a transition
    // that has not started, this work is left to the transition.
    if (auto* transition = dynamic_cast<TransitionScene*>(next);
        transition && !transition->isRunning()) {
        // The transition takes over the outgoing scene and exits it when done.
        // An outgoing scene already exited by a stack operation is still drawn
        // while the transition plays, but not exited or cleaned up again.
        transition->setOutgoing(old, sendCleanupToScene_ && !oldFinished);
    } else if (old && !oldFinished) {
        exitAndCleanup(old, sendCleanupToScene_);
    }

    runningScene_ = next;
    // Released only after the transition has been given the scene or the exit is done, since this
    // may be the last reference.
    if (old) old->release();
    // A scene that is already running, as one handed over by finishTransition may be, is not
    // entered a second time.
    if (!next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

// With a scene running or pending this is a plain push. Otherwise it also clears the ended flag,
// so the loop draws again after an earlier end.
void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_ || nextScene_) {
        pushScene(scene);
        return;
    }
    ended_ = false;
    pushScene(scene);
}

// Each push takes a reference for its stack entry, so a scene pushed twice holds two.
void Director::pushScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    scenes_.push_back(scene);
    nextScene_ = scene;
}

void Director::popScene() {
    if (scenes_.empty()) return;
    Scene* top = scenes_.back();
    scenes_.pop_back();
    // Popping the last scene ends the director. If that scene is running, it keeps the running
    // reference and exits when the next frame purges the scenes.
    if (scenes_.empty()) {
        top->release();
        end();
        return;
    }
    nextScene_ = scenes_.back();
    // A scene pushed and popped before it ever ran is cleaned up here, since
    // no switch will see it.
    if (top != runningScene_ && !top->isRunning()) top->cleanup();
    top->release();
}

// Only the top entry changes. If the old top is running, it stays alive through the running
// reference, and the next switch exits and cleans it up.
void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (scenes_.empty()) {
        runWithScene(scene);
        return;
    }
    scene->retain();
    Scene* old = scenes_.back();
    scenes_.back() = scene;
    nextScene_ = scene;
    if (old != runningScene_ && !old->isRunning()) old->cleanup();
    old->release();
}

// For a stack A, B, C with C running, B is cleaned up here, while C is only popped; the switch to
// A exits it and, as it has left the stack, cleans it up.
void Director::popToRootScene() {
    if (scenes_.size() <= 1) return;
    while (scenes_.size() > 1) {
        Scene* top = scenes_.back();
        scenes_.pop_back();
        if (top != runningScene_) exitAndCleanup(top, true);
        top->release();
    }
    nextScene_ = scenes_.back();
}

// Unlike popScene, this exits the top scene at once instead of at the next switch. The flag then
// tells the switch that the work is done. A transition scene is left for the switch to exit.
void Director::popSceneAndCleanup() {
    if (scenes_.empty()) return;
    Scene* top = scenes_.back();
    if (!top->isTransitionScene()) {
        exitAndCleanup(top, true);
        if (top == runningScene_) runningSceneFinished_ = true;
    }
    scenes_.pop_back();
    if (scenes_.empty()) {
        top->release();
        end();
        return;
    }
    nextScene_ = scenes_.back();
    top->release();
}

void Director::popAllAndRunWithScene(Scene* scene) {
    if (!scene) return;
    // Retained before the old entries are released, because the new scene may itself be on the old
    // stack.
    scene->retain();
    std::vector<Scene*> old;
    old.swap(scenes_);
    // The loop stops short of the top entry. If that one is running, the next switch exits it.
    for (std::size_t i = 0; i + 1 < old.size(); ++i) {
        exitAndCleanup(old[i], true);
        if (old[i] == runningScene_) runningSceneFinished_ = true;
    }
    // A top that never ran gets no scene switch to clean it up.
    if (!old.empty() && old.back() != runningScene_ && old.back() != scene)
        exitAndCleanup(old.back(), true);
    scenes_.push_back(scene);
    nextScene_ = scene;
    for (Scene* s : old) s->release();
}

bool Director::isSceneOnStack(const std::function<bool(Scene*)>& predicate) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](Scene* s) { return predicate(s); });
}

// Searches from the top, so the match nearest the top wins. For A, B, C, D with a match on B, D
// and C are exited and popped, and the transition takes B's place until finishTransition puts a
// scene back there. A match on the top itself changes nothing, and no match ends the director.
void Director::popToFirstSceneWithTransition(
    const std::function<bool(Scene*)>& predicate,
    const std::function<Scene*(float, Scene*)>& makeTransition, float duration) {
    // The stack size stands for "no match", since no entry has that index.
    std::size_t match = scenes_.size();
    for (std::size_t i = scenes_.size(); i-- > 0;)
        if (predicate(scenes_[i])) {
            match = i;
            break;
        }
    if (match == scenes_.size()) {
        end();
        return;
    }
    if (match + 1 == scenes_.size()) return;
    while (scenes_.size() > match + 1) {
        Scene* top = scenes_.back();
        scenes_.pop_back();
        exitAndCleanup(top, true);
        if (top == runningScene_) runningSceneFinished_ = true;
        top->release();
    }
    Scene* target = scenes_.back();
    Scene* transition = makeTransition(duration, target);
    if (!transition) {
        // Without a transition the scene is shown directly.
        transition = target;
    }
    // Retaining before releasing matters when no transition was made: both pointers are then the
    // same scene, and the other order could free it.
    transition->retain();
    scenes_.back() = transition;
    target->release();
    nextScene_ = transition;
}

// A transition that has been popped in the meantime is ignored. If another scene was pushed above
// it, only its entry is swapped and no switch is requested, so the upper scene keeps running.
void Director::finishTransition(Scene* transition, Scene* inScene) {
    auto it = std::find(scenes_.begin(), scenes_.end(), transition);
    if (it == scenes_.end() || !inScene) return;
    inScene->retain();
    *it = inScene;
    if (it + 1 == scenes_.end()) {
        nextScene_ = inScene;
    }
    transition->release();
}

bool Director::isRunningTransitionScene() const {
    return runningScene_ && runningScene_->isTransitionScene();
}

void Director::setNotificationNode(Node* node) { assignRetained(notificationNode_, node); }
void Director::setBackgroundNode(Node* node) { assignRetained(backgroundNode_, node); }

// ---- Window metrics -----------------------------------------------------------

void Director::setDesignResolutionSize(float width, float height) {
    winSize_ = Size(width, height);
}
void Director::setFrameSize(float width, float height) { frameSize_ = Size(width, height); }
void Director::setContentScaleFactor(float scale) {
    if (scale > 0.f) contentScale_ = scale;
}

// Flips the vertical axis and keeps x: with a design height of 320, y = 20 becomes 300. The height
// is the design size, not the frame size, so points must be in design units. convertToUI does the
// same sum, so each undoes the other.
Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    return Vec2(viewPoint.x, winSize_.height - viewPoint.y);
}
Vec2 Director::convertToUI(const Vec2& glPoint) const {
    return Vec2(glPoint.x, winSize_.height - glPoint.y);
}

// Zero, negative and NaN intervals are ignored and the old one stays. The interval is also the
// time step of the mainLoop that takes no argument.
void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) animationInterval_ = seconds;
}

// The view is stored without a reference. Setting one overwrites both the frame size and the
// design size, so a different design size must be set afterwards. Null only detaches the view and
// keeps the sizes.
void Director::setOpenGLView(GLView* view) {
    openGLView_ = view;
    if (view == nullptr) return;
    const Size& frame = view->getFrameSize();
    setFrameSize(frame.width, frame.height);
    setDesignResolutionSize(frame.width, frame.height);
}

void Director::setTouchEnabled(bool on) { touchDispatcher_->setDispatchEvents(on); }
bool Director::isTouchEnabled() const { return touchDispatcher_->isDispatchEvents(); }
unsigned long Director::getTouchSwitchCount() const { return touchDispatcher_->getSwitchCount(); }

}  // namespace engine
