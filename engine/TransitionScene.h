// Scene transitions: a scene that shows the outgoing scene and the incoming
// one for a while, then hands over to the incoming one.
//
// Callback order for a switch from A to a transition into B:
//   A.onExitTransitionDidStart, B.onEnter   (first frame of the transition)
//   ... B (and A) run their timers while the transition plays ...
//   A.onExit, B.onEnterTransitionDidFinish  (frame after it finished)
//   A.cleanup                                (when the switch was a replace or pop)
// Without a transition, the switch is: A.onExitTransitionDidStart, A.onExit,
// A.cleanup (replace or pop only), B.onEnter, B.onEnterTransitionDidFinish.
#pragma once

#include "engine/Scene.h"

namespace engine {

class LayerColor;

class TransitionScene : public Scene {
public:
    // A plain timed transition: the incoming scene is drawn over the outgoing.
    static TransitionScene* create(float duration, Scene* inScene);
    virtual bool initWithDuration(float duration, Scene* inScene);
    ~TransitionScene() override;

    bool isTransitionScene() const override { return true; }
    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    // 0 at the start, 1 when finished.
    float getProgress() const;
    bool isFinished() const { return finished_; }

    // Set by the Director when it switches to this transition: the scene
    // being left, and whether it is cleaned up when the transition ends.
    void setOutgoing(Scene* outScene, bool cleanupOnExit);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Recorder& recorder, const AffineTransform& parentToWorld) override;

protected:
    TransitionScene() = default;
    // Poses the two scenes for progress p in [0,1].
    virtual void applyProgress(float p);
    // Draws the two scenes (and any effect) as posed.
    virtual void drawScenes(Recorder& recorder, const AffineTransform& parentToWorld);
    void finish();
    static void resetPose(Scene* scene);

    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;
    float duration_ = 0.f;
    float elapsed_ = 0.f;
    bool finished_ = false;
    bool cleanupOutgoing_ = false;
};

// Fades the outgoing scene out to a colour, then the incoming scene in.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* inScene);
    static TransitionFade* create(float duration, Scene* inScene, const Color3B& color);
    bool initWithDuration(float duration, Scene* inScene) override;
    ~TransitionFade() override;

protected:
    TransitionFade() = default;
    void applyProgress(float p) override;
    void drawScenes(Recorder& recorder, const AffineTransform& parentToWorld) override;

private:
    Color3B color_ = Color3B::BLACK;
    LayerColor* layer_ = nullptr;
};

// The incoming scene is revealed from the bottom up (timed; no tiles).
class TransitionFadeUp : public TransitionScene {
public:
    static TransitionFadeUp* create(float duration, Scene* inScene);

protected:
    TransitionFadeUp() = default;
    void applyProgress(float p) override;
    void drawScenes(Recorder& recorder, const AffineTransform& parentToWorld) override;
};

// The outgoing scene turns away around the vertical axis, then the incoming
// one turns in.
class TransitionFlipX : public TransitionScene {
public:
    static TransitionFlipX* create(float duration, Scene* inScene);

protected:
    TransitionFlipX() = default;
    void applyProgress(float p) override;
};

// A horizontal flip that also shrinks the scenes towards the middle.
class TransitionZoomFlipX : public TransitionScene {
public:
    static TransitionZoomFlipX* create(float duration, Scene* inScene);

protected:
    TransitionZoomFlipX() = default;
    void applyProgress(float p) override;
};

// The incoming scene slides in from the right over the outgoing one.
class TransitionSlideInR : public TransitionScene {
public:
    static TransitionSlideInR* create(float duration, Scene* inScene);

protected:
    TransitionSlideInR() = default;
    void applyProgress(float p) override;
};

}  // namespace engine
