// The handler values kept by the library's registries: member functions of
// the object that owns the registry (or of the target a caller names),
// stored against Ref so that one map holds the handlers of any screen,
// control or actor. T must derive from engine::Ref without virtual bases.
#pragma once

#include "engine/Ref.h"

namespace engine {
class Node;
}

namespace QuorvelLib {

// A menu item was activated; the argument is the sender.
using MenuSelector = void (engine::Ref::*)(engine::Ref* sender);
// A control fired; the sender and the control-event bits.
using ControlSelector = void (engine::Ref::*)(engine::Ref* sender, unsigned controlEvents);
// A timeline callback; the node that runs it.
using CallFuncSelector = void (engine::Ref::*)(engine::Node* node);
// A numbered event or a named result; one object argument.
using ObjectSelector = void (engine::Ref::*)(engine::Ref* object);

template <class T>
MenuSelector menuSelector(void (T::*handler)(engine::Ref*)) {
    return static_cast<MenuSelector>(handler);
}
template <class T>
ControlSelector controlSelector(void (T::*handler)(engine::Ref*, unsigned)) {
    return static_cast<ControlSelector>(handler);
}
template <class T>
CallFuncSelector callFuncSelector(void (T::*handler)(engine::Node*)) {
    return static_cast<CallFuncSelector>(handler);
}
template <class T>
ObjectSelector objectSelector(void (T::*handler)(engine::Ref*)) {
    return static_cast<ObjectSelector>(handler);
}

}  // namespace QuorvelLib
