/*
 * Declares a node that serves as a parameter container while a layout is loaded, and the loader
 * that creates it. The two layout interfaces deliver the properties and the loaded signal to the
 * node. Whoever needs the parameters takes the shared map from it, which may outlive the node.
 */
#pragma once
// The parameters of one timeline of the enclosing actor; the node's member
// name is the timeline's name, its custom properties are the parameters.
#include <map>
#include <memory>
#include <string>

#include "engine/LayoutInterfaces.h"
#include "engine/Node.h"
#include "engine/NodeLoader.h"

namespace QuorvelLib {

// Keys are property names, iterated in sorted order; copying the map shares the values instead of
// duplicating them.
typedef std::map<std::string, std::shared_ptr<engine::LayoutValue>> AnimActParamMap;

class AnimActParam : public engine::Node,
                     public engine::LayoutMemberAssigner,
                     public engine::LayoutNodeLoadedListener {
public:
    static AnimActParam* create();

    virtual std::shared_ptr<AnimActParamMap> getCustomParams() const { return customParams; }
    // Adopts the caller's map without copying it, so later changes on either side are seen by
    // both. It must not be null while custom properties are still to be assigned.
    virtual void setCustomParams(const std::shared_ptr<AnimActParamMap>& params) {
        customParams = params;
    }
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    bool onAssignCustomProperty(engine::Ref* target, const std::string& name,
                                const engine::LayoutValue& value) override;

protected:
    AnimActParam();

private:
    std::shared_ptr<AnimActParamMap> customParams;
};

class AnimActParamLoader : public engine::NodeLoader {
public:
    AnimActParamLoader() = default;
    static AnimActParamLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
