/*
 * Takes a screen from initialisation to destruction and ties it to its layout, its server replies
 * and the screens around it. doinit() runs onInit() and applies the orientation; onEnter()
 * schedules the frame step, which polls replies before it updates, and onExit() unschedules it.
 * Handler names in a layout resolve to member functions of the screen, and named nodes go into its
 * control registry. prepareVisit() follows the parent links and has the screens below a
 * see-through one painted into one render texture. That texture, its current user and its lock are
 * static, so they are shared by all screens.
 */
#include "quorvel/scene/Scene.h"

#include <algorithm>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/GLProgram.h"
#include "engine/Recorder.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/base/ClientObserver.h"
#include "quorvel/base/TutorialState.h"
#include "quorvel/controls/ZelkScriptTrigger.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/LayoutLoader.h"
#include "quorvel/util/SoundUtils.h"

namespace QuorvelLib {

float Scene::s_initScale = 1.0f;
engine::RenderTexture* Scene::s_parentBuffer = nullptr;
// The screen whose image the shared buffer holds, or null when the buffer must be painted again
// before use. It holds no reference, so the destructor has to clear it.
Scene* Scene::s_crtParentBufferUser = nullptr;
// Set while the buffer is being painted, so that an updateBackground() reached from inside that
// painting returns at once instead of starting a second pass into the same buffer.
bool Scene::s_lockBuffer = false;

namespace {
constexpr const char* kStepKey = "scheduleUpdate";
// GL_DEPTH24_STENCIL8: a combined 24-bit depth and 8-bit stencil buffer.
constexpr unsigned kDepth24Stencil8 = 0x88F0;

engine::TouchDispatcher* touchDispatcher() {
    return engine::Director::getInstance()->getTouchDispatcher();
}

// The design size, or the window while the screen setup has not run yet.
engine::Size designSize() {
    engine::Size size(Director::s_designWidth, Director::s_designHeight);
    // One missing dimension discards both: a design size of 0 by 320 gives the whole window size,
    // not a mix of the two.
    if (size.width <= 0.f || size.height <= 0.f)
        size = engine::Director::getInstance()->getWinSize();
    return size;
}
}  // namespace

Scene::~Scene() {
    // parentScene is a plain pointer unless ownsParentReference says this screen holds a reference
    // on it; only then is there something to release.
    if (ownsParentReference && parentScene != nullptr) {
        ownsParentReference = false;
        parentScene->release();
    }
    // A later screen could be allocated at this address and would then pass for the one already
    // painted in the buffer.
    if (s_crtParentBufferUser == this) s_crtParentBufferUser = nullptr;
    // Drops a screen that was set with setNextScene() but never pushed or replaced to.
    engine::releaseAndClear(nextScene);
    engine::Accelerometer* accelerometer = engine::Director::getInstance()->getAccelerometer();
    // Another screen may have become the delegate since; its registration must survive this
    // destructor.
    if (accelerometer->getDelegate() == this) accelerometer->setDelegate(nullptr);
    clearHttpResponces();
}

Scene* Scene::doinit() {
    // On failure the object is neither released nor laid out here; the caller gets null and must
    // not show the screen.
    if (!onInit()) return nullptr;
    checkOrientation();
    return this;
}

// ---- Engine node callbacks -------------------------------------------------

void Scene::onEnter() {
    engine::Scene::onEnter();
    // Stack changes turn touch dispatch off for the whole director, and entering is what turns it
    // on again.
    engine::Director::getInstance()->setTouchEnabled(true);
    TutorialState::s_tutorialLogicLockTouch = false;
    schedule([this](float dt) { scheduleUpdate(dt); }, kStepKey);
    runningTime = 0.f;
    frameCount = 0;
    // Passes the flag back to its own setter: onExit() removed the delegate but kept the flag, and
    // the setter registers only a running screen, so this has to follow the engine's onEnter().
    setIsTouchEnabled(isTouchEnabled);
    checkOrientation();
    // onExit() raised this flag, so a first enter skips the return step and a later one runs it.
    // It is lowered after the hook, which can therefore still read it as true.
    if (hasPausedRunning) {
        onReturnRunning();
        hasPausedRunning = false;
    }
    if (TutorialState::s_crtTutorialStep == -2) TutorialState::s_crtTutorialStep = -1;
    onEnterExt();
    // Only screens on the stack are reported; the overlay is not one.
    if (!Director::s_sceneStack.empty() && Director::s_sceneStack.back() == this)
        ClientObserver::current()->sceneEntered(this, ClientObserver::s_lastChange,
                                                Director::s_sceneStack.size());
}

void Scene::onExit() {
    onExitExt();
    // The flag stays set, so that the next enter registers the scene again.
    if (isTouchEnabled) touchDispatcher()->removeDelegate(this);
    // Unlike the touch flag, the accelerometer flag is lost here; a screen that wants it must
    // enable it again after each enter.
    setAccelerometerEnabled(false);
    unschedule(kStepKey);
    runningTime = 0.f;
    frameCount = 0;
    hasPausedRunning = true;
    engine::Scene::onExit();
}

void Scene::cleanup() {
    stopAnimation();
    engine::Scene::cleanup();
}

void Scene::scheduleUpdate(float dt) {
    // While a transition runs, the whole step is skipped: time and frame count stand still,
    // replies stay queued and onUpdate() is not called.
    if (Director::isRunningTransitionScene()) return;
    runningTime += dt;
    frameCount += 1;
    if (useGrayBuffer && timeUniformLocation != -1 && s_parentBuffer != nullptr) {
        // Headless programs keep no uniform values; making the program current
        // is what remains observable.
        engine::Sprite* sprite = s_parentBuffer->getSprite();
        if (sprite != nullptr && sprite->getShaderProgram() != nullptr)
            sprite->getShaderProgram()->use();
    }
    // A reply hook may take this screen off the stack; it must then not run
    // its return step or update as if it were still showing.
    retain();
    checkHttpResponces();
    if (isRunning()) stepOnce(dt);
    // This may drop the last reference, so no member may be touched after it.
    release();
}

void Scene::stepOnce(float dt) {
    // onEnter() has already lowered the flag, so it is up here only if it was raised again while
    // the screen was showing, for example through setHasPausedRunning().
    if (hasPausedRunning) {
        onReturnRunning();
        hasPausedRunning = false;
    }
    onUpdate(dt);
    SoundUtils::updateVolume(dt);
}

// ---- Field pairs and default hooks -----------------------------------------

bool Scene::getIsTouchEnabled() const { return isTouchEnabled; }
float Scene::getRunningTime() const { return runningTime; }
void Scene::setRunningTime(float value) { runningTime = value; }
uint8_t Scene::getBlackBgAlpha() const { return blackBgAlpha; }
// The cast restores values above 127 where char is signed: 200 arrives as -56 and is stored as 200
// again.
void Scene::setBlackBgAlpha(char value) { blackBgAlpha = static_cast<uint8_t>(value); }
bool Scene::getCurrentIsPortrait() const { return currentIsPortrait; }
void Scene::setCurrentIsPortrait(bool value) { currentIsPortrait = value; }
engine::Node* Scene::getRoot() const { return root; }
void Scene::setRoot(engine::Node* value) { root = value; }
int Scene::getFrameCount() const { return frameCount; }
void Scene::setFrameCount(int value) { frameCount = value; }
Scene* Scene::getParentScene() const { return parentScene; }
// Neither retains the new parent nor releases the old one, and leaves ownsParentReference as it
// is. Whoever changes the link must keep that flag true to the reference actually held.
void Scene::setParentScene(Scene* value) { parentScene = value; }
Scene* Scene::getChildScene() const { return childScene; }
void Scene::setChildScene(Scene* value) { childScene = value; }
bool Scene::getHasPausedRunning() const { return hasPausedRunning; }
void Scene::setHasPausedRunning(bool value) { hasPausedRunning = value; }
bool Scene::getUseGrayBuffer() const { return useGrayBuffer; }
void Scene::setUseGrayBuffer(bool value) { useGrayBuffer = value; }
bool Scene::onInit() { return true; }
void Scene::onEnterExt() {}
void Scene::onExitExt() {}
void Scene::onReturnRunning() {}
bool Scene::setInitParams() { return true; }
void Scene::onUpdate(float) {}
void Scene::registerCommonCallBackFuncs() {}
void Scene::registerCallBackFuncs() {}
void Scene::editBoxEditingDidBegin(engine::TextInputBox*) {}
void Scene::editBoxEditingDidEnd(engine::TextInputBox*) {}
void Scene::editBoxTextChanged(engine::TextInputBox*, const std::string&) {}
void Scene::editBoxReturn(engine::TextInputBox*) {}
void Scene::onSimpleAnimationEnd() {}
void Scene::didAccelerate(const engine::Acceleration&) {}
void Scene::beforeRenderAsParent() {}
void Scene::afterRenderAsParent() {}
void Scene::logicActive() {}
void Scene::logicInactive() {}

void Scene::registerWithTouchDispatcher() { touchDispatcher()->addStandardDelegate(this, 1024); }

void Scene::setIsTouchEnabled(bool on) {
    // Stored even when the screen is not running, since onEnter() reads it to decide on
    // registration.
    isTouchEnabled = on;
    if (on) {
        // A screen built but not shown registers on its enter; registered
        // now, the dispatcher would hold it even if it is never shown.
        if (isRunning() && !touchDispatcher()->isDelegateRegistered(this))
            registerWithTouchDispatcher();
    } else {
        touchDispatcher()->removeDelegate(this);
    }
}

// ---- Layout binding --------------------------------------------------------

engine::MenuHandler Scene::onResolveMenuSelector(engine::Ref*, const std::string& name) {
    MenuSelector selector = getMenuEventHandle(name);
    // An unknown name gives an empty handler rather than an error.
    if (selector == nullptr) return {};
    engine::Ref* self = this;
    // The handler captures the screen without retaining it, so it must not be called after the
    // screen is gone.
    return [self, selector](engine::Ref* sender) { (self->*selector)(sender); };
}

engine::ControlHandler Scene::onResolveControlSelector(engine::Ref*, const std::string& name) {
    ControlSelector selector = getControlEventHandle(name);
    if (selector == nullptr) return {};
    engine::Ref* self = this;
    return [self, selector](engine::Ref* sender, unsigned events) {
        (self->*selector)(sender, events);
    };
}

engine::CallFuncHandler Scene::onResolveCallFuncSelector(engine::Ref*, const std::string& name) {
    CallFuncSelector selector = getCallFuncHandle(name);
    if (selector == nullptr) return {};
    // End of the filled part of the table. The search covers only that part, so a selector
    // resolved twice shares one slot.
    const auto resolved = resolvedSelectors_.begin() + static_cast<std::ptrdiff_t>(resolvedCount_);
    auto at = std::find(resolvedSelectors_.begin(), resolved, selector);
    // With three selectors stored and no match, the search stops at slot 3; the new selector is
    // written there, so the iterator already points at it. With a full table nothing is stored and
    // the fallback below captures the selector itself.
    if (at == resolved && resolvedCount_ < kResolvedRoom) resolvedSelectors_[resolvedCount_++] = selector;
    if (at != resolvedSelectors_.end()) {
        // The screen and a place: small enough for the handler's own room.
        Scene* screen = this;
        // The handler looks the selector up by this index at call time, so a filled slot must keep
        // its selector as long as handlers exist.
        const std::size_t place = static_cast<std::size_t>(at - resolvedSelectors_.begin());
        return [screen, place](engine::Node* node) {
            engine::Ref* self = screen;
            (self->*(screen->resolvedSelectors_[place]))(node);
        };
    }
    engine::Ref* self = this;
    return [self, selector](engine::Node* node) { (self->*selector)(node); };
}

bool Scene::onAssignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    regeisterControl(memberName, node);
    // A script trigger of the screen's layout counts the screen's timelines.
    if (auto* trigger = dynamic_cast<ZelkScriptTrigger*>(node)) trigger->setActorHolder(this);
    // Reports the name as taken in every case, whether or not the screen has a use for it.
    return true;
}

// ---- Orientation -----------------------------------------------------------

bool Scene::shouldRotateScene(bool portrait) { return portrait; }
void Scene::rotateToOrientation(bool portrait) { autoUIRotate(portrait); }

void Scene::autoUIRotate(bool portrait) {
    // Layouts can carry a model node per orientation: in portrait a node named title takes its
    // placement from title._P, in landscape from title._L. A node without a model stays as it is.
    const char* suffix = portrait ? "._P" : "._L";
    for (const auto& [name, node] : name2ControlMap) {
        if (node == nullptr) continue;
        engine::Node* model = getControlByName<engine::Node>(name + suffix);
        if (model == nullptr || model == node) continue;
        node->setPosition(model->getPosition());
        node->setRotation(model->getRotation());
        node->setScaleX(model->getScaleX());
        node->setScaleY(model->getScaleY());
        // A model with zero width carries no size of its own, so the node keeps its size.
        if (model->getContentSize().width != 0.f) node->setContentSize(model->getContentSize());
    }
}

void Scene::checkOrientation() {
    if (root == nullptr) return;
    // Compares the device size, not the design size. 640 by 960 is portrait; a square device
    // counts as landscape because the test is strict.
    rotateToOrientation(Director::s_deviceWidth < Director::s_deviceHeight);
}

// ---- Result callbacks and stack helpers ------------------------------------

void Scene::regCallback(const std::string& name, engine::Ref* target, ObjectSelector selector) {
    // The two maps share their keys and must be written together; registering a name again
    // replaces both its target and its selector.
    callbackTargets[name] = target;
    callbackSelectors[name] = selector;
}

void Scene::callCallBack(const std::string& name, engine::Ref* object) {
    auto target = callbackTargets.find(name);
    if (target == callbackTargets.end() || target->second == nullptr) return;
    auto selector = callbackSelectors.find(name);
    if (selector == callbackSelectors.end() || selector->second == nullptr) return;
    // Both are copied out of the maps first, so the handler may register callbacks again without
    // disturbing the call in progress.
    engine::Ref* receiver = target->second;
    ObjectSelector handler = selector->second;
    (receiver->*handler)(object);
}

void Scene::setNextScene(Scene* scene) { engine::assignRetained(nextScene, scene); }

void Scene::onPush() {
    if (nextScene == nullptr) return;
    Scene* scene = nextScene;
    // The reference moves to the local before the push, so a nested call finds nothing to push
    // twice. If the transition guard refuses the push, the screen is still given up and must be
    // set again.
    nextScene = nullptr;
    Director::pushScene(scene);
    scene->release();
}

void Scene::onReplace() {
    if (nextScene == nullptr) return;
    Scene* scene = nextScene;
    nextScene = nullptr;
    Director::replaceScene(scene);
    // Only the local is used after the replacement, so no member is read should the change let go
    // of this screen.
    scene->release();
}

void Scene::onPop() {
    engine::Director::getInstance()->setTouchEnabled(false);
    Director::popScene();
}

void Scene::onPopScene(engine::Node*) { onPop(); }

// ---- Accelerometer ---------------------------------------------------------

bool Scene::isAccelerometerEnabled() const { return accelerometerEnabled; }

void Scene::setAccelerometerEnabled(bool on) {
    // Enabling twice does not take the delegate back from another screen; the flag has to go off
    // and on again for that.
    if (on == accelerometerEnabled) return;
    accelerometerEnabled = on;
    engine::Accelerometer* accelerometer = engine::Director::getInstance()->getAccelerometer();
    if (on)
        accelerometer->setDelegate(this);
    else if (accelerometer->getDelegate() == this)
        accelerometer->setDelegate(nullptr);
}

void Scene::setAccelerometerInterval(double seconds) {
    // A request made while the accelerometer is off or the screen is not running is dropped, not
    // remembered.
    if (!accelerometerEnabled || !isRunning()) return;
    engine::Director::getInstance()->getAccelerometer()->setAccelerometerInterval(
        static_cast<float>(seconds));
}

// ---- Backdrop --------------------------------------------------------------

void Scene::loadCCB(const std::string& path) { LayoutLoader::loadCCB(this, path); }

void Scene::registerExtraNodeLoaders() { LayoutLoader::registerExtraNodeLoaders(); }

// Paints nothing itself; it makes the next updateBackground() repaint although the screen below is
// the same.
void Scene::refreshParentBuffer() { s_crtParentBufferUser = nullptr; }

void Scene::prepareVisit() {
    // Example: B showed A behind it, so the buffer holds A. Once B is popped and A is drawn
    // directly, the backdrop must go, or A's old image would remain behind it.
    if (s_crtParentBufferUser == this) {
        // Its own image is in the buffer: it is the running screen again.
        s_crtParentBufferUser = nullptr;
        engine::Director::getInstance()->setBackgroundNode(nullptr);
    }
    if (getShouldRenderParent()) {
        updateBackground();
    } else if (parentScene != nullptr) {
        // A screen that hides its parent still passes the call down, so a lower screen can refresh
        // or drop the backdrop.
        parentScene->prepareVisit();
    }
}

void Scene::updateBackground() {
    if (!getShouldRenderParent() || parentScene == nullptr) return;
    if (s_lockBuffer) return;
    s_lockBuffer = true;
    const engine::Size size = designSize();
    // Made once, at the design size of that moment. The extra reference keeps it between frames;
    // if creation fails, the painting is skipped and the next call tries again.
    if (s_parentBuffer == nullptr) {
        s_parentBuffer = engine::RenderTexture::create(
            static_cast<int>(size.width), static_cast<int>(size.height),
            engine::Texture2D::PixelFormat::RGBA8888, kDepth24Stencil8);
        if (s_parentBuffer != nullptr) s_parentBuffer->retain();
    }
    Scene* below = parentScene;
    // The backdrop is a still image: it is painted once for a given screen below and reused until
    // that screen changes or the user is reset.
    if (s_parentBuffer != nullptr && below != s_crtParentBufferUser) {
        // Detached without cleanup before it becomes the drawing target, then installed again as
        // background node below.
        s_parentBuffer->removeFromParentAndCleanup(false);
        s_parentBuffer->beginWithClear(0.f, 0.f, 0.f, 1.f, 0.f, 0);
        renderParent();
        s_parentBuffer->end();
        s_crtParentBufferUser = below;
        if (s_parentBuffer->getTexture() != nullptr)
            s_parentBuffer->getTexture()->setAntiAliasTexParameters();
        // Centred on the design area: for 480 by 320 it sits at 240, 160.
        s_parentBuffer->setPosition(size.width * 0.5f, size.height * 0.5f);
        s_parentBuffer->setScale(1.0f);
        engine::Director::getInstance()->setBackgroundNode(s_parentBuffer);
    }
    s_lockBuffer = false;
}

void Scene::renderParent() {
    // The chain of screens shown through each other, stopping at the first
    // that does not show its own parent.
    std::vector<Scene*> below;
    for (Scene* scene = this;
         scene != nullptr && scene->getShouldRenderParent() && scene->parentScene != nullptr;
         scene = scene->parentScene) {
        // A screen that hides its own parent is still added; only the walk ends there. If C shows
        // B and B shows A, the list is B, A; if B hides A, it is B alone.
        below.push_back(scene->parentScene);
    }
    engine::Recorder& recorder = *engine::Director::getInstance()->getRecorder();
    // Walked backwards so that the furthest screen is drawn first and nearer ones cover it.
    for (auto it = below.rbegin(); it != below.rend(); ++it) {
        Scene* scene = *it;
        scene->beforeRenderAsParent();
        scene->visit(recorder, scene->getParent() != nullptr
                                   ? scene->getParent()->nodeToWorldTransform()
                                   : engine::AffineTransform::identity());
        scene->afterRenderAsParent();
    }
}

// ---- Class-wide helpers ----------------------------------------------------

Scene* Scene::getScene(engine::Node* node) {
    // The walk starts at the node itself, so a screen passed in is its own answer; with nested
    // screens the innermost wins.
    for (engine::Node* n = node; n != nullptr; n = n->getParent())
        if (auto* scene = dynamic_cast<Scene*>(n)) return scene;
    return nullptr;
}

void Scene::checking(engine::Node* node, CallFuncSelector selector) {
    if (node == nullptr || selector == nullptr) return;
    auto* call = engine::CallFunc::create([node, selector]() { (node->*selector)(node); });
    auto* wait = engine::DelayTime::create(0.2f);
    // The call comes before the wait, so the first check runs without the 0.2 second delay and
    // then about five times a second until the node's action is stopped.
    node->runAction(engine::RepeatForever::create(engine::Sequence::create({call, wait})));
}

}  // namespace QuorvelLib
