// dynamic_cast from a Ref to another of the object's classes, remembered by
// the object's dynamic type and where its Ref part sits in it: within one
// dynamic type the step between two parts never changes, and a cast that
// fails or crosses walks the whole class tree each time. Every node of a
// layout is asked this, by the reader and by the screens it binds.
#pragma once

#include <cstddef>
#include <typeinfo>
#include <vector>

#include "engine/Ref.h"

namespace engine {

template <class To>
To* castTo(Ref* from) {
    if (!from) return nullptr;
    struct Known {
        const std::type_info* type;
        std::ptrdiff_t refAt;  // of the Ref part from the whole object
        std::ptrdiff_t step;   // from the Ref part to the interface
        bool castable;
    };
    static constexpr std::size_t kKnownTypes = 128;
    thread_local std::vector<Known> known;
    const std::type_info* type = &typeid(*from);
    const std::ptrdiff_t refAt =
        reinterpret_cast<char*>(from) - static_cast<char*>(dynamic_cast<void*>(from));
    // By the type_info object alone: a type known under a second one (from
    // another library) is only cast and remembered once more.
    for (const Known& k : known) {
        if (k.type != type || k.refAt != refAt) continue;
        if (!k.castable) return nullptr;
        return reinterpret_cast<To*>(reinterpret_cast<char*>(from) + k.step);
    }
    To* to = dynamic_cast<To*>(from);
    if (known.size() >= kKnownTypes) known.clear();
    known.push_back({type, refAt,
                     to ? reinterpret_cast<char*>(to) - reinterpret_cast<char*>(from) : 0,
                     to != nullptr});
    return to;
}

}  // namespace engine
