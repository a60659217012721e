/*
 * Offers JSON work as static calls on JSONNODE handles, so the class holds no state and each call
 * depends only on its arguments. A tree read by loadFromFile stays in use through its handle while
 * the key, index and key path calls read or change it, and ends with deleteNode. The config file
 * pair at the end works on plain string maps instead and hands no node to its caller.
 */
#pragma once
// Reading and writing JSON files, lookups by key, index and key path, typed
// reads with fixed results for missing nodes, and writes that create members.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quorvel/util/JsonNode.h"

namespace QuorvelLib {

// Ownership needs care with setSubValueByKey_Node. Under a new key the child passes to the tree
// and the caller must not delete it; under an existing key only its content is copied, so the
// caller still has the child to delete. Code that passes a child therefore has to know which case
// applies.
class JsonUtils {
public:
    virtual ~JsonUtils() {}

    // The root of the parsed file, or null; the caller deletes it (deleteNode).
    static JSONNODE loadFromFile(const std::string& path);
    static bool saveToFile(const std::string& path, const char* text, size_t length);
    static JSONNODE newJson();
    static void deleteNode(JSONNODE node);
    static std::string JsonNode2String(JSONNODE node);
    static std::string getName(JSONNODE node);
    static int getChildrenCount(JSONNODE node);
    static int getNodeChildrenCountByKeyPath(JSONNODE node, const std::string& path);
    // The keys come back as strings of their own, so the list stays usable after the node is
    // deleted.
    static std::vector<std::string> getDictKeys(JSONNODE node);

    static JSONNODE getSubNodeByIndex(JSONNODE node, int i);
    static JSONNODE getSubNode(JSONNODE node, int i);
    static JSONNODE getSubNodeByKey(JSONNODE node, const std::string& key);
    static JSONNODE getJsonNodeByKeyPath(JSONNODE node, const std::string& path);

    // These reads return a plain value with no success flag, so the result alone does not tell a
    // missing member from one that stores the same value as the fixed result.
    static std::string getSubValueByKey_String(JSONNODE node, const std::string& key);
    static std::string getSubValueByIndex_String(JSONNODE node, int i);
    static std::string getValueByKeyPath_String(JSONNODE node, const std::string& path);
    static std::string getNodeValue_String(JSONNODE node);
    // A float holds whole numbers exactly only up to 16777216; 16777217 would come back as
    // 16777216, so large ids and counts belong in the int or long reads.
    static float getSubValueByKey_Float(JSONNODE node, const std::string& key);
    static float getSubValueByIndex_Float(JSONNODE node, int i);
    static float getValueByKeyPath_Float(JSONNODE node, const std::string& path);
    static bool getSubValueByKey_Boolean(JSONNODE node, const std::string& key);
    static bool getSubValueByIndex_Boolean(JSONNODE node, int i);
    static bool getValueByKeyPath_Boolean(JSONNODE node, const std::string& path);
    static int getSubValueByKey_Int(JSONNODE node, const std::string& key);
    static int getSubValueByIndex_Int(JSONNODE node, int i);
    static long getSubValueByKey_long(JSONNODE node, const std::string& key);
    static long getSubValueByIndex_long(JSONNODE node, int i);
    static int getValueByKeyPath_Int(JSONNODE node, const std::string& path);
    static long getValueByKeyPath_long(JSONNODE node, const std::string& path);

    static void setValueByKeyPath_String(JSONNODE node, const std::string& path,
                                         const std::string& value);
    static void setValueByKeyPath_Float(JSONNODE node, const std::string& path, float value);
    static void setValueByKeyPath_Boolean(JSONNODE node, const std::string& path, bool value);
    // The value is an int, so a larger long is narrowed before the call is even entered.
    static void setValueByKeyPath_Int(JSONNODE node, const std::string& path, int value);
    static void setSubValueByKey_String(JSONNODE node, const std::string& key,
                                        const std::string& value);
    static void setSubValueByKey_Float(JSONNODE node, const std::string& key, float value);
    static void setSubValueByKey_Boolean(JSONNODE node, const std::string& key, bool value);
    static void setSubValueByKey_Int(JSONNODE node, const std::string& key, int value);
    // A new key takes ownership of child; an existing key gets a copy of its content.
    static void setSubValueByKey_Node(JSONNODE node, const std::string& key, JSONNODE child);
    static JSONNODE addSubNode(JSONNODE node, const std::string& key);

    // A map holds each name once and in sorted order, so neither duplicates nor the order of
    // insertion can reach this call.
    static bool saveConfigFile(const std::string& path,
                               const std::map<std::string, std::string>& values);
    // A later member of the same name overwrites an earlier one.
    static std::shared_ptr<std::map<std::string, std::string>> loadConfigFile(
        const std::string& path);
};

}  // namespace QuorvelLib
