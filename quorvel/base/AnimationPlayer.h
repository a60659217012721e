// Plays the named timelines of a layout through its timeline manager: by
// number or by name, a number of passes or forever, after a delay, optionally
// holding touch input off until the sequence ends, with a completion hook.
// It also pauses, resumes and stops whole node trees.
#pragma once

#include <string>
#include <vector>

#include "engine/LayoutInterfaces.h"
#include "engine/TimelineManager.h"

namespace engine {
class Node;
}

namespace QuorvelLib {

class AnimationPlayer : public engine::TimelineManagerDelegate {
public:
    AnimationPlayer() = default;
    AnimationPlayer(const AnimationPlayer&) = delete;
    AnimationPlayer& operator=(const AnimationPlayer&) = delete;

    // The end of one pass of the running sequence.
    void sequenceCompleted(const std::string& name) override;
    virtual engine::TimelineManager* getAnimationManager() const;
    // Holds one reference of the manager.
    virtual void setAnimationManager(engine::TimelineManager* manager);
    virtual int getCurrentActionId() const;
    virtual int getLoop() const;
    virtual int getLoopCount() const;
    virtual engine::LayoutSelectorResolver* getSelectorHander() const;
    virtual void setSelectorHander(engine::LayoutSelectorResolver* resolver);
    ~AnimationPlayer() override;
    // Called once a sequence has played all its passes; never for one played
    // forever.
    virtual void onAnimationComplete(const std::string& name, int sequenceId);

    // times 0 or less plays forever; delay in seconds.
    void playAction(int id, bool lock = false);
    void playActionWithTimes(int id, int times, bool lock = false);
    void playActionAfterDelay(int id, float delay, bool lock = false);
    void playActionWithTimesAfterDelay(int id, int times, float delay, bool lock = false);
    void playAction(const std::string& name, bool lock = false);
    void playActionWithTimes(const std::string& name, int times, bool lock = false);
    void playActionAfterDelay(const std::string& name, float delay, bool lock = false);
    void playActionWithTimesAfterDelay(const std::string& name, int times, float delay,
                                       bool lock = false);

    // Switches touch dispatch off until the sequence of that name ends.
    void lockTouch(const std::string& name);
    const std::string& getLockName() const { return lockName; }
    bool isCompleted() const { return completed; }

    // Null when the node, the sequence or the property has no keyframes.
    const std::vector<engine::Keyframe>* getNodeActionKeyFrame(
        engine::Node* node, int sequenceId, const std::string& propertyName) const;

    // The node and every descendant.
    static void pauseAnimation(engine::Node* node);
    static void resumeAnimation(engine::Node* node);
    static void stopAnimation(engine::Node* node);
    // The same on the node that carries this player; nothing when it is not one.
    void pauseAnimation();
    void resumeAnimation();
    // Also stops the running sequence and detaches from the manager.
    void stopAnimation();

protected:
    engine::TimelineManager* animationManager = nullptr;
    int currentActionId = -1;
    int loop = -1;
    int loopCount = 0;
    engine::LayoutSelectorResolver* selectorHander = nullptr;
    std::string lockName;
    bool completed = false;

private:
    void releaseTouchLock();
    engine::Node* carrier();
};

}  // namespace QuorvelLib
