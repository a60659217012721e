// The library's scene stack over the engine's director. It keeps its own
// stack of screens beside the engine's, links each screen to the ones below
// and above it, refuses stack changes while a scene change is still under way
// (the transition guard), turns touch dispatch off at every change until the
// next screen enters, installs the overlay scene and holds, through
// ScreenMetrics, the screen metrics that the screen setup fills in.
#pragma once

#include <deque>

#include "engine/Director.h"
#include "engine/TransitionScene.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/scene/Scene.h"

namespace QuorvelLib {

// The screen metrics (s_designWidth...) come from ScreenMetrics.
class Director : public ScreenMetrics {
public:
    Director() = default;
    ~Director() = default;

    // ---- Queries and small services ----------------------------------------
    static Scene* getCurrentScene();
    static bool isRunningTransitionScene();
    static bool isInTransition();
    // Drawn above every screen; holds one reference.
    static void setNotificationScene(Scene* scene);
    static Scene* getNotificationScene();
    static void showSceneStack();
    // The overlay and the top screen run their return step on their next step.
    static void pause();
    static const std::deque<Scene*>& getSceneStack() { return s_sceneStack; }

    // ---- Screen setup (see ScreenSetup) ---------------------------------------
    // Design size, content scale, metrics and search paths for the window; false
    // (nothing changed) when the resource-path file cannot serve it.
    static bool initResourcePaths(int width, int height, bool landscape);
    static bool loadShader(const std::string& name, const std::string& vertexFile,
                           const std::string& fragmentFile, bool position, bool color,
                           bool texCoord);

    // ---- Stack maintenance (no guard, no engine call) ------------------------
    static void _pushSceneInStack(Scene* scene);
    static void _popSceneInStack();
    static void _replaceSceneInStack(Scene* scene);

    // ---- Stack operations ----------------------------------------------------
    // Every operation but runWithScene passes the transition guard first; a
    // refused operation changes nothing.
    static void runWithScene(Scene* scene);
    static void pushScene(Scene* scene);
    // transition is the engine transition that wraps scene.
    static void pushScene(Scene* scene, engine::TransitionScene* transition);
    static void popScene();
    static void replaceScene(Scene* scene);
    static void replaceScene(Scene* scene, engine::TransitionScene* transition);
    static void popAllAndRunWithScene(Scene* scene);
    static void popSceneWithCount(int count);
    // Pops down to the topmost screen of type T.
    template <class T>
    static void popSceneToFirst();
    // The same, then pushes scene; nothing (scene not pushed) when T is on top.
    template <class T>
    static void popSceneToFirstAndPush(Scene* scene);
    // The same, the T shown through a new transition of type TransitionT.
    template <class TransitionT, class T>
    static void popSceneToFirstWithDuration(float seconds);

    // The guard: passes when forced (the flag is then cleared) or when the top
    // screen is the engine's running scene.
    static bool passesGuard();
    // The same test without clearing the flag: whether a push now would pass.
    static bool wouldPassGuard();

    static std::deque<Scene*> s_sceneStack;
    static bool s_forceTransition;

private:
    static engine::Director* engineDirector() { return engine::Director::getInstance(); }
    static void touchOff() { engineDirector()->setTouchEnabled(false); }
    // Pops the library stack's top for a pop of several screens: the engine
    // frees the covered ones at once while the top is still drawn this
    // frame, so the popped screen keeps no link to the one below.
    static void _popSceneUnlinked();
    // Cuts the link from the scene still drawn this frame to one leaving now.
    static void unlinkFromDrawn(Scene* gone);
    template <class T>
    static bool isTopOfType();
    template <class T>
    static bool libraryStackHolds();
    // Both stacks hold a T, at least two screens are stacked and the top is
    // not a T already.
    template <class T>
    static bool canPopToFirst();
};

template <class T>
bool Director::isTopOfType() {
    return !s_sceneStack.empty() && dynamic_cast<T*>(s_sceneStack.back()) != nullptr;
}

template <class T>
bool Director::libraryStackHolds() {
    for (Scene* scene : s_sceneStack)
        if (dynamic_cast<T*>(scene) != nullptr) return true;
    return false;
}

template <class T>
bool Director::canPopToFirst() {
    // The library stack is checked too: the pops below stop only at a T, so a
    // T missing from it would empty the stack.
    return engineDirector()->isSceneTypeOnStack<T>() && libraryStackHolds<T>() &&
           s_sceneStack.size() >= 2 && !isTopOfType<T>();
}

template <class T>
void Director::popSceneToFirst() {
    if (!passesGuard() || !canPopToFirst<T>()) return;
    while (!isTopOfType<T>()) {
        _popSceneUnlinked();
        engineDirector()->popSceneAndCleanup();
    }
    showSceneStack();
}

template <class T>
void Director::popSceneToFirstAndPush(Scene* scene) {
    if (!passesGuard() || scene == nullptr || !canPopToFirst<T>()) return;
    while (!isTopOfType<T>()) {
        _popSceneUnlinked();
        engineDirector()->popSceneAndCleanup();
    }
    _pushSceneInStack(scene);
    engineDirector()->pushScene(scene);
    showSceneStack();
}

template <class TransitionT, class T>
void Director::popSceneToFirstWithDuration(float seconds) {
    if (!passesGuard() || !canPopToFirst<T>()) return;
    while (!isTopOfType<T>()) _popSceneUnlinked();
    engineDirector()->popToFirstSceneWithTransition<TransitionT, T>(seconds);
    showSceneStack();
}

}  // namespace QuorvelLib
