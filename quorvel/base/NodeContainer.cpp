/*
 * Maps names to nodes through raw pointers, so an entry must be removed before its node is
 * destroyed. Registering also pushes the name into nodes that carry a ControlHeader, while
 * unregistering leaves that name in place.
 */
#include "quorvel/base/NodeContainer.h"

#include "engine/RefCast.h"
#include "quorvel/base/ControlHeader.h"

namespace QuorvelLib {

NodeContainer::~NodeContainer() = default;

engine::LayoutSelectorResolver* NodeContainer::getCCBSelectSolver() const { return selectSolver; }
void NodeContainer::setCCBSelectSolver(engine::LayoutSelectorResolver* resolver) {
    selectSolver = resolver;
}
NodeContainer::ControlMap NodeContainer::getName2ControlMap() const { return name2ControlMap; }
void NodeContainer::setName2ControlMap(const ControlMap& map) { name2ControlMap = map; }

void NodeContainer::regeisterControl(const std::string& name, engine::Node* node) {
    name2ControlMap[name] = node;
    if (auto* header = engine::castTo<ControlHeader>(node)) header->setName(name);
}

void NodeContainer::unregisterControl(const std::string& name) { name2ControlMap.erase(name); }

void NodeContainer::unregisterControlByValue(engine::Node* node) {
    // A node registered as both "a" and "b" loses only "a" per call.
    for (auto it = name2ControlMap.begin(); it != name2ControlMap.end(); ++it) {
        if (it->second == node) {
            name2ControlMap.erase(it);
            return;
        }
    }
}

void NodeContainer::registerControlFrom(const NodeContainer& other) {
    // insert keeps an existing entry, so local names win over those of other.
    for (const auto& entry : other.name2ControlMap) name2ControlMap.insert(entry);
}

}  // namespace QuorvelLib
