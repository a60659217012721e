/*
 * Gives access to JSON trees by member name, index or slash-separated path, and loads and saves
 * them through FileManager. Getters first find a node and then convert its value, with a fixed
 * result when nothing is found; a null node is accepted throughout. Setters by path change
 * existing nodes, while setters by key add a missing member. Trees from loadFromFile and newJson
 * belong to the caller and end with deleteNode; nodes returned by the lookups are borrowed from
 * their tree.
 */
#include "quorvel/util/JsonUtils.h"

#include "quorvel/util/FileManager.h"
#include "quorvel/util/StringUtils.h"

namespace QuorvelLib {

namespace {

// These blanks are cut off only to recognise an index such as " [2] "; a member name is compared
// with its blanks.
const char* const kKeyBlanks = " \t\n\r";

// With duplicate members the first one wins. The search is linear over the children.
JSONNODE findChild(JSONNODE node, const std::string& key) {
    if (!node) return nullptr;
    for (JSONNODE c : node->children)
        if (c->name == key) return c;
    return nullptr;
}

// Does not look for an existing member of that name; callers that need one per name go through
// childFor. The tree owns the new node.
JSONNODE appendChild(JSONNODE node, const std::string& key, int type) {
    JSONNODE c = new JsonNode(type);
    c->name = key;
    node->children.push_back(c);
    return c;
}

// type applies to a new node only. A member that is found keeps its own type until a setter
// changes it.
JSONNODE childFor(JSONNODE node, const std::string& key, int type) {
    if (!node) return nullptr;
    JSONNODE c = findChild(node, key);
    return c ? c : appendChild(node, key, type);
}

}  // namespace

JSONNODE JsonUtils::loadFromFile(const std::string& path) {
    std::string text = FileManager::getFileAsString(path);
    // An empty text and one that does not parse both end in null, so the caller cannot tell them
    // apart.
    if (text.empty()) return nullptr;
    return JsonNode::parse(text);
}

bool JsonUtils::saveToFile(const std::string& path, const char* text, size_t length) {
    return FileManager::saveFileWithString(path, text, length);
}

JSONNODE JsonUtils::newJson() { return new JsonNode(JsonNode::Object); }

void JsonUtils::deleteNode(JSONNODE node) { delete node; }

// A null pointer gives an empty string, whereas a node of type Null gives "null".
std::string JsonUtils::JsonNode2String(JSONNODE node) {
    return node ? node->write() : std::string();
}

std::string JsonUtils::getName(JSONNODE node) { return node ? node->name : std::string(); }

int JsonUtils::getChildrenCount(JSONNODE node) {
    return node ? static_cast<int>(node->children.size()) : 0;
}

int JsonUtils::getNodeChildrenCountByKeyPath(JSONNODE node, const std::string& path) {
    return getChildrenCount(getJsonNodeByKeyPath(node, path));
}

// One entry per child in document order, duplicates included. The elements of a parsed array give
// empty strings.
std::vector<std::string> JsonUtils::getDictKeys(JSONNODE node) {
    std::vector<std::string> keys;
    if (!node) return keys;
    for (JSONNODE c : node->children) keys.push_back(c->name);
    return keys;
}

JSONNODE JsonUtils::getSubNodeByIndex(JSONNODE node, int i) {
    if (!node || i < 0 || static_cast<size_t>(i) >= node->children.size()) return nullptr;
    return node->children[static_cast<size_t>(i)];
}

JSONNODE JsonUtils::getSubNode(JSONNODE node, int i) { return getSubNodeByIndex(node, i); }

// A key of the form "[n]" picks the child at position n, counted from 0; other keys name a member.
// "[x]" and "[]" give null and are not tried as names, so a member spelled that way cannot be
// reached here.
JSONNODE JsonUtils::getSubNodeByKey(JSONNODE node, const std::string& key) {
    if (!node) return nullptr;
    std::string t = key;
    size_t b = t.find_first_not_of(kKeyBlanks);
    size_t e = t.find_last_not_of(kKeyBlanks);
    t = b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
        std::string digits = t.substr(1, t.size() - 2);
        // Nine digits at most, 999999999, fit an int; with more, stoi could throw.
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return nullptr;
        return getSubNodeByIndex(node, std::stoi(digits));
    }
    return findChild(node, key);
}

// Takes one step down per piece: "items/[1]/name" goes to the member items, its second child and
// that child's name. Blank pieces are skipped, so "/a//b" equals "a/b" and an empty path gives
// node itself. A member name containing '/' cannot be addressed.
JSONNODE JsonUtils::getJsonNodeByKeyPath(JSONNODE node, const std::string& path) {
    JSONNODE cur = node;
    auto pieces = split(path.c_str(), '/');
    for (const std::string& piece : *pieces) {
        if (Trim(piece).empty()) continue;
        cur = getSubNodeByKey(cur, piece);
        if (!cur) return nullptr;
    }
    return cur;
}

std::string JsonUtils::getSubValueByKey_String(JSONNODE node, const std::string& key) {
    return getNodeValue_String(getSubNodeByKey(node, key));
}
std::string JsonUtils::getSubValueByIndex_String(JSONNODE node, int i) {
    return getNodeValue_String(getSubNodeByIndex(node, i));
}
std::string JsonUtils::getValueByKeyPath_String(JSONNODE node, const std::string& path) {
    return getNodeValue_String(getJsonNodeByKeyPath(node, path));
}
std::string JsonUtils::getNodeValue_String(JSONNODE node) {
    return node ? node->asString() : std::string();
}

// The float getters answer 0 for a missing node as well as for a stored 0; a caller that must know
// the difference has to look up the node itself.
float JsonUtils::getSubValueByKey_Float(JSONNODE node, const std::string& key) {
    JSONNODE n = getSubNodeByKey(node, key);
    return n ? static_cast<float>(n->asFloat()) : 0.0f;
}
float JsonUtils::getSubValueByIndex_Float(JSONNODE node, int i) {
    JSONNODE n = getSubNodeByIndex(node, i);
    return n ? static_cast<float>(n->asFloat()) : 0.0f;
}
float JsonUtils::getValueByKeyPath_Float(JSONNODE node, const std::string& path) {
    JSONNODE n = getJsonNodeByKeyPath(node, path);
    return n ? static_cast<float>(n->asFloat()) : 0.0f;
}

bool JsonUtils::getSubValueByKey_Boolean(JSONNODE node, const std::string& key) {
    JSONNODE n = getSubNodeByKey(node, key);
    return n ? n->asBool() : false;
}
bool JsonUtils::getSubValueByIndex_Boolean(JSONNODE node, int i) {
    JSONNODE n = getSubNodeByIndex(node, i);
    return n ? n->asBool() : false;
}
bool JsonUtils::getValueByKeyPath_Boolean(JSONNODE node, const std::string& path) {
    JSONNODE n = getJsonNodeByKeyPath(node, path);
    return n ? n->asBool() : false;
}

// Unlike the other integer getters this one does not convert: a member holding the string "5"
// gives 0, while getSubValueByIndex_Int would give 5. A missing member gives -1.
int JsonUtils::getSubValueByKey_Int(JSONNODE node, const std::string& key) {
    JSONNODE n = getSubNodeByKey(node, key);
    if (!n) return -1;
    if (n->type != JsonNode::Number) return 0;
    return static_cast<int>(n->asInt());
}
int JsonUtils::getSubValueByIndex_Int(JSONNODE node, int i) {
    JSONNODE n = getSubNodeByIndex(node, i);
    return n ? static_cast<int>(n->asInt()) : -1;
}
long JsonUtils::getSubValueByKey_long(JSONNODE node, const std::string& key) {
    JSONNODE n = getSubNodeByKey(node, key);
    return n ? static_cast<long>(n->asInt()) : -1;
}
long JsonUtils::getSubValueByIndex_long(JSONNODE node, int i) {
    JSONNODE n = getSubNodeByIndex(node, i);
    return n ? static_cast<long>(n->asInt()) : -1;
}
// A path that leads nowhere gives 0 here, not the -1 of the getters by key and by index.
int JsonUtils::getValueByKeyPath_Int(JSONNODE node, const std::string& path) {
    JSONNODE n = getJsonNodeByKeyPath(node, path);
    return n ? static_cast<int>(n->asInt()) : 0;
}
long JsonUtils::getValueByKeyPath_long(JSONNODE node, const std::string& path) {
    JSONNODE n = getJsonNodeByKeyPath(node, path);
    return n ? static_cast<long>(n->asInt()) : 0;
}

// A path that leads nowhere changes nothing; no nodes are made along the way. A container found at
// the path loses its children and becomes a plain value. The same holds for the other setters by
// path.
void JsonUtils::setValueByKeyPath_String(JSONNODE node, const std::string& path,
                                         const std::string& value) {
    if (JSONNODE n = getJsonNodeByKeyPath(node, path)) n->setString(value);
}
void JsonUtils::setValueByKeyPath_Float(JSONNODE node, const std::string& path, float value) {
    if (JSONNODE n = getJsonNodeByKeyPath(node, path)) n->setFloat(value);
}
void JsonUtils::setValueByKeyPath_Boolean(JSONNODE node, const std::string& path, bool value) {
    if (JSONNODE n = getJsonNodeByKeyPath(node, path)) n->setBool(value);
}
void JsonUtils::setValueByKeyPath_Int(JSONNODE node, const std::string& path, int value) {
    if (JSONNODE n = getJsonNodeByKeyPath(node, path)) n->setInt(value);
}

// The setters by key take the key literally, so "[0]" is a member name here and not an index. The
// type passed to childFor matters little, since the setter then fixes type and value.
void JsonUtils::setSubValueByKey_String(JSONNODE node, const std::string& key,
                                        const std::string& value) {
    if (JSONNODE n = childFor(node, key, JsonNode::String)) n->setString(value);
}
void JsonUtils::setSubValueByKey_Float(JSONNODE node, const std::string& key, float value) {
    if (JSONNODE n = childFor(node, key, JsonNode::Number)) n->setFloat(value);
}
void JsonUtils::setSubValueByKey_Boolean(JSONNODE node, const std::string& key, bool value) {
    if (JSONNODE n = childFor(node, key, JsonNode::Boolean)) n->setBool(value);
}
void JsonUtils::setSubValueByKey_Int(JSONNODE node, const std::string& key, int value) {
    if (JSONNODE n = childFor(node, key, JsonNode::Number)) n->setInt(value);
}

// Ownership depends on the outcome. A new member takes child itself into the tree, and the caller
// must not delete it. If the name exists, the contents are copied into the old node, so pointers
// to that node stay valid and child remains the caller's. child is renamed to key in both cases.
void JsonUtils::setSubValueByKey_Node(JSONNODE node, const std::string& key, JSONNODE child) {
    if (!node || !child) return;
    child->name = key;
    if (JSONNODE existing = findChild(node, key)) {
        existing->assignContent(*child);
        return;
    }
    node->children.push_back(child);
}

// An existing member is returned whatever its type, so the result is an object for certain only
// when it was just added.
JSONNODE JsonUtils::addSubNode(JSONNODE node, const std::string& key) {
    return childFor(node, key, JsonNode::Object);
}

bool JsonUtils::saveConfigFile(const std::string& path,
                               const std::map<std::string, std::string>& values) {
    JSONNODE root = newJson();
    // The map's keys are unique, so appending without a search cannot create duplicates. Values
    // are written as JSON strings, even those that look like numbers, and in the map's sorted
    // order.
    for (const auto& kv : values)
        appendChild(root, kv.first, JsonNode::String)->setString(kv.second);
    std::string text = root->write();
    deleteNode(root);
    return FileManager::saveFileWithString(path, text.c_str(), text.size());
}

std::shared_ptr<std::map<std::string, std::string>> JsonUtils::loadConfigFile(
    const std::string& path) {
    // The result is never null: a file that cannot be loaded gives an empty map.
    auto values = std::make_shared<std::map<std::string, std::string>>();
    JSONNODE root = loadFromFile(path);
    if (!root) return values;
    // With duplicate names the last value stays, other than in findChild. Nested objects and
    // arrays have no string form and end up as empty strings.
    for (JSONNODE c : root->children) (*values)[c->name] = c->asString();
    deleteNode(root);
    return values;
}

}  // namespace QuorvelLib
