// The memory budget of one decode, charged by the generated readers.
//
// A container's count is checked against the bytes that remain, but an
// element that takes one byte on the wire (an empty record) can take
// hundreds in memory. The build step that post-processes the generated code
// puts a chargeContainer() call between every container header and the
// sizing of its container, so the decode fails before it builds more than
// its input allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>

#include <thrift/protocol/TProtocol.h>

namespace kvdecode {

// Implemented by the protocol of the bounded reader; other protocols carry
// no budget and charge nothing.
class MemoryBudget {
public:
    // Throws TProtocolException (SIZE_LIMIT) when the decode would exceed its
    // budget.
    virtual void chargeMemory(uint64_t bytes) = 0;

protected:
    ~MemoryBudget() = default;
};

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

template <class Container>
void chargeContainer(apache::thrift::protocol::TProtocol* protocol, uint32_t count,
                     const Container& /*container*/) {
    if (auto* budget = dynamic_cast<MemoryBudget*>(protocol)) {
        budget->chargeMemory(static_cast<uint64_t>(count) * ElementCost<Container>::value);
    }
}

}  // namespace kvdecode
