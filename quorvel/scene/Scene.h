// The base of every screen: an engine scene joined with the library's
// mix-ins, so a screen finds its controls and callbacks by name, plays its
// layout's timelines, polls the replies of the requests it sent and is
// stepped once per frame. It also keeps the two-phase creation, the return
// step after the screen was covered or paused, the orientation templates, the
// frozen backdrop of the screens below and the named values and result
// callbacks that screens hand each other.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/Accelerometer.h"
#include "engine/LayoutInterfaces.h"
#include "engine/Scene.h"
#include "engine/TextInputBox.h"
#include "engine/Touch.h"
#include "quorvel/base/AnimationPlayer.h"
#include "quorvel/base/EventCollection.h"
#include "quorvel/base/NodeContainer.h"
#include "quorvel/base/Selectors.h"
#include "quorvel/net/HttpSolver.h"

namespace engine {
class RenderTexture;
}

namespace QuorvelLib {

class Scene : public engine::Scene,
              public HttpSolver,
              public engine::TouchDelegate,
              public NodeContainer,
              public EventCollection,
              public engine::LayoutSelectorResolver,
              public engine::LayoutMemberAssigner,
              public engine::TextInputBoxDelegate,
              public AnimationPlayer,
              public engine::AccelerometerDelegate {
public:
    // Two-phase creation of a screen just constructed: initScreen runs
    // setInitParams and onInit (create()), initScreenNoInit stops before
    // onInit (create_noinit()) so that the caller can set parameters and then
    // call doinit(). A failed hook destroys the screen and gives null.
    template <class T>
    static T* initScreen(T* screen);
    template <class T>
    static T* initScreenNoInit(T* screen);
    static Scene* create() { return initScreen(new Scene()); }
    static Scene* create_noinit() { return initScreenNoInit(new Scene()); }
    // Null when onInit fails; the screen is then left to the autorelease pool
    // that create_noinit handed it to, which frees it at the end of the frame.
    Scene* doinit();

    ~Scene() override;

    // ---- Engine node callbacks -------------------------------------------
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void prepareVisit() override;

    // ---- Own virtual operations ------------------------------------------
    virtual bool getIsTouchEnabled() const;
    virtual float getRunningTime() const;
    virtual void setRunningTime(float value);
    virtual uint8_t getBlackBgAlpha() const;
    virtual void setBlackBgAlpha(char value);
    virtual bool getCurrentIsPortrait() const;
    virtual void setCurrentIsPortrait(bool value);
    virtual engine::Node* getRoot() const;
    virtual void setRoot(engine::Node* value);
    virtual int getFrameCount() const;
    virtual void setFrameCount(int value);
    virtual Scene* getParentScene() const;
    virtual void setParentScene(Scene* value);
    virtual Scene* getChildScene() const;
    virtual void setChildScene(Scene* value);
    virtual bool getHasPausedRunning() const;
    virtual void setHasPausedRunning(bool value);
    virtual bool getUseGrayBuffer() const;
    virtual void setUseGrayBuffer(bool value);
    virtual bool onInit();
    virtual void onEnterExt();
    virtual void onExitExt();
    virtual void onReturnRunning();
    virtual bool setInitParams();
    virtual void onUpdate(float dt);
    // Scene-level touches: all touches at priority 1024.
    virtual void registerWithTouchDispatcher();
    virtual bool shouldRotateScene(bool portrait);
    virtual void rotateToOrientation(bool portrait);
    virtual void autoUIRotate(bool portrait);
    virtual void checkOrientation();
    virtual void registerCommonCallBackFuncs();
    virtual void registerCallBackFuncs();
    // The layout's callback names, answered from the handlers registered in
    // this screen's EventCollection, bound to this screen.
    engine::MenuHandler onResolveMenuSelector(engine::Ref* target,
                                              const std::string& name) override;
    engine::ControlHandler onResolveControlSelector(engine::Ref* target,
                                                    const std::string& name) override;
    engine::CallFuncHandler onResolveCallFuncSelector(engine::Ref* target,
                                                      const std::string& name) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    void editBoxEditingDidBegin(engine::TextInputBox* box) override;
    void editBoxEditingDidEnd(engine::TextInputBox* box) override;
    void editBoxTextChanged(engine::TextInputBox* box, const std::string& text) override;
    void editBoxReturn(engine::TextInputBox* box) override;
    virtual void onPopScene(engine::Node* sender);
    virtual void onSimpleAnimationEnd();
    void didAccelerate(const engine::Acceleration& acceleration) override;
    virtual bool isAccelerometerEnabled() const;
    virtual void setAccelerometerEnabled(bool on);
    virtual void setAccelerometerInterval(double seconds);
    virtual void beforeRenderAsParent();
    virtual void afterRenderAsParent();

    // The per-frame step, scheduled while the screen runs.
    virtual void scheduleUpdate(float dt);
    using engine::Node::scheduleUpdate;

    // ---- Other operations ------------------------------------------------
    void setIsTouchEnabled(bool on);
    void regCallback(const std::string& name, engine::Ref* target, ObjectSelector selector);
    template <class T>
    void regCallback(const std::string& name, T* target, void (T::*selector)(engine::Ref*)) {
        regCallback(name, static_cast<engine::Ref*>(target), objectSelector(selector));
    }
    // Nothing when no target is registered under name.
    void callCallBack(const std::string& name, engine::Ref* object);
    void logicActive() override;
    void logicInactive() override;
    // Holds one reference until onPush or onReplace hands the screen on.
    void setNextScene(Scene* scene);
    Scene* getNextScene() const { return nextScene; }
    void onPush();
    void onReplace();
    void onPop();

    // Named slots for derived screens; the library never reads them.
    std::map<std::string, int>& getIntValues() { return intValues; }
    std::map<std::string, float>& getFloatValues() { return floatValues; }
    std::map<std::string, std::string>& getStringValues() { return stringValues; }

    // The backdrop: drawn into the shared buffer when the screen below changed.
    void updateBackground();
    void renderParent();

    // ---- Layout ------------------------------------------------------------
    // Loads a layout file as this screen's content (see LayoutLoader).
    void loadCCB(const std::string& path);
    // Registers the library's node types with the layout reader, once.
    static void registerExtraNodeLoaders();

    // ---- Class-wide ------------------------------------------------------
    static void refreshParentBuffer();
    // The first of node and its ancestors that is a Scene; null for none.
    static Scene* getScene(engine::Node* node);
    // Calls selector on node every 0.2 s, for ever.
    static void checking(engine::Node* node, CallFuncSelector selector);

    static float s_initScale;
    static engine::RenderTexture* s_parentBuffer;
    static Scene* s_crtParentBufferUser;
    static bool s_lockBuffer;

protected:
    Scene() = default;
    // Derived screens that keep their parent alive set this.
    void setOwnsParentReference(bool on) { ownsParentReference = on; }
    void setTimeUniformLocation(int location) { timeUniformLocation = location; }

    bool isTouchEnabled = false;
    float runningTime = 0.f;
    uint8_t blackBgAlpha = 128;
    bool currentIsPortrait = false;
    engine::Node* root = nullptr;
    int frameCount = 0;
    Scene* parentScene = nullptr;
    Scene* childScene = nullptr;
    bool hasPausedRunning = false;
    bool useGrayBuffer = true;
    Scene* nextScene = nullptr;
    bool ownsParentReference = false;
    bool accelerometerEnabled = false;
    std::map<std::string, int> intValues;
    std::map<std::string, float> floatValues;
    std::map<std::string, std::string> stringValues;
    int timeUniformLocation = -1;
    std::map<std::string, engine::Ref*> callbackTargets;
    std::map<std::string, ObjectSelector> callbackSelectors;

private:
    void stepOnce(float dt);

    // The timeline callbacks resolved so far. A handler names its selector by
    // its place here, so that it fits in the handler without the heap.
    static constexpr std::size_t kResolvedRoom = 16;
    std::array<CallFuncSelector, kResolvedRoom> resolvedSelectors_{};
    std::size_t resolvedCount_ = 0;
};

template <class T>
T* Scene::initScreen(T* screen) {
    Scene* base = screen;
    if (!base->init() || !base->setInitParams() || !base->onInit()) {
        base->release();
        return nullptr;
    }
    base->autorelease();
    base->checkOrientation();
    return screen;
}

template <class T>
T* Scene::initScreenNoInit(T* screen) {
    Scene* base = screen;
    if (!base->init() || !base->setInitParams()) {
        base->release();
        return nullptr;
    }
    base->autorelease();
    return screen;
}

}  // namespace QuorvelLib

// The three creation entry points of a screen class.
#define QUORVEL_SCENE_CREATE(Type)                                                \
    static Type* create() { return ::QuorvelLib::Scene::initScreen(new Type()); } \
    static Type* create_noinit() { return ::QuorvelLib::Scene::initScreenNoInit(new Type()); }
