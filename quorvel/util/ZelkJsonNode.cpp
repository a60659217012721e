/*
 * Loads and saves JSON documents, turns a flat string map into the children of a root node, and
 * reads such children back as a map or a list. Loading gives a handle even when there is no
 * document in it, so the readers test the node, not the handle.
 */
#include "quorvel/util/ZelkJsonNode.h"

#include "quorvel/util/FileManager.h"
#include "quorvel/util/JsonUtils.h"

namespace QuorvelLib {

ZelkJsonNode::~ZelkJsonNode() { delete m_node; }

std::shared_ptr<ZelkJsonNode> ZelkJsonNode::loadJsonFromFile(const std::string& path) {
    return std::make_shared<ZelkJsonNode>(JsonUtils::loadFromFile(path));
}

bool ZelkJsonNode::saveToFile(const std::string& path) const {
    std::string text = JsonUtils::JsonNode2String(m_node);
    return FileManager::saveFileWithString(path, text.c_str(), text.size());
}

bool ZelkJsonNode::saveDicsListToFile(const std::map<std::string, std::string>& values,
                                      const std::string& path) {
    // root owns the tree and deletes it on return, whether or not the save works.
    ZelkJsonNode root(JsonUtils::newJson());
    for (const auto& kv : values) {
        JSONNODE child = JsonUtils::addSubNode(root.getNode(), kv.first);
        child->setString(kv.second);
    }
    return root.saveToFile(path);
}

std::shared_ptr<std::map<std::string, std::string>> ZelkJsonNode::loadDicsListFromFile(
    const std::string& path) {
    auto values = std::make_shared<std::map<std::string, std::string>>();
    auto doc = loadJsonFromFile(path);
    if (!doc->getNode()) return values;
    // A repeated name keeps its last value, where loadStringsListFronFile would keep both.
    for (JSONNODE c : doc->getNode()->children) (*values)[c->name] = c->asString();
    return values;
}

std::shared_ptr<std::vector<std::string>> ZelkJsonNode::loadStringsListFronFile(
    const std::string& path) {
    auto values = std::make_shared<std::vector<std::string>>();
    auto doc = loadJsonFromFile(path);
    if (!doc->getNode()) return values;
    for (JSONNODE c : doc->getNode()->children) values->push_back(c->asString());
    return values;
}

}  // namespace QuorvelLib
