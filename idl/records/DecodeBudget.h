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
#include <map>
#include <set>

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

// Other protocols carry no budget.
template <class Container>
void chargeContainer(apache::thrift::protocol::TProtocol* /*protocol*/, uint32_t /*count*/,
                     const Container& /*container*/) {}

}  // namespace kvdecode
