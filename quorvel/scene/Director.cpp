/*
 * Keeps a stack of library screens in step with the engine's own scene stack. A scene change first
 * passes the guard, then updates the library stack, its parent and child links and the active
 * state of the screens, and only then calls the engine. The two can differ for a while, since the
 * engine may still draw a screen that has left the library stack; the guard and the unlinking
 * steps exist for that time. runWithScene() is the one change that skips the guard.
 */
#include "quorvel/scene/Director.h"

#include "engine/Log.h"
#include "quorvel/base/ClientObserver.h"
#include "quorvel/scene/ScreenSetup.h"

namespace QuorvelLib {

std::deque<Scene*> Director::s_sceneStack;
bool Director::s_forceTransition = false;

Scene* Director::getCurrentScene() { return s_sceneStack.empty() ? nullptr : s_sceneStack.back(); }

bool Director::isRunningTransitionScene() { return engineDirector()->isRunningTransitionScene(); }
bool Director::isInTransition() { return isRunningTransitionScene(); }

void Director::setNotificationScene(Scene* scene) { engineDirector()->setNotificationNode(scene); }

Scene* Director::getNotificationScene() {
    // Null also when the engine's notification node is not a library Scene.
    return dynamic_cast<Scene*>(engineDirector()->getNotificationNode());
}

void Director::showSceneStack() {}

bool Director::initResourcePaths(int width, int height, bool landscape) {
    std::string error;
    if (ScreenSetup::initResourcePaths(width, height, landscape, &error)) return true;
    engine::logLine("screen setup: " + error);
    return false;
}

bool Director::loadShader(const std::string& name, const std::string& vertexFile,
                          const std::string& fragmentFile, bool position, bool color,
                          bool texCoord) {
    return ScreenSetup::loadShader(name, vertexFile, fragmentFile, position, color, texCoord);
}

void Director::pause() {
    if (Scene* overlay = getNotificationScene()) overlay->setHasPausedRunning(true);
    if (Scene* top = getCurrentScene()) top->setHasPausedRunning(true);
}

// The covered screen goes inactive before the new one becomes active, so two screens of the stack
// are not active together. On an empty stack the new screen's parent link is left as it was.
void Director::_pushSceneInStack(Scene* scene) {
    if (Scene* top = getCurrentScene()) {
        top->logicInactive();
        top->setChildScene(scene);
        scene->setParentScene(top);
    }
    scene->setChildScene(nullptr);
    scene->logicActive();
    s_sceneStack.push_back(scene);
    ClientObserver::s_lastChange = ClientObserver::Change::Push;
}

// The leaving screen keeps its parent link, because it may still be drawn and unlinkFromDrawn()
// follows that link. Callers that free the parent as well must clear it first.
void Director::_popSceneInStack() {
    if (s_sceneStack.empty()) return;
    Scene* top = s_sceneStack.back();
    top->logicInactive();
    top->setChildScene(nullptr);
    s_sceneStack.pop_back();
    if (Scene* next = getCurrentScene()) {
        next->logicActive();
        next->setChildScene(nullptr);
    }
    ClientObserver::s_lastChange = ClientObserver::Change::Pop;
}

void Director::_popSceneUnlinked() {
    if (s_sceneStack.empty()) return;
    s_sceneStack.back()->setParentScene(nullptr);
    _popSceneInStack();
}

// Follows the parent links from the running scene and cuts the one that leads to the given screen.
// If C is still drawn with parent B and B leaves now, C's parent becomes null. Nothing is done
// when the running scene is not a library Scene.
void Director::unlinkFromDrawn(Scene* gone) {
    // A screen that already left this frame is still drawn until the next
    // one, over the screen leaving now, which the engine frees at once: no
    // link from what is drawn may lead there.
    auto* running = dynamic_cast<Scene*>(engineDirector()->getRunningScene());
    for (Scene* scene = running; scene != nullptr && scene != gone;
         scene = scene->getParentScene()) {
        if (scene->getParentScene() == gone) {
            scene->setParentScene(nullptr);
            return;
        }
    }
}

void Director::_replaceSceneInStack(Scene* scene) {
    // The pop briefly activates the screen below. Replacing B by C over A runs B inactive, A
    // active, A inactive, C active.
    _popSceneInStack();
    _pushSceneInStack(scene);
    // Set last, as the pop and the push each record their own kind of change.
    ClientObserver::s_lastChange = ClientObserver::Change::Replace;
}

bool Director::wouldPassGuard() {
    // The same test as passesGuard(), but asking does not use up the force flag.
    return s_forceTransition || getCurrentScene() == engineDirector()->getRunningScene();
}

// Refuses a change while the library's top screen is not the one the engine runs, as after a push
// the engine has not carried out yet. The force flag lets one call through and is cleared by any
// call that passes, even one that then stops on a null scene.
bool Director::passesGuard() {
    if (s_forceTransition || getCurrentScene() == engineDirector()->getRunningScene()) {
        s_forceTransition = false;
        return true;
    }
    return false;
}

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) return;
    _pushSceneInStack(scene);
    engineDirector()->runWithScene(scene);
    showSceneStack();
}

void Director::pushScene(Scene* scene) {
    // A null screen would leave a hole in the library stack.
    if (!passesGuard() || scene == nullptr) return;
    _pushSceneInStack(scene);
    engineDirector()->pushScene(scene);
    touchOff();
    showSceneStack();
}

void Director::pushScene(Scene* scene, engine::TransitionScene* transition) {
    if (!passesGuard() || scene == nullptr) return;
    _pushSceneInStack(scene);
    engineDirector()->pushScene(transition != nullptr ? static_cast<engine::Scene*>(transition)
                                                      : scene);
    touchOff();
    showSceneStack();
}

void Director::popScene() {
    // The bottom screen cannot be popped; with one screen left the call does nothing.
    if (!passesGuard() || s_sceneStack.size() < 2) return;
    // Must run while the leaving screen is still known as the top of the stack.
    unlinkFromDrawn(s_sceneStack.back());
    _popSceneInStack();
    engineDirector()->popScene();
    touchOff();
    showSceneStack();
}

void Director::replaceScene(Scene* scene) {
    if (!passesGuard() || scene == nullptr) return;
    if (!s_sceneStack.empty()) unlinkFromDrawn(s_sceneStack.back());
    _replaceSceneInStack(scene);
    engineDirector()->replaceScene(scene);
    touchOff();
    showSceneStack();
}

void Director::replaceScene(Scene* scene, engine::TransitionScene* transition) {
    if (!passesGuard() || scene == nullptr) return;
    if (!s_sceneStack.empty()) unlinkFromDrawn(s_sceneStack.back());
    _replaceSceneInStack(scene);
    engineDirector()->replaceScene(transition != nullptr ? static_cast<engine::Scene*>(transition)
                                                         : scene);
    touchOff();
    showSceneStack();
}

void Director::popAllAndRunWithScene(Scene* scene) {
    if (!passesGuard() || scene == nullptr) return;
    // The engine frees the covered screens at once while the top one is
    // still drawn this frame: no link may lead to a freed screen.
    for (Scene* gone : s_sceneStack) gone->setParentScene(nullptr);
    while (!s_sceneStack.empty()) _popSceneInStack();
    scene->setChildScene(nullptr);
    // The push below finds an empty stack and sets no parent, so a link left from earlier use is
    // cleared here.
    scene->setParentScene(nullptr);
    _pushSceneInStack(scene);
    engineDirector()->popAllAndRunWithScene(scene);
    touchOff();
    engineDirector()->setBackgroundNode(nullptr);
    showSceneStack();
}

void Director::popSceneWithCount(int count) {
    // Checked once for the whole run: after the first pop the top may no longer be the running
    // scene, and a check for each step would refuse the rest.
    if (!passesGuard()) return;
    // At least one screen stays: of 4 screens, a count of 3 leaves the bottom one and a count of 4
    // is refused.
    if (count < 0 || static_cast<size_t>(count) >= s_sceneStack.size()) return;
    for (int i = 0; i < count; ++i) {
        // Clears the parent link as well, since the next round may free that parent while this
        // screen is still drawn.
        _popSceneUnlinked();
        engineDirector()->popSceneAndCleanup();
    }
    showSceneStack();
}

}  // namespace QuorvelLib
