#pragma once
// Runs scripts as a timeline of the enclosing actor drives the node's
// rotation as a frame counter: for every frame number passed, the "scale"
// keyframe of that index names the script and its first parameter, the
// "position" keyframe the other two. It draws nothing.
#include <map>
#include <string>

#include "engine/LayoutInterfaces.h"
#include "engine/Node.h"
#include "engine/NodeLoader.h"

namespace QuorvelLib {

class AnimationPlayer;

class ZelkScriptTrigger : public engine::Node, public engine::LayoutMemberAssigner {
public:
    static ZelkScriptTrigger* create();

    virtual AnimationPlayer* getActorHolder() const { return actorHolder; }
    virtual void setActorHolder(AnimationPlayer* holder) { actorHolder = holder; }
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    // "@<n>" names script n: a path under the reader's root folder.
    bool onAssignCustomProperty(engine::Ref* target, const std::string& name,
                                const engine::LayoutValue& value) override;

    void setRotation(float degrees) override;
    void visit(engine::Recorder& recorder, const engine::AffineTransform& parentToWorld) override;

    const std::map<int, std::string>& getScripts() const { return scripts; }
    int getLastFrame() const { return lastFrame; }

protected:
    ZelkScriptTrigger() = default;

private:
    void runFrames(int from, int to);

    // Not owned: the actor that holds the trigger outlives it.
    AnimationPlayer* actorHolder = nullptr;
    std::map<int, std::string> scripts;
    int lastFrame = 0;
};

class ZelkScriptTriggerLoader : public engine::NodeLoader {
public:
    ZelkScriptTriggerLoader() = default;
    static ZelkScriptTriggerLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
