// The memory budget of one decode, charged by the generated readers.
//
// A container's count is checked against the bytes that remain, but an
// element that takes one byte on the wire (an empty record) can take
// hundreds in memory. The build step that post-processes the generated code
// puts a chargeContainer() call between every container header and the
// sizing of its container, so the decode fails before it builds more than
// its input allows. The generated readers are instantiated on the bounded
// protocol itself, so the charge is a direct call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include <thrift/protocol/TProtocol.h>

#include "idl/records/BoundedProtocol.h"

namespace kvdecode {

// A tree node carries its colour, parent and two child links besides its value.
constexpr size_t kTreeNodeOverhead = 32;

template <class Container>
struct ElementCost {
    static constexpr size_t value = sizeof(typename Container::value_type);
};
template <class K, class V, class C, class A>
struct ElementCost<std::map<K, V, C, A>> {
    static constexpr size_t value =
        sizeof(typename std::map<K, V, C, A>::value_type) + kTreeNodeOverhead;
};
template <class K, class C, class A>
struct ElementCost<std::set<K, C, A>> {
    static constexpr size_t value = sizeof(K) + kTreeNodeOverhead;
};

// The bounded reader charges what a container's elements take as the
// record lays them out.
template <class Container>
void chargeContainer(BoundedProtocol* protocol, uint32_t count, const Container& /*container*/) {
    protocol->chargeMemory(static_cast<uint64_t>(count) * ElementCost<Container>::value);
}

// The slot of key in a map being read, as the map's operator[] gives it.
// An encoder writes a map in key order, so a new key usually belongs at the
// end and takes its place there without a search.
template <class Map>
KV_DECODE_INLINE typename Map::mapped_type& mapSlot(Map& map, const typename Map::key_type& key) {
    if (map.empty() || map.key_comp()(std::prev(map.end())->first, key)) {
        return map
            .emplace_hint(map.end(), std::piecewise_construct, std::forward_as_tuple(key),
                          std::forward_as_tuple())
            ->second;
    }
    return map[key];
}

// Other protocols carry no budget.
template <class Container>
void chargeContainer(apache::thrift::protocol::TProtocol* /*protocol*/, uint32_t /*count*/,
                     const Container& /*container*/) {}

}  // namespace kvdecode
