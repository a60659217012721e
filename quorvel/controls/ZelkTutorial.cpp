/*
 * Runs a tutorial step as a state machine that the scheduler drives through onUpdate. checkOpen
 * decides whether the step may open and loads its pointer actor; the state then goes from
 * STATE_BEGINNING through STATE_RUNNING to STATE_ENDING, and endStep makes the next step current.
 * Steps meet only through inherited statics: the current step id, the waiting steps and the shown
 * steps. An update can change those maps, so the update loops walk a copy of the ids. Touch goes
 * off between main steps under a one-shot time-out that outlives the step that started it.
 */
#include "quorvel/controls/ZelkTutorial.h"

#include <cstdio>
#include <vector>

#include "engine/Director.h"
#include "engine/LayoutReader.h"
#include "engine/Scheduler.h"
#include "quorvel/base/Create.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkScript.h"
#include "quorvel/controls/ZelkTutorialDelegate.h"
#include "quorvel/scene/Scene.h"
#include "quorvel/script/ScriptEngine.h"

namespace QuorvelLib {

namespace {

const char* const kUpdateKey = "ZelkTutorial::onUpdate";
const char* const kTouchTimeoutKey = "ZelkTutorial::touchLockTimeout";
// Ids up to and including 19999 open only while s_enableTutorial is set, and they lock touch when
// they hand over to a next step. Id 20000 and above skip both rules.
const int kLastMainStep = 19999;

// The scheduler target of the touch time-out, which belongs to no step.
int g_touchTimeoutTarget = 0;

// Whether touch is off by the tutorial's own hand, and the switch count just
// after the tutorial set it: once anyone else sets the switch, the lock in
// force is theirs, and the time-out must leave it alone.
bool g_tutorialHoldsTouch = false;
unsigned long g_tutorialTouchStamp = 0;

// The flag alone is not enough. If the tutorial's stamp is 7 and another caller's switch raises
// the count to 8, this returns false although the flag is still true.
bool tutorialHoldsTouch(const engine::Director* director) {
    return g_tutorialHoldsTouch && director->getTouchSwitchCount() == g_tutorialTouchStamp;
}

// Ownership is worked out before the switch is set and the stamp is read after it; in another
// order the tutorial would mistake its own change for someone else's. A second call under the
// tutorial's own lock keeps the ownership.
void tutorialTouchOff(engine::Director* director) {
    // Touch already off under another lock stays that lock's to give back.
    const bool ours = director->isTouchEnabled() || tutorialHoldsTouch(director);
    director->setTouchEnabled(false);
    g_tutorialHoldsTouch = ours;
    g_tutorialTouchStamp = director->getTouchSwitchCount();
}

// A node's position is given in its parent's space, so the parent does the conversion. A node
// without a parent has its position returned unchanged.
engine::Vec2 worldPositionOf(const engine::Node* node) {
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// A snapshot of the keys. onUpdate can open a step, which adds to the active map, or end one,
// which erases from it, so walking the map itself could leave the loop on a dead iterator.
std::vector<int> idsOf(const std::map<int, ZelkTutorial*>& steps) {
    std::vector<int> ids;
    ids.reserve(steps.size());
    for (const auto& entry : steps) ids.push_back(entry.first);
    return ids;
}

// Runs onUpdate(0) on the steps listed now under these ids; a step that went
// away meanwhile is skipped.
void updateListed(const std::vector<int>& ids, const std::map<int, ZelkTutorial*>& steps) {
    for (int id : ids) {
        auto it = steps.find(id);
        if (it != steps.end() && it->second) it->second->onUpdate(0.f);
    }
}

// A missing actor counts as finished too, so a step without one moves on instead of waiting for a
// timeline that cannot end.
bool playsNothing(Actor* actor) {
    return !actor || actor->getCurrentActionId() == -1 || actor->isCompleted();
}

}  // namespace

ZelkTutorial* ZelkTutorial::create() {
    auto* step = new ZelkTutorial();
    return finishCreate(step, step->init());
}

ZelkTutorial::~ZelkTutorial() {
    // Only this node's own entries: a later node with the same id keeps its.
    auto waiting = s_waitingTutorials.find(tutorialId);
    if (waiting != s_waitingTutorials.end() && waiting->second == this)
        s_waitingTutorials.erase(waiting);
    auto active = s_activeTutorials.find(tutorialId);
    if (active != s_activeTutorials.end() && active->second == this)
        s_activeTutorials.erase(active);
    // The pointer is static and outlives the step, so it is cleared here to keep it from pointing
    // at a freed node.
    if (s_crtScriptTutorial == this) s_crtScriptTutorial = nullptr;
    engine::releaseAndClear(tutorialActor);
}

void ZelkTutorial::setTutorialActor(Actor* actor) { engine::assignRetained(tutorialActor, actor); }

void ZelkTutorial::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    setVisible(false);
    // Files the step under the id it has now, replacing an earlier step with the same id. The id
    // must be set before this and stay unchanged, because the destructor looks the entry up by
    // tutorialId.
    s_waitingTutorials[tutorialId] = this;
}

void ZelkTutorial::onEnter() {
    ZelkControl::onEnter();
    schedule([this](float dt) { onUpdate(dt); }, kUpdateKey);
    // Tries to open at once instead of waiting for the first scheduled update.
    checkOpen();
}

void ZelkTutorial::onExit() {
    unschedule(kUpdateKey);
    ZelkControl::onExit();
}

// An unknown name gives -1, so a stored -1 cannot be told from a missing value.
int ZelkTutorial::getTTParam(const std::string& paramName) const {
    auto it = params.find(paramName);
    return it == params.end() ? -1 : it->second;
}

void ZelkTutorial::removeFromActiveList() {
    auto it = s_activeTutorials.find(tutorialId);
    if (it != s_activeTutorials.end() && it->second == this) s_activeTutorials.erase(it);
}

void ZelkTutorial::registerCallBackFuncs() {
    registerControlEventHandle("onCloseTutorial", &ZelkTutorial::onCloseTutorial);
}

void ZelkTutorial::runScript(const std::string& script) {
    // Marks this step as the one whose script is running. The mark stays after the script returns,
    // until another step runs a script or this step is destroyed.
    s_crtScriptTutorial = this;
    ScriptEngine::sharedScriptEngine()->excute(script.c_str(), nullptr, nullptr);
}

bool ZelkTutorial::runResultScript(const std::string& script) {
    s_crtScriptTutorial = this;
    // The state keeps its globals from script to script, so a script that
    // never sets its result would read the one an earlier script left.
    ScriptValueMap input{{"result", Variant::create(false)}};
    ScriptValueMap output{{"result", Variant::create(false)}};
    ScriptEngine::sharedScriptEngine()->excute(script.c_str(), &input, &output);
    return output["result"]->getBoolValue();
}

// With no current step (-1), a step whose id is in s_tutorialIds may claim the place; otherwise
// the ids must match. If the current step is 30, step 31 returns even when it is pending. onUpdate
// calls this on every update, so the condition script runs again while the step is already open,
// and it should be cheap and free of side effects.
void ZelkTutorial::checkOpen() {
    if (!s_enableTutorial && tutorialId <= kLastMainStep) return;
    int id = s_crtTutorialStep;
    if (id == -1 && s_tutorialIds.count(tutorialId)) id = tutorialId;
    if (id != tutorialId) return;
    if (!holderScene) holderScene = Scene::getScene(this);
    if (!condition.empty() && !runResultScript(condition)) return;
    // Claims the place for a pending step, so that other ids no longer match while this one is
    // shown.
    s_crtTutorialStep = tutorialId;
    if (!tutorialActor) {
        loadTutorial();
        s_tutorialLogicLockTouch = true;
    }
}

void ZelkTutorial::onCreateTutorialActor() {
    setTutorialActor(Actor::create(tutorialCCB.c_str(), this));
}

void ZelkTutorial::loadTutorial() {
    if (tutorialActor) return;
    // Handlers are registered before the actor is made, since the actor is created with this step
    // as its owner argument.
    registerCallBackFuncs();
    onCreateTutorialActor();
    if (!tutorialActor) return;
    addChild(tutorialActor);

    // Script nodes of the pointer layout take the place of the step's scripts.
    if (auto* node = tutorialActor->getControlByName<ZelkScript>("onBegin"))
        scriptOnBegin = node->getScript();
    if (auto* node = tutorialActor->getControlByName<ZelkScript>("onCheckFinish"))
        scriptOnCheckFinish = node->getScript();
    if (auto* node = tutorialActor->getControlByName<ZelkScript>("onEnd"))
        scriptOnEnd = node->getScript();

    if (!scriptOnBegin.empty()) runScript(scriptOnBegin);
    // The begin script may have ended the step or dropped its actor, so the pointer is tested
    // again before use.
    if (!tutorialActor) return;

    tutorialState = STATE_BEGINNING;
    // With a "begin" timeline the pointer is placed when that timeline is over, in onUpdate.
    // Without one it is placed right away.
    if (tutorialActor->getSequenceId("begin") >= 0) {
        tutorialActor->playActionWithTimes("begin", 1);
    } else {
        setAnchorPos();
    }
    // Hook for subclasses: the actor is already a child and its timeline chosen, but the step is
    // still hidden.
    loadTutorialEx();
    setVisible(true);
    // From here on setTutorialParam reaches this step.
    s_activeTutorials[tutorialId] = this;
}

// With no check script the step never finishes by itself; it stays in STATE_RUNNING until
// closeStep is called.
bool ZelkTutorial::checkFinish() {
    if (scriptOnCheckFinish.empty()) return false;
    return runResultScript(scriptOnCheckFinish);
}

void ZelkTutorial::onUpdate(float) {
    // A script may take the step out of the tree; it stays alive until the
    // update is over.
    retain();
    checkOpen();
    engine::Director* director = engine::Director::getInstance();
    switch (tutorialState) {
        case STATE_BEGINNING:
            // Covers both a "begin" timeline that has played out and a layout that has none.
            if (playsNothing(tutorialActor)) {
                setAnchorPos();
                tutorialState = STATE_RUNNING;
                if (tutorialActor && tutorialActor->getSequenceId("running") >= 0)
                    tutorialActor->playAction("running");
                // The awaited step did open, so the time-out must not act on touch any more.
                cancelTouchLockTimeout();
                director->setTouchEnabled(true);
                s_tutorialLogicLockTouch = false;
            }
            break;
        case STATE_RUNNING:
            if (checkFinish()) {
                tutorialState = STATE_ENDING;
                if (tutorialActor) {
                    // Stops the "running" loop first. Without an "end" timeline nothing plays
                    // after this, and a later update goes straight to endStep.
                    tutorialActor->stopAnimation();
                    if (tutorialActor->getSequenceId("end") >= 0)
                        tutorialActor->playActionWithTimes("end", 1);
                }
                tutorialTouchOff(director);
                s_tutorialLogicLockTouch = true;
            }
            break;
        case STATE_ENDING:
            if (playsNothing(tutorialActor)) endStep();
            break;
        default:
            break;
    }
    release();
}

void ZelkTutorial::endStep() {
    // Set before anything else runs: checkOpenTutorials below can call onUpdate on this same step,
    // and in STATE_ENDING that would enter endStep a second time.
    tutorialState = STATE_IDLE;
    if (!scriptOnEnd.empty()) runScript(scriptOnEnd);
    setVisible(false);
    checkOpenTutorials();
    // The actor goes only after checkOpenTutorials. Until the current step changes, checkOpen
    // still matches this id, and a null actor would make it load the pointer again.
    if (tutorialActor) {
        tutorialActor->removeFromParentAndCleanup(true);
        setTutorialActor(nullptr);
    }

    const int previous = s_crtTutorialStep;
    s_crtTutorialStep = nextId;
    // The test uses the step that just ended: step 19999 with next id 5 locks touch and starts the
    // wait, while step 20000 does not. A next id of -1 means there is nothing to wait for.
    if (previous <= kLastMainStep && nextId != -1) {
        // The main tutorial keeps touches off between its steps.
        tutorialTouchOff(engine::Director::getInstance());
        startTouchLockTimeout();
    }
    if (s_tutorialDelegate) s_tutorialDelegate->onSwitchStep(previous, s_crtTutorialStep);
    removeFromActiveList();
    s_tutorialLogicLockTouch = true;
    tutorialState = STATE_IDLE;
}

// Must run after s_crtTutorialStep has moved on, because that id is what the log message names.
void ZelkTutorial::startTouchLockTimeout() {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // Drops a wait that is still pending, so each handover gets the full kTouchLockTimeout.
    scheduler->unschedule(kTouchTimeoutKey, &g_touchTimeoutTarget);
    const int awaited = s_crtTutorialStep;
    // The callback captures the id by value and no step pointer, because the step that ended may
    // be destroyed before the delay is over.
    scheduler->schedule(
        [awaited](float) {
            engine::Director* director = engine::Director::getInstance();
            if (director->isTouchEnabled() || !tutorialHoldsTouch(director)) return;
            // Given up before the switch goes back on, so the tutorial no longer counts as the
            // holder.
            g_tutorialHoldsTouch = false;
            // A step that never opens must not leave the screen dead.
            std::fprintf(stderr,
                         "ZelkTutorial: step %d did not open; touch input switched back on\n",
                         awaited);
            director->setTouchEnabled(true);
            s_tutorialLogicLockTouch = false;
        },
        &g_touchTimeoutTarget, kTouchTimeoutKey, 0.f, 0, kTouchLockTimeout, false);
}

void ZelkTutorial::cancelTouchLockTimeout() {
    engine::Director::getInstance()->getScheduler()->unschedule(kTouchTimeoutKey,
                                                                &g_touchTimeoutTarget);
}

// Moves the step to STATE_ENDING but does not finish it: a later onUpdate sees the "end" timeline
// over and calls endStep. Calls in any other state, such as a second press on the button, do
// nothing.
void ZelkTutorial::closeStep() {
    // Only a step that shows its pointer can be closed.
    if (!tutorialActor || (tutorialState != STATE_BEGINNING && tutorialState != STATE_RUNNING))
        return;
    tutorialState = STATE_ENDING;
    tutorialActor->stopAnimation();
    if (tutorialActor->getSequenceId("end") >= 0) tutorialActor->playActionWithTimes("end", 1);
    // A closing step gets no more parameters, though its scheduled updates go on.
    removeFromActiveList();
}

void ZelkTutorial::onCloseTutorial(engine::Ref*, unsigned) { closeStep(); }

// The "anchor" script node holds the name of a control in the scene as its script text. The
// anchor's parent is moved so that the anchor lands on that control. If any of these nodes is
// missing, the pointer stays where it is.
void ZelkTutorial::setAnchorPos() {
    if (!tutorialActor) return;
    auto* anchor = tutorialActor->getControlByName<ZelkScript>("anchor");
    if (!anchor || !anchor->getParent() || !holderScene) return;
    engine::Node* target = holderScene->getControlByName(anchor->getScript());
    if (!target) return;
    // Both points are taken into this step's space so they can be subtracted. With the target at
    // (300, 200), the anchor at (100, 50) and the pointer at (80, 40), the pointer goes to (280,
    // 190).
    engine::Vec2 targetPoint = convertToNodeSpace(worldPositionOf(target));
    engine::Vec2 anchorPoint = convertToNodeSpace(worldPositionOf(anchor));
    engine::Node* pointer = anchor->getParent();
    pointer->setPosition(pointer->getPosition() + (targetPoint - anchorPoint));
}

void ZelkTutorial::setTutorialParam(const std::string& name, int value) {
    if (s_activeTutorials.empty()) return;
    for (auto& entry : s_activeTutorials)
        if (entry.second) entry.second->setTTParam(name, value);
    forceUpdateTutorials();
}

// A shown step is normally in the waiting map as well, so it can get onUpdate(0) twice in one
// call. onUpdate must therefore not count its calls as frames.
void ZelkTutorial::forceUpdateTutorials() {
    if (s_activeTutorials.empty()) return;
    updateListed(idsOf(s_activeTutorials), s_activeTutorials);
    checkOpenTutorials();
}

void ZelkTutorial::checkOpenTutorials() {
    updateListed(idsOf(s_waitingTutorials), s_waitingTutorials);
}

// ---- Loader -------------------------------------------------------------

ZelkTutorialLoader* ZelkTutorialLoader::loader() { return makeLoader<ZelkTutorialLoader>(); }

engine::Node* ZelkTutorialLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkTutorial::create();
}

void ZelkTutorialLoader::parseProperty(engine::Node* node, engine::Node* parent,
                                       const engine::LayoutProperty& property,
                                       engine::LayoutReader* reader) {
    // Layout-file properties stop here and never reach the base loader, whatever their name.
    if (property.kind != engine::PropertyKind::LayoutFile) {
        engine::NodeLoader::parseProperty(node, parent, property, reader);
        return;
    }
    // The pointer layout is only remembered; the step reads it when it opens.
    if (property.name == "animFile") {
        std::string path = layoutFileWithBinaryExtension(reader->pathUnderRoot(property.text));
        static_cast<ZelkTutorial*>(node)->setTutorialCCB(path);
    }
}

void ZelkTutorialLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                                 const std::string& name, int value,
                                                 engine::LayoutReader* reader) {
    auto* step = static_cast<ZelkTutorial*>(node);
    if (name == "tid") {
        step->setTutorialId(value);
    } else if (name == "nextid") {
        step->setNextId(value);
    } else {
        engine::NodeLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
    }
}

// Returning false hands the property back to the caller, which passes it to the base loader. The
// text and string handlers both come through here, so a property works as either kind, and a
// subclass adds names by overriding this one method.
bool ZelkTutorialLoader::applyText(engine::Node* node, const std::string& name,
                                   const std::string& value) {
    auto* step = static_cast<ZelkTutorial*>(node);
    if (name == "condition") {
        step->setCondition(value);
    } else if (name == "onBegin") {
        step->setScriptOnBegin(value);
    } else if (name == "onCheckFinish") {
        step->setScriptOnCheckFinish(value);
    } else if (name == "onEnd") {
        step->setScriptOnEnd(value);
    } else {
        return false;
    }
    return true;
}

void ZelkTutorialLoader::onHandlePropTypeText(engine::Node* node, engine::Node* parent,
                                              const std::string& name, const std::string& value,
                                              engine::LayoutReader* reader) {
    if (!applyText(node, name, value))
        engine::NodeLoader::onHandlePropTypeText(node, parent, name, value, reader);
}

void ZelkTutorialLoader::onHandlePropTypeString(engine::Node* node, engine::Node* parent,
                                                const std::string& name, const std::string& value,
                                                engine::LayoutReader* reader) {
    if (!applyText(node, name, value))
        engine::NodeLoader::onHandlePropTypeString(node, parent, name, value, reader);
}

}  // namespace QuorvelLib
