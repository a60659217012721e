/*
 * Finds nodes by name in a live scene tree and prints or counts them for tests. findNode walks a
 * path by running one breadth-first search per name, while dumpTree and countNodes recurse depth
 * first through the children. The lookup and the dump fall back to the running scene when given no
 * root. Nothing here changes the tree or owns a node, so results last only as long as the tree
 * does.
 */
#include "support/NodeLookup.h"

#include <cstdlib>
#include <deque>
#include <sstream>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Scene.h"
#include "engine/TextInputBox.h"

namespace testsupport {

using engine::Node;

namespace {

// Still null when no scene is running, so callers check the result.
Node* defaultRoot(Node* root) {
    return root ? root : static_cast<Node*>(engine::Director::getInstance()->getRunningScene());
}

// The search starts at the children, so `from` itself never matches. Among equal names at one
// depth, the one queued first wins.
Node* findDescendant(Node* from, const std::string& name) {
    std::deque<Node*> queue(from->getChildren().begin(), from->getChildren().end());
    while (!queue.empty()) {
        Node* n = queue.front();
        queue.pop_front();
        if (n->getName() == name) return n;
        queue.insert(queue.end(), n->getChildren().begin(), n->getChildren().end());
    }
    return nullptr;
}

// Stream formatting drops trailing zeros: 960 prints as "960", where std::to_string would give
// "960.000000".
std::string number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Writes the node before its children, and leaves out name, tag and z when they hold their default
// values.
void dumpNode(Node* node, int depth, std::ostringstream& out) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << className(node);
    if (!node->getName().empty()) out << " name=" << node->getName();
    if (node->getTag() != Node::kInvalidTag) out << " tag=" << node->getTag();
    out << " pos=(" << number(node->getPositionX()) << "," << number(node->getPositionY()) << ")";
    out << " size=(" << number(node->getContentSize().width) << ","
        << number(node->getContentSize().height) << ")";
    if (node->getLocalZOrder() != 0) out << " z=" << node->getLocalZOrder();
    if (!node->isVisible()) out << " hidden";
    if (auto* l = dynamic_cast<engine::LabelTTF*>(node))
        out << " text=\"" << l->getString() << "\"";
    else if (auto* b = dynamic_cast<engine::LabelBMFont*>(node))
        out << " text=\"" << b->getString() << "\"";
    else if (auto* t = dynamic_cast<engine::TextInputBox*>(node))
        out << " text=\"" << t->getDisplayedText() << "\"";
    out << "\n";
    for (Node* child : node->getChildren()) dumpNode(child, depth + 1, out);
}

}  // namespace

Node* findNode(const std::string& namePath, Node* root) {
    Node* current = defaultRoot(root);
    if (!current) return nullptr;
    std::size_t start = 0;
    // The bound includes size() so that a trailing slash is harmless: for "a/" start becomes 2,
    // substr gives an empty name, and the loop ends.
    while (start <= namePath.size()) {
        std::size_t slash = namePath.find('/', start);
        std::string name =
            namePath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty names are skipped, so "a//b" equals "a/b" and an empty path gives the root. There
        // is no backtracking: only the first "a" found is searched for "b".
        if (!name.empty()) {
            current = findDescendant(current, name);
            if (!current) return nullptr;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return current;
}

std::string className(const Node* node) {
    if (!node) return "null";
    // Dereferencing makes typeid report the object's dynamic class, not Node.
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates with malloc; after a failure the pointer is null, which free
    // accepts.
    std::free(demangled);
    // "engine::LabelTTF" becomes "LabelTTF".
    std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string dumpTree(Node* root) {
    root = defaultRoot(root);
    if (!root) return "";
    std::ostringstream out;
    dumpNode(root, 0, out);
    return out.str();
}

// Null counts as 0 here and does not stand for the running scene.
size_t countNodes(const engine::Node* root) {
    if (root == nullptr) return 0;
    size_t count = 1;
    for (const engine::Node* child : root->getChildren()) count += countNodes(child);
    return count;
}

}  // namespace testsupport
