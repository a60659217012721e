#pragma once
// One step of a tutorial, placed hidden in the layout of the screen where it
// applies. When its id is the current step (or, with no step current, a
// pending one) it loads its pointer layout as an actor, plays "begin", moves
// the pointer onto a control of the screen, loops "running" until its check
// script says done or a button closes it, plays "end", runs its end script
// and makes the next step current.
#include <map>
#include <string>

#include "engine/NodeLoader.h"
#include "quorvel/controls/TutorialRegistry.h"
#include "quorvel/controls/ZelkControl.h"

namespace QuorvelLib {

class Actor;
class Scene;

class ZelkTutorial : public ZelkControl, public TutorialRegistry {
public:
    enum State { STATE_IDLE = -1, STATE_BEGINNING = 0, STATE_RUNNING = 1, STATE_ENDING = 2 };
    // How long touches may stay off after a main step ended without the next
    // step opening.
    static constexpr float kTouchLockTimeout = 10.f;

    static ZelkTutorial* create();
    ~ZelkTutorial() override;

    virtual const std::string& getTutorialCCB() const { return tutorialCCB; }
    virtual void setTutorialCCB(const std::string& file) { tutorialCCB = file; }
    virtual int getTutorialId() const { return tutorialId; }
    virtual void setTutorialId(int id) { tutorialId = id; }
    virtual int getNextId() const { return nextId; }
    virtual void setNextId(int id) { nextId = id; }
    virtual const std::string& getScriptOnBegin() const { return scriptOnBegin; }
    virtual void setScriptOnBegin(const std::string& script) { scriptOnBegin = script; }
    virtual const std::string& getScriptOnCheckFinish() const { return scriptOnCheckFinish; }
    virtual void setScriptOnCheckFinish(const std::string& script) { scriptOnCheckFinish = script; }
    virtual const std::string& getScriptOnEnd() const { return scriptOnEnd; }
    virtual void setScriptOnEnd(const std::string& script) { scriptOnEnd = script; }
    virtual int getTutorialState() const { return tutorialState; }
    virtual void setTutorialState(int state) { tutorialState = state; }
    virtual const std::string& getCondition() const { return condition; }
    virtual void setCondition(const std::string& script) { condition = script; }
    virtual Scene* getHolderScene() const { return holderScene; }
    virtual void setHolderScene(Scene* scene) { holderScene = scene; }
    virtual void registerCallBackFuncs();
    virtual void checkOpen();
    virtual bool checkFinish();
    virtual void onCreateTutorialActor();
    virtual void loadTutorialEx() {}
    virtual void onUpdate(float dt);
    virtual void onCloseTutorial(engine::Ref* sender, unsigned event);

    void onEnter() override;
    void onExit() override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    int getTTParam(const std::string& paramName) const;
    void setTTParam(const std::string& paramName, int value) { params[paramName] = value; }
    void removeFromActiveList();
    void loadTutorial();
    void setAnchorPos();
    Actor* getTutorialActor() const { return tutorialActor; }

    // Tells every shown step about a user action, then updates them.
    static void setTutorialParam(const std::string& name, int value);
    static void forceUpdateTutorials();
    static void checkOpenTutorials();

protected:
    ZelkTutorial() = default;
    // Ends the step at once: the "end" timeline, then the step's end.
    void closeStep();
    // Sets tutorialActor, holding one reference.
    void setTutorialActor(Actor* actor);

private:
    void endStep();
    void runScript(const std::string& script);
    bool runResultScript(const std::string& script);
    static void startTouchLockTimeout();
    static void cancelTouchLockTimeout();

    std::string tutorialCCB;
    int tutorialId = -1;
    int nextId = 0;
    std::string scriptOnBegin;
    std::string scriptOnCheckFinish;
    std::string scriptOnEnd;
    int tutorialState = STATE_IDLE;
    std::string condition;
    Scene* holderScene = nullptr;
    std::map<std::string, int> params;
    Actor* tutorialActor = nullptr;
};

// "ZelkTutorial": "tid" and "nextid" (integer); "condition", "onBegin",
// "onCheckFinish" and "onEnd" (text); "animFile" (layout file, remembered as
// a path, not read now); other layout files are ignored.
class ZelkTutorialLoader : public engine::NodeLoader {
public:
    ZelkTutorialLoader() = default;
    static ZelkTutorialLoader* loader();
    void parseProperty(engine::Node* node, engine::Node* parent,
                       const engine::LayoutProperty& property,
                       engine::LayoutReader* reader) override;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& name,
                                 int value, engine::LayoutReader* reader) override;
    void onHandlePropTypeText(engine::Node* node, engine::Node* parent, const std::string& name,
                              const std::string& value, engine::LayoutReader* reader) override;
    void onHandlePropTypeString(engine::Node* node, engine::Node* parent, const std::string& name,
                                const std::string& value, engine::LayoutReader* reader) override;
    // True when the text property was one of the step's.
    virtual bool applyText(engine::Node* node, const std::string& name, const std::string& value);
};

}  // namespace QuorvelLib
