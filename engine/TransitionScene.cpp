/*
 * Plays a timed change between two scenes while itself being the running scene. setOutgoing must
 * come before onEnter, which starts the incoming scene and applies progress 0; update then
 * advances the time and passes progress to applyProgress, where subclasses move, scale or hide the
 * scenes. At the end finish restores both poses and hands the incoming scene to the director.
 * onExit and cleanup read finished_ to tell a completed run from one cut short. Both scenes are
 * held by reference until the destructor.
 */
#include "engine/TransitionScene.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Recorder.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;

}  // namespace

// Each subclass's create() needs its protected constructor.
#define KV_TRANSITION_CREATE(Type)                       \
    Type* Type::create(float duration, Scene* inScene) { \
        Type* t = new Type();                            \
        if (t->initWithDuration(duration, inScene)) {    \
            t->autorelease();                            \
            return t;                                    \
        }                                                \
        delete t;                                        \
        return nullptr;                                  \
    }

KV_TRANSITION_CREATE(TransitionScene)
KV_TRANSITION_CREATE(TransitionFade)
KV_TRANSITION_CREATE(TransitionFadeUp)
KV_TRANSITION_CREATE(TransitionFlipX)
KV_TRANSITION_CREATE(TransitionZoomFlipX)
KV_TRANSITION_CREATE(TransitionSlideInR)
#undef KV_TRANSITION_CREATE

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    // Refusing itself as the incoming scene prevents a reference cycle and endless recursion in
    // visit.
    if (!inScene || inScene == this || !Scene::init()) return false;
    duration_ = std::max(0.f, duration);
    assignRetained(inScene_, inScene);
    return true;
}

TransitionScene::~TransitionScene() {
    releaseAndClear(inScene_);
    releaseAndClear(outScene_);
}

float TransitionScene::getProgress() const {
    // Also keeps a zero duration out of the division: progress is 0 until finished, then 1.
    // Otherwise 0.5 of 2 seconds gives 0.25.
    if (finished_ || duration_ <= 0.f) return finished_ ? 1.f : 0.f;
    return std::min(1.f, elapsed_ / duration_);
}

void TransitionScene::setOutgoing(Scene* outScene, bool cleanupOnExit) {
    // The same scene in both roles counts as incoming only, or finish would hide the scene it has
    // just brought in.
    if (outScene == inScene_) outScene = nullptr;
    assignRetained(outScene_, outScene);
    cleanupOutgoing_ = cleanupOnExit;
}

void TransitionScene::resetPose(Scene* scene) {
    if (!scene) return;
    scene->setPosition(Vec2());
    scene->setScale(1.f);
    scene->setRotation(0.f);
    scene->setVisible(true);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (outScene_ && outScene_->isRunning()) outScene_->onExitTransitionDidStart();
    resetPose(inScene_);
    if (!inScene_->isRunning()) inScene_->onEnter();
    // Sets the starting pose before the first update, so the incoming scene does not show in its
    // final place.
    applyProgress(0.f);
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // The small tolerance absorbs rounding in the summed steps, saving an extra frame. With a zero
    // duration the first update finishes.
    const bool done = elapsed_ + 1e-5f >= duration_;
    applyProgress(done ? 1.f : getProgress());
    if (done) finish();
}

void TransitionScene::finish() {
    // Set before the director is called, so an exit during that call takes the completed path.
    finished_ = true;
    unscheduleUpdate();
    resetPose(inScene_);
    resetPose(outScene_);
    // Must follow resetPose, which makes the scene visible.
    if (outScene_) outScene_->setVisible(false);
    Director::getInstance()->finishTransition(this, inScene_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (outScene_ && outScene_->isRunning()) {
        outScene_->onExit();
        // Undoes the hiding, so a scene that is kept can be shown again later.
        outScene_->setVisible(true);
    }
    if (finished_) {
        inScene_->onEnterTransitionDidFinish();
    } else if (inScene_->isRunning()) {
        // Cut short by another scene switch: the incoming scene leaves too.
        inScene_->onExitTransitionDidStart();
        inScene_->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (cleanupOutgoing_ && outScene_) outScene_->cleanup();
    // After a completed run the incoming scene lives on, so it is cleaned up only when the
    // transition was cut short.
    if (!finished_) inScene_->cleanup();
}

void TransitionScene::visit(Recorder& recorder, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    drawScenes(recorder, AffineTransform::concat(nodeToParentTransform(), parentToWorld));
}

void TransitionScene::applyProgress(float) {}

void TransitionScene::drawScenes(Recorder& recorder, const AffineTransform& toWorld) {
    if (outScene_) outScene_->visit(recorder, toWorld);
    inScene_->visit(recorder, toWorld);
}

// ---- Fade -----------------------------------------------------------------------

TransitionFade* TransitionFade::create(float duration, Scene* inScene, const Color3B& color) {
    TransitionFade* t = create(duration, inScene);
    if (t) {
        // The layer was already built with the default colour during init, so both the field and
        // the layer need updating.
        t->color_ = color;
        t->layer_->setColor(color);
    }
    return t;
}

bool TransitionFade::initWithDuration(float duration, Scene* inScene) {
    if (!TransitionScene::initWithDuration(duration, inScene)) return false;
    layer_ = LayerColor::create(Color4B(color_, 0));
    layer_->setName("TransitionFade");
    // create returns an autoreleased layer; this reference lasts until the destructor.
    layer_->retain();
    return true;
}

TransitionFade::~TransitionFade() { releaseAndClear(layer_); }

void TransitionFade::applyProgress(float p) {
    // Out to the colour over the first half, in from it over the second.
    const bool firstHalf = p < 0.5f;
    if (outScene_) outScene_->setVisible(firstHalf);
    inScene_->setVisible(!firstHalf);
    // Peaks at 1 in the middle: p = 0.25 and p = 0.75 both give 0.5, an opacity of 128.
    const float cover = firstHalf ? p * 2.f : (1.f - p) * 2.f;
    layer_->setOpacity(
        static_cast<uint8_t>(std::lround(std::min(1.f, std::max(0.f, cover)) * 255.f)));
}

void TransitionFade::drawScenes(Recorder& recorder, const AffineTransform& toWorld) {
    TransitionScene::drawScenes(recorder, toWorld);
    // Drawn last so that it covers both scenes.
    layer_->visit(recorder, toWorld);
}

// ---- Fade up ----------------------------------------------------------------

void TransitionFadeUp::applyProgress(float p) {
    // A timed cut: the outgoing scene for the first half, then the incoming.
    if (outScene_) outScene_->setVisible(p < 0.5f);
    inScene_->setVisible(p >= 0.5f);
}

void TransitionFadeUp::drawScenes(Recorder& recorder, const AffineTransform& toWorld) {
    TransitionScene::drawScenes(recorder, toWorld);
}

// ---- Flips --------------------------------------------------------------------

void TransitionFlipX::applyProgress(float p) {
    const bool firstHalf = p < 0.5f;
    // Width goes from 1 at the start through 0 at the midpoint, where the scenes swap unseen, and
    // back to 1.
    const float turn = std::fabs(std::cos(p * kPi));
    if (outScene_) {
        outScene_->setVisible(firstHalf);
        outScene_->setScaleX(turn);
    }
    inScene_->setVisible(!firstHalf);
    inScene_->setScaleX(p >= 1.f ? 1.f : turn);
}

void TransitionZoomFlipX::applyProgress(float p) {
    const bool firstHalf = p < 0.5f;
    const float turn = std::fabs(std::cos(p * kPi));
    // Shrinks to 0.5 at the midpoint; the exact end value avoids leftover rounding from the sine.
    const float zoom = p >= 1.f ? 1.f : 1.f - 0.5f * std::sin(p * kPi);
    if (outScene_) {
        outScene_->setVisible(firstHalf);
        outScene_->setScale(turn * zoom, zoom);
    }
    inScene_->setVisible(!firstHalf);
    if (p >= 1.f)
        inScene_->setScale(1.f);
    else
        inScene_->setScale(turn * zoom, zoom);
}

// ---- Slide in -----------------------------------------------------------------

void TransitionSlideInR::applyProgress(float p) {
    const float w = Director::getInstance()->getWinSize().width;
    // With a width of 400, p = 0.25 puts the scene at x = 300; the outgoing one stays still
    // beneath it.
    inScene_->setPosition(Vec2(p >= 1.f ? 0.f : w * (1.f - p), 0.f));
}

}  // namespace engine
