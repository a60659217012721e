#pragma once
// The content of a layout described in data: keys of a control name, "." and
// a property name ("name.String"), plus the row keys "#animation" and
// "#loopanimation", each holding a shared typed value. The row binder applies
// such a map to the named controls of a layout.
#include <map>
#include <memory>
#include <string>

#include "quorvel/util/Variant.h"

namespace QuorvelLib {

class NodeContentData {
public:
    // Keys are ordered byte-wise; one value per key.
    using ValueMap = std::map<std::string, VariantPtr>;

    static std::shared_ptr<NodeContentData> create();

    NodeContentData() = default;
    NodeContentData(const NodeContentData&) = default;
    NodeContentData& operator=(const NodeContentData&) = default;
    virtual ~NodeContentData();

    // Stores a new value made from value under key, replacing the pointer held
    // there before (other maps sharing the old value keep it). Defined for
    // const char*, bool, int, signed char and short (int values), float,
    // engine::Color3B, ZelkItemData (copied) and ZelkItemDataList.
    template <class T>
    void append(const char* key, T value);

    // Empty when the key is absent.
    VariantPtr getValue(const char* key) const;

    const ValueMap& getValueMap() const { return values; }
    ValueMap& getValueMap() { return values; }

protected:
    ValueMap values;
};

template <>
void NodeContentData::append<const char*>(const char* key, const char* value);
template <>
void NodeContentData::append<bool>(const char* key, bool value);
template <>
void NodeContentData::append<int>(const char* key, int value);
template <>
void NodeContentData::append<signed char>(const char* key, signed char value);
template <>
void NodeContentData::append<short>(const char* key, short value);
template <>
void NodeContentData::append<float>(const char* key, float value);
template <>
void NodeContentData::append<engine::Color3B>(const char* key, engine::Color3B value);
template <>
void NodeContentData::append<ZelkItemData>(const char* key, ZelkItemData value);
template <>
void NodeContentData::append<ZelkItemDataList>(const char* key, ZelkItemDataList value);

typedef std::shared_ptr<NodeContentData> NodeContentDataPtr;

}  // namespace QuorvelLib
