#pragma once

#include <cstddef>
#include <string>

#include "engine/Node.h"

namespace testsupport {

// Finds a node by a name path "a/b/c": each name is looked for among the
// descendants of the node found for the name before it, nearest first
// (breadth-first), so unnamed containers in between need not be spelled
// out. The root is the running scene when none is given. Null when any
// name is missing.
engine::Node* findNode(const std::string& namePath, engine::Node* root = nullptr);

template <class T>
T* findNodeAs(const std::string& namePath, engine::Node* root = nullptr) {
    return dynamic_cast<T*>(findNode(namePath, root));
}

// One line per node, children indented by two spaces, in drawing order:
// "<Class> name=<name> tag=<tag> pos=(x,y) size=(w,h) z=<z>", with
// " hidden" for invisible nodes and text="..." for labels and text boxes
// (a password box shows its stars only).
std::string dumpTree(engine::Node* root = nullptr);

// The node and all its descendants: what a screen has built.
size_t countNodes(const engine::Node* root);

// The class name of a node without its namespace.
std::string className(const engine::Node* node);

}  // namespace testsupport
