// The registry from a layout's member names to its nodes, with a typed lookup.
// Nodes are not owned: the node tree owns them.
#pragma once

#include <map>
#include <string>

#include "engine/LayoutInterfaces.h"
#include "engine/Node.h"

namespace QuorvelLib {

class NodeContainer {
public:
    using ControlMap = std::map<std::string, engine::Node*>;

    NodeContainer() = default;
    virtual engine::LayoutSelectorResolver* getCCBSelectSolver() const;
    virtual void setCCBSelectSolver(engine::LayoutSelectorResolver* resolver);
    virtual ControlMap getName2ControlMap() const;
    virtual void setName2ControlMap(const ControlMap& map);
    virtual ~NodeContainer();

    // Replaces an earlier node of that name; a ControlHeader node takes the name.
    void regeisterControl(const std::string& name, engine::Node* node);
    void unregisterControl(const std::string& name);
    // Removes only the first entry, in name order, that holds the node.
    void unregisterControlByValue(engine::Node* node);
    // Copies the entries of other whose names are not present here yet.
    void registerControlFrom(const NodeContainer& other);

    // Null when the name is absent or its node is not a T.
    template <class T = engine::Node>
    T* getControlByName(const std::string& name) const {
        auto it = name2ControlMap.find(name);
        if (it == name2ControlMap.end() || it->second == nullptr) return nullptr;
        return dynamic_cast<T*>(it->second);
    }

    // The registry as it stands, without a copy.
    const ControlMap& controls() const { return name2ControlMap; }

protected:
    engine::LayoutSelectorResolver* selectSolver = nullptr;
    ControlMap name2ControlMap;
};

}  // namespace QuorvelLib
