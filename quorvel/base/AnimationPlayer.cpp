/*
 * Runs one sequence at a time on a timeline manager and counts its passes. The play methods all
 * lead to the one that takes a number, a count and a delay; it records the run, makes this player
 * the manager's delegate and starts the sequence. The manager reports back through
 * sequenceCompleted, which starts the next pass or ends the run. currentActionId is -1 when no run
 * is on record, and a non-empty lockName means this player has switched touch off. Without a
 * manager, play requests are dropped.
 */
#include "quorvel/base/AnimationPlayer.h"

#include "engine/Director.h"
#include "engine/Node.h"

namespace QuorvelLib {

AnimationPlayer::~AnimationPlayer() {
    if (animationManager != nullptr) {
        // The manager can live on through other references, so it must not keep a pointer to a
        // destroyed player. A delegate that has since taken this player's place is left alone.
        if (animationManager->getDelegate() == this) animationManager->setDelegate(nullptr);
        engine::releaseAndClear(animationManager);
    }
}

engine::TimelineManager* AnimationPlayer::getAnimationManager() const { return animationManager; }

void AnimationPlayer::setAnimationManager(engine::TimelineManager* manager) {
    // Setting the same manager again must not detach the delegate, or a running sequence could no
    // longer report its passes.
    if (manager == animationManager) return;
    if (animationManager != nullptr && animationManager->getDelegate() == this)
        animationManager->setDelegate(nullptr);
    engine::assignRetained(animationManager, manager);
}

int AnimationPlayer::getCurrentActionId() const { return currentActionId; }
int AnimationPlayer::getLoop() const { return loop; }
int AnimationPlayer::getLoopCount() const { return loopCount; }
engine::LayoutSelectorResolver* AnimationPlayer::getSelectorHander() const {
    return selectorHander;
}
void AnimationPlayer::setSelectorHander(engine::LayoutSelectorResolver* resolver) {
    selectorHander = resolver;
}
void AnimationPlayer::onAnimationComplete(const std::string&, int) {}

void AnimationPlayer::playAction(int id, bool lock) {
    playActionWithTimesAfterDelay(id, -1, 0.f, lock);
}
void AnimationPlayer::playActionWithTimes(int id, int times, bool lock) {
    playActionWithTimesAfterDelay(id, times, 0.f, lock);
}
void AnimationPlayer::playActionAfterDelay(int id, float delay, bool lock) {
    playActionWithTimesAfterDelay(id, -1, delay, lock);
}

void AnimationPlayer::playActionWithTimesAfterDelay(int id, int times, float delay, bool lock) {
    // A request for the sequence already on record is ignored, with its times, delay and lock, so
    // asking repeatedly does not restart it.
    if (id == currentActionId) return;
    // An id the manager does not know plays nothing and locks nothing.
    if (animationManager == nullptr || animationManager->getSequence(id) == nullptr) return;
    // The sequence being replaced will never reach its end, so its touch lock
    // would otherwise stay on for good.
    releaseTouchLock();
    completed = false;
    currentActionId = id;
    loop = times;
    loopCount = 0;
    animationManager->setDelegate(this);
    // Without a resolver of its own the player leaves the manager's resolver as it is.
    if (selectorHander != nullptr) animationManager->setSelectorResolver(selectorHander);
    if (!animationManager->runSequence(id, delay)) {
        // Back to -1, or the check at the top would turn away a second try with the same id.
        currentActionId = -1;
        return;
    }
    // Locked only after a successful start, as a sequence that never ran would not report the end
    // that gives touch back.
    if (lock) lockTouch(animationManager->getSequenceName(id));
}

void AnimationPlayer::playAction(const std::string& name, bool lock) {
    playActionWithTimesAfterDelay(name, -1, 0.f, lock);
}
void AnimationPlayer::playActionWithTimes(const std::string& name, int times, bool lock) {
    playActionWithTimesAfterDelay(name, times, 0.f, lock);
}
void AnimationPlayer::playActionAfterDelay(const std::string& name, float delay, bool lock) {
    playActionWithTimesAfterDelay(name, -1, delay, lock);
}
void AnimationPlayer::playActionWithTimesAfterDelay(const std::string& name, int times, float delay,
                                                    bool lock) {
    if (animationManager == nullptr) return;
    int id = animationManager->getSequenceId(name);
    // An unknown name stops here, before any state changes, so a run in progress goes on.
    if (id == -1) return;
    playActionWithTimesAfterDelay(id, times, delay, lock);
}

void AnimationPlayer::lockTouch(const std::string& name) {
    lockName = name;
    engine::Director::getInstance()->setTouchEnabled(false);
}

void AnimationPlayer::releaseTouchLock() {
    // A player that holds no lock leaves touch as it is, since something else may have switched it
    // off.
    if (lockName.empty()) return;
    lockName.clear();
    engine::Director::getInstance()->setTouchEnabled(true);
}

// With times 3, the first two passes bring loopCount to 1 and 2 and start the sequence again; the
// third ends the run. The delay given to the play call applies only to the first pass, as repeats
// start with 0.
void AnimationPlayer::sequenceCompleted(const std::string& name) {
    loopCount += 1;
    if (animationManager == nullptr) return;
    if (loop <= 0) {
        animationManager->runSequence(currentActionId, 0.f);
        // A sequence played forever has no last pass, so its lock is given back after the first
        // one.
        if (lockName == name) releaseTouchLock();
        return;
    }
    if (loopCount < loop) {
        animationManager->runSequence(currentActionId, 0.f);
        return;
    }
    // Cleared before the hook, so that the hook may start this sequence again.
    currentActionId = -1;
    // Set before the hook, so that isCompleted already answers true inside it.
    completed = true;
    const int passes = loop;
    onAnimationComplete(name, animationManager->getSequenceId(name));
    if (lockName == name) releaseTouchLock();
    loopCount = passes;
}

const std::vector<engine::Keyframe>* AnimationPlayer::getNodeActionKeyFrame(
    engine::Node* node, int sequenceId, const std::string& propertyName) const {
    if (animationManager == nullptr || node == nullptr) return nullptr;
    return animationManager->getKeyframes(node, sequenceId, propertyName);
}

// Visits the node first, then its children, depth first. The static forms act on nodes only: a
// player's currentActionId and pass count stay as they were.
void AnimationPlayer::pauseAnimation(engine::Node* node) {
    if (node == nullptr) return;
    node->pauseSchedulerAndActions();
    for (engine::Node* child : node->getChildren()) pauseAnimation(child);
}

void AnimationPlayer::resumeAnimation(engine::Node* node) {
    if (node == nullptr) return;
    node->resumeSchedulerAndActions();
    for (engine::Node* child : node->getChildren()) resumeAnimation(child);
}

void AnimationPlayer::stopAnimation(engine::Node* node) {
    if (node == nullptr) return;
    node->stopAllActions();
    for (engine::Node* child : node->getChildren()) stopAnimation(child);
}

// The player is not a node by itself. The cast finds the node when the complete object derives
// from both classes, and gives null otherwise.
engine::Node* AnimationPlayer::carrier() { return dynamic_cast<engine::Node*>(this); }

void AnimationPlayer::pauseAnimation() { pauseAnimation(carrier()); }
void AnimationPlayer::resumeAnimation() { resumeAnimation(carrier()); }

void AnimationPlayer::stopAnimation() {
    if (engine::Node* node = carrier()) stopAnimation(node);
    if (animationManager != nullptr) {
        // The sequence must not run on and report to a player that has stopped.
        if (currentActionId != -1) animationManager->stopAll();
        animationManager->setDelegate(nullptr);
    }
    // With -1 the same sequence can be started again, and that play call also makes this player
    // the manager's delegate once more.
    currentActionId = -1;
    // A stopped sequence never ends, so its touch lock is given back here.
    releaseTouchLock();
}

}  // namespace QuorvelLib
