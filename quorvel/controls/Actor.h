#pragma once
// A node that loads its own layout file and plays that file's timelines:
// card faces, effects, match figures and tutorial pointers. The marker nodes
// of its layout give it per-timeline parameters, hit and attack boxes and
// scripts.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/LayoutInterfaces.h"
#include "engine/Node.h"
#include "engine/NodeLoader.h"
#include "quorvel/base/AnimationPlayer.h"
#include "quorvel/base/ControlHeader.h"
#include "quorvel/base/NodeContainer.h"
#include "quorvel/controls/AnimActParam.h"
#include "quorvel/util/Variant.h"

namespace QuorvelLib {

// Timeline id -> that timeline's parameter block.
typedef std::map<int, std::shared_ptr<AnimActParamMap>> ActionParamMap;

class Actor : public engine::Node,
              public ControlHeader,
              public engine::LayoutMemberAssigner,
              public AnimationPlayer,
              public NodeContainer {
public:
    static Actor* create(const char* layoutFile, engine::LayoutSelectorResolver* resolver);
    // An empty actor; its loader fills it from the "animFile" property.
    static Actor* create();
    ~Actor() override;

    // Reads the layout file into the actor, replacing what it showed.
    bool init(const char* layoutFile, engine::LayoutSelectorResolver* resolver);
    using engine::Node::init;

    virtual std::shared_ptr<ActionParamMap> getActionParams() const { return actionParams; }
    virtual void setActionParams(const std::shared_ptr<ActionParamMap>& params) {
        actionParams = params;
    }
    virtual const std::string& getAnimFile() const { return animFile; }
    virtual void setAnimFile(const std::string& file) { animFile = file; }
    virtual bool getFlipX() const { return flipX; }
    virtual bool getFlipY() const { return flipY; }
    virtual std::vector<engine::Node*>& getCollisionNodes() { return collisionNodes; }
    virtual std::vector<engine::Node*>& getAttackNodes() { return attackNodes; }
    virtual std::map<std::string, std::shared_ptr<Variant>>& getCustomParams() {
        return customParams;
    }
    virtual std::map<std::string, std::string>& getScripts() { return scripts; }
    virtual bool getAutoFree() const { return autoFree; }
    virtual void setAutoFree(bool value) { autoFree = value; }
    virtual bool getManualControl() const { return manualControl; }
    virtual void setManualControl(bool value) { manualControl = value; }
    virtual void manualEnter();
    virtual void manualExit();
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    bool onAssignCustomProperty(engine::Ref* target, const std::string& name,
                                const engine::LayoutValue& value) override;
    void onAnimationComplete(const std::string& name, int sequenceId) override;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    // Turning a flip on mirrors the scale; turning it off only stores it.
    void setFlipX(bool flip);
    void setFlipY(bool flip);

    int getSequenceId(const char* sequenceName) const;
    void clearAnimation();
    bool checkCollision(Actor* other) const;
    // Runs "@onAttacked" once when any attack box hits the other's boxes.
    bool checkAttackCollision(Actor* other);
    static Actor* findParentActor(engine::Node* node);

    void setName(const std::string& value) override;
    const std::string& getName() const override { return ControlHeader::getName(); }

    // Layout file -> the parameter map every actor of that file shares.
    static std::map<std::string, std::shared_ptr<ActionParamMap>> s_actionParamsCache;

protected:
    Actor() = default;

private:
    std::shared_ptr<ActionParamMap> actionParams;
    std::string animFile;
    bool flipX = false;
    bool flipY = false;
    // Not owned: nodes of the actor's own tree.
    std::vector<engine::Node*> collisionNodes;
    std::vector<engine::Node*> attackNodes;
    std::map<std::string, std::shared_ptr<Variant>> customParams;
    std::map<std::string, std::string> scripts;
    bool autoFree = false;
    bool manualControl = false;
};

// "Actor": "animFile" (layout file) loads that file into the actor; "flipX"
// and "flipY" (check).
class ActorLoader : public engine::NodeLoader {
public:
    ActorLoader() = default;
    static ActorLoader* loader();
    void parseProperty(engine::Node* node, engine::Node* parent,
                       const engine::LayoutProperty& property,
                       engine::LayoutReader* reader) override;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& name,
                               bool value, engine::LayoutReader* reader) override;
};

// The file name with its extension replaced by ".ccbi".
std::string layoutFileWithBinaryExtension(const std::string& file);

}  // namespace QuorvelLib
