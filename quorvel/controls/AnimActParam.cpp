/*
 * Collects the custom properties of a layout node into a map that stays usable after the node has
 * left the tree. The loader creates the node, each custom property is stored as it is assigned,
 * and the loaded callback then detaches the node from its parent.
 */
#include "quorvel/controls/AnimActParam.h"

#include "quorvel/base/Create.h"

namespace QuorvelLib {

// The map exists from construction because onAssignCustomProperty dereferences it unchecked.
AnimActParam::AnimActParam() : customParams(std::make_shared<AnimActParamMap>()) {}

AnimActParam* AnimActParam::create() {
    auto* node = new AnimActParam();
    return finishCreate(node, node->init());
}

void AnimActParam::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // The block only carries data for the actor; it has no place in the tree.
    if (getParent()) removeFromParentAndCleanup(true);
}

// False for every name: the node claims no member variables.
bool AnimActParam::onAssignMember(engine::Ref*, const std::string&, engine::Node*) { return false; }

// Stores its own copy of the value, so the caller's need not outlive the call. A repeated name
// replaces the earlier value, and true is returned for every name.
bool AnimActParam::onAssignCustomProperty(engine::Ref*, const std::string& name,
                                          const engine::LayoutValue& value) {
    (*customParams)[name] = std::make_shared<engine::LayoutValue>(value);
    return true;
}

AnimActParamLoader* AnimActParamLoader::loader() { return makeLoader<AnimActParamLoader>(); }

engine::Node* AnimActParamLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return AnimActParam::create();
}

}  // namespace QuorvelLib
