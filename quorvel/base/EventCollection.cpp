/*
 * Stores member-function handlers and runs them on request. Numbered events keep a target and a
 * selector in two maps under the same number, so both maps must change together. Named handlers
 * keep only the selector, and the caller supplies the object when the handler runs. Targets are
 * raw pointers, so an event has to be unregistered before its target dies.
 */
#include "quorvel/base/EventCollection.h"

namespace QuorvelLib {

EventCollection::~EventCollection() = default;

void EventCollection::registerEvent(int number, engine::Ref* target, ObjectSelector selector) {
    if (eventTargets.count(number) != 0) unregisterEvent(number);
    eventTargets[number] = target;
    eventSelectors[number] = selector;
}

void EventCollection::unregisterEvent(int number) {
    eventTargets.erase(number);
    eventSelectors.erase(number);
}

void EventCollection::excuteEvent(int number, engine::Ref* object) {
    // An unbound number, a null target and a null selector all end here quietly, so a control can
    // fire an event that its screen does not handle.
    auto target = eventTargets.find(number);
    if (target == eventTargets.end() || target->second == nullptr) return;
    auto selector = eventSelectors.find(number);
    if (selector == eventSelectors.end() || selector->second == nullptr) return;
    // Copies: the handler may rebind or unbind this number.
    engine::Ref* receiver = target->second;
    ObjectSelector handler = selector->second;
    (receiver->*handler)(object);
}

void EventCollection::registerMenuEventHandle(const std::string& name, MenuSelector selector) {
    menuHandlers.erase(name);
    menuHandlers[name] = selector;
}

void EventCollection::registerControlEventHandle(const std::string& name,
                                                 ControlSelector selector) {
    controlHandlers.erase(name);
    controlHandlers[name] = selector;
}

void EventCollection::registerCallFuncHandle(const std::string& name, CallFuncSelector selector) {
    callFuncHandlers.erase(name);
    callFuncHandlers[name] = selector;
}

void EventCollection::unregisterMenuEventHandle(const std::string& name) {
    menuHandlers.erase(name);
}
void EventCollection::unregisterControlEventHandle(const std::string& name) {
    controlHandlers.erase(name);
}
void EventCollection::unregisterCallFuncHandle(const std::string& name) {
    callFuncHandlers.erase(name);
}

MenuSelector EventCollection::getMenuEventHandle(const std::string& name) const {
    // The search uses find because operator[] would add an empty entry for an unknown name, and
    // cannot be called in a const method.
    auto it = menuHandlers.find(name);
    return it == menuHandlers.end() ? nullptr : it->second;
}

ControlSelector EventCollection::getControlEventHandle(const std::string& name) const {
    auto it = controlHandlers.find(name);
    return it == controlHandlers.end() ? nullptr : it->second;
}

CallFuncSelector EventCollection::getCallFuncHandle(const std::string& name) const {
    auto it = callFuncHandlers.find(name);
    return it == callFuncHandlers.end() ? nullptr : it->second;
}

void EventCollection::callMenuEvent(const std::string& name, engine::Ref* target) {
    // The selector was cast to a member of Ref when registered, so target must really be an object
    // of the class that declared the handler; nothing checks this at run time.
    MenuSelector handler = getMenuEventHandle(name);
    if (handler == nullptr || target == nullptr) return;
    (target->*handler)(nullptr);
}

}  // namespace QuorvelLib
