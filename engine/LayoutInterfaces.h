// What the layout reader asks of the objects around it: who answers the
// callback names of a layout, who receives its named nodes and custom
// properties, and which nodes want to hear that they are fully read.
#pragma once

#include <functional>
#include <string>

#include "engine/Ref.h"

namespace engine {

class Node;
class NodeLoader;

// A menu item's callback; the sender is the item.
using MenuHandler = std::function<void(Ref* sender)>;
// A control's callback; controlEvents holds the event bits that fired.
using ControlHandler = std::function<void(Ref* sender, unsigned controlEvents)>;
// A timeline callback; the node is the root node of the layout file.
using CallFuncHandler = std::function<void(Node* node)>;

// A typed value of a layout's custom property.
class LayoutValue {
public:
    enum class Type { Integer, Float, Bool, String };

    LayoutValue() = default;
    static LayoutValue fromInt(int v);
    static LayoutValue fromFloat(float v);
    static LayoutValue fromBool(bool v);
    static LayoutValue fromString(const std::string& v);

    Type getType() const { return type_; }
    // Conversions between the kinds: numbers from text read a leading
    // number (0 when there is none), text from numbers is their decimal form.
    int asInt() const;
    float asFloat() const;
    bool asBool() const;
    std::string asString() const;

private:
    Type type_ = Type::Integer;
    int int_ = 0;
    float float_ = 0.f;
    bool bool_ = false;
    std::string string_;
};

// Answers the callback names of a layout. An empty handler means "none": the
// reader then leaves that callback unbound.
class LayoutSelectorResolver {
public:
    virtual ~LayoutSelectorResolver() = default;
    virtual MenuHandler onResolveMenuSelector(Ref* target, const std::string& name) = 0;
    virtual ControlHandler onResolveControlSelector(Ref* target, const std::string& name) = 0;
    virtual CallFuncHandler onResolveCallFuncSelector(Ref* target, const std::string& name);
};

// Receives the nodes a layout names as members, and custom properties.
class LayoutMemberAssigner {
public:
    virtual ~LayoutMemberAssigner() = default;
    // True when the member was taken.
    virtual bool onAssignMember(Ref* target, const std::string& memberName, Node* node) = 0;
    // True when the property was taken; the default takes nothing.
    virtual bool onAssignCustomProperty(Ref* target, const std::string& name,
                                        const LayoutValue& value);
};

// Implemented by nodes that finish their set-up once their properties and
// children have been read.
class LayoutNodeLoadedListener {
public:
    virtual ~LayoutNodeLoadedListener() = default;
    virtual void onNodeLoaded(Node* node, NodeLoader* loader) = 0;
};

// A reader-wide listener told about every node after its own listener.
class LayoutNodeLoaderListener {
public:
    virtual ~LayoutNodeLoaderListener() = default;
    virtual void onNodeLoaded(Node* node, NodeLoader* loader) = 0;
};

// Runs the script-call keyframes of timelines (one executor per process).
class ScriptCallExecutor {
public:
    virtual ~ScriptCallExecutor() = default;
    virtual void Excute(const char* source) = 0;
};

}  // namespace engine
