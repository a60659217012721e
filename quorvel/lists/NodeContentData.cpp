/*
 * Stores typed values under text keys, each wrapped in a shared Variant, so copies of a map share
 * their values until append replaces a pointer in one of them.
 */
#include "quorvel/lists/NodeContentData.h"

#include "quorvel/lists/ZelkItemData.h"

namespace QuorvelLib {

std::shared_ptr<NodeContentData> NodeContentData::create() {
    return std::make_shared<NodeContentData>();
}

NodeContentData::~NodeContentData() {}

// Uses find, since operator[] would insert an empty entry for an absent key. The null test comes
// first because a std::string cannot be built from null.
VariantPtr NodeContentData::getValue(const char* key) const {
    if (key == nullptr) return VariantPtr();
    auto it = values.find(key);
    return it == values.end() ? VariantPtr() : it->second;
}

// A null key names nothing; it is ignored rather than crashing the map.
#define KV_APPEND(T, MAKE)                                      \
    template <>                                                 \
    void NodeContentData::append<T>(const char* key, T value) { \
        if (key == nullptr) return;                             \
        values[key] = MAKE;                                     \
    }

// The signed char and short versions cast to int, so both are stored as int values.
KV_APPEND(const char*, Variant::create(value))
KV_APPEND(bool, Variant::create(value))
KV_APPEND(int, Variant::create(value))
KV_APPEND(signed char, Variant::create(static_cast<int>(value)))
KV_APPEND(short, Variant::create(static_cast<int>(value)))
KV_APPEND(float, Variant::create(value))
KV_APPEND(engine::Color3B, Variant::create(value))
KV_APPEND(ZelkItemData, Variant::create(value))
KV_APPEND(ZelkItemDataList, Variant::create(value))

#undef KV_APPEND

}  // namespace QuorvelLib
