// The JSON helpers: the parser, the lookups by key, index and key path, the
// typed reads, the writer, and the readers of JSON files (data files, config
// files, digest-tagged files).
//
// Besides a crash or a sanitizer report it fails when a parsed document does
// not read back unchanged from its own written text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "quorvel/util/Digest.h"
#include "quorvel/util/JsonUtils.h"
#include "quorvel/util/ZelkJsonNode.h"

using QuorvelLib::JSONNODE;
using QuorvelLib::JsonNode;
using QuorvelLib::JsonUtils;

namespace {

// Every typed read of every member, and key paths made of the members' own
// names, down to a few levels.
void walk(JSONNODE node, const std::string& path, int depth) {
    if (depth > 8) return;
    const int count = JsonUtils::getChildrenCount(node);
    for (int i = 0; i < count && i < 64; ++i) {
        JSONNODE child = JsonUtils::getSubNodeByIndex(node, i);
        const std::string name = JsonUtils::getName(child);
        const std::string childPath =
            path + "/" + (name.empty() ? "[" + std::to_string(i) + "]" : name);
        (void)JsonUtils::getValueByKeyPath_String(node, childPath.substr(path.size()));
        (void)JsonUtils::getSubValueByKey_Int(node, name);
        (void)JsonUtils::getSubValueByIndex_long(node, i);
        (void)JsonUtils::getSubValueByIndex_Float(node, i);
        (void)JsonUtils::getSubValueByKey_Boolean(node, name);
        (void)JsonUtils::getNodeChildrenCountByKeyPath(node, name);
        walk(child, childPath, depth + 1);
    }
    (void)JsonUtils::getDictKeys(node);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    JSONNODE root = nullptr;
    {
        // A node costs about a hundred bytes however little text it takes.
        fuzz::MemoryWatch watch("JSON reader", 256 * static_cast<uint64_t>(size) + 1024 * 1024);
        root = JsonNode::parse(text);
    }
    if (root != nullptr) {
        walk(root, "", 0);
        const std::string once = JsonUtils::JsonNode2String(root);
        JSONNODE again = JsonNode::parse(once);
        if (again == nullptr || JsonUtils::JsonNode2String(again) != once) {
            std::fprintf(stderr, "JSON reader: written text does not read back: %s\n",
                         once.c_str());
            std::abort();
        }
        JsonUtils::deleteNode(again);
        JsonUtils::deleteNode(root);
    }

    // The same bytes as the files the client reads.
    const std::string path = fuzz::scratchFolder() + "input.json";
    fuzz::writeFile(path, data, size);
    JsonUtils::deleteNode(JsonUtils::loadFromFile(path));
    (void)JsonUtils::loadConfigFile(path);
    (void)QuorvelLib::ZelkJsonNode::loadDicsListFromFile(path);
    (void)QuorvelLib::ZelkJsonNode::loadStringsListFronFile(path);
    JsonUtils::deleteNode(QuorvelLib::loadJsonMd5File(path.c_str()));
    return 0;
}
