// Named handlers that the layout reader binds to a layout's callbacks, and
// numbered events that the library's controls fire towards their screen.
// Handlers are member functions of the owner; targets are not owned.
#pragma once

#include <map>
#include <string>

#include "quorvel/base/Selectors.h"

namespace QuorvelLib {

class EventCollection {
public:
    EventCollection() = default;
    virtual ~EventCollection();

    // Numbered events. Binding a bound number replaces its target and selector.
    void registerEvent(int number, engine::Ref* target, ObjectSelector selector);
    template <class T>
    void registerEvent(int number, T* target, void (T::*selector)(engine::Ref*)) {
        registerEvent(number, static_cast<engine::Ref*>(target), objectSelector(selector));
    }
    void unregisterEvent(int number);
    // Does nothing for an unbound number.
    void excuteEvent(int number, engine::Ref* object);

    // Named handlers; a new handler replaces the one of that name.
    void registerMenuEventHandle(const std::string& name, MenuSelector selector);
    void registerControlEventHandle(const std::string& name, ControlSelector selector);
    void registerCallFuncHandle(const std::string& name, CallFuncSelector selector);
    template <class T>
    void registerMenuEventHandle(const std::string& name, void (T::*selector)(engine::Ref*)) {
        registerMenuEventHandle(name, menuSelector(selector));
    }
    template <class T>
    void registerControlEventHandle(const std::string& name,
                                    void (T::*selector)(engine::Ref*, unsigned)) {
        registerControlEventHandle(name, controlSelector(selector));
    }
    template <class T>
    void registerCallFuncHandle(const std::string& name, void (T::*selector)(engine::Node*)) {
        registerCallFuncHandle(name, callFuncSelector(selector));
    }
    void unregisterMenuEventHandle(const std::string& name);
    void unregisterControlEventHandle(const std::string& name);
    void unregisterCallFuncHandle(const std::string& name);

    // The handler of that name; null when none is registered.
    MenuSelector getMenuEventHandle(const std::string& name) const;
    ControlSelector getControlEventHandle(const std::string& name) const;
    CallFuncSelector getCallFuncHandle(const std::string& name) const;

    // Runs the menu handler of that name on target with a null sender; nothing
    // when the name is unregistered or target is null.
    void callMenuEvent(const std::string& name, engine::Ref* target);

protected:
    std::map<int, engine::Ref*> eventTargets;
    std::map<int, ObjectSelector> eventSelectors;
    std::map<std::string, ControlSelector> controlHandlers;
    std::map<std::string, MenuSelector> menuHandlers;
    std::map<std::string, CallFuncSelector> callFuncHandlers;
};

}  // namespace QuorvelLib
