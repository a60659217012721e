/*
 * Holds one JSON tree by a raw pointer that the handle owns, with file loading and saving built on
 * top of it.
 */
#pragma once
// A shared handle over a parsed JSON document; the document goes with the
// last holder.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quorvel/util/JsonNode.h"

namespace QuorvelLib {

class ZelkJsonNode {
public:
    // Takes ownership of node; the destructor deletes it, so nothing else may.
    explicit ZelkJsonNode(JSONNODE node = nullptr) : m_node(node) {}
    ~ZelkJsonNode();
    // A copy would delete the same node twice.
    ZelkJsonNode(const ZelkJsonNode&) = delete;
    ZelkJsonNode& operator=(const ZelkJsonNode&) = delete;

    // Borrowed: valid while this handle lives, and null for an empty handle.
    JSONNODE getNode() const { return m_node; }

    static std::shared_ptr<ZelkJsonNode> loadJsonFromFile(const std::string& path);
    bool saveToFile(const std::string& path) const;
    static bool saveDicsListToFile(const std::map<std::string, std::string>& values,
                                   const std::string& path);
    static std::shared_ptr<std::map<std::string, std::string>> loadDicsListFromFile(
        const std::string& path);
    static std::shared_ptr<std::vector<std::string>> loadStringsListFronFile(
        const std::string& path);

private:
    JSONNODE m_node;
};

}  // namespace QuorvelLib
