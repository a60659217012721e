/*
 * Routes layout properties by name, in one handler for each value type. A name is either applied
 * to the node through a cast to the list or control type, swallowed, or passed to the engine's
 * loader. The two flags set by a derived loader decide whether touch properties reach the list,
 * and isLookProperty decides which appearance properties are swallowed.
 */
#include "quorvel/lists/ListLoaderBase.h"

#include "quorvel/controls/SpriteLook.h"
#include "quorvel/controls/ZelkControl.h"
#include "quorvel/lists/ZelkScrollable.h"

namespace QuorvelLib {

void ListLoaderBase::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                             const std::string& name, int value,
                                             engine::LayoutReader* reader) {
    if (name == "touchPrio") {
        // The flag is tested before the cast, so a list whose loader clears it keeps its own
        // priority whatever the layout says. With the flag set, a value of 5 on a ZelkScrollable
        // ends in setTouchPrio(5); on another node type it is dropped.
        if (takesTouchPrio) {
            if (auto* list = dynamic_cast<ZelkScrollable*>(node)) return list->setTouchPrio(value);
        }
        // Controls that do not take it leave it to the engine's loader, which
        // has no use for it either: the read goes on.
        return;
    }
    engine::NodeLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

void ListLoaderBase::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent,
                                           const std::string& name, bool value,
                                           engine::LayoutReader* reader) {
    if (name == "withClip") {
        // Needs only a ZelkControl, not a scrollable list, and has no flag. Unlike the touch
        // properties, a node that fails the cast falls through to the engine's loader at the end.
        if (auto* control = dynamic_cast<ZelkControl*>(node)) return control->setWithClip(value);
    }
    if (name == "eatTouch") {
        // Off by default, so a derived loader must set the flag before the layout is read, or the
        // value is dropped even for a scrollable list.
        if (takesEatTouch) {
            if (auto* list = dynamic_cast<ZelkScrollable*>(node)) return list->setEatTouch(value);
        }
        // As with "touchPrio": the engine's loader passes it by.
        return;
    }
    engine::NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

void ListLoaderBase::onHandlePropTypeColor3(engine::Node* node, engine::Node* parent,
                                            const std::string& name, const engine::Color3B& color,
                                            engine::LayoutReader* reader) {
    // Returning here counts the property as handled, so the engine's loader never sees it; other
    // colour names still go on.
    if (isLookProperty(name)) return;
    engine::NodeLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

void ListLoaderBase::onHandlePropTypeColor4(engine::Node* node, engine::Node* parent,
                                            const std::string& name, const engine::Color4B& color,
                                            engine::LayoutReader* reader) {
    if (isLookProperty(name)) return;
    engine::NodeLoader::onHandlePropTypeColor4(node, parent, name, color, reader);
}

void ListLoaderBase::onHandlePropTypeByte(engine::Node* node, engine::Node* parent,
                                          const std::string& name, uint8_t value,
                                          engine::LayoutReader* reader) {
    if (isLookProperty(name)) return;
    engine::NodeLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

void ListLoaderBase::onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent,
                                               const std::string& name,
                                               const engine::BlendFunc& blendFunc,
                                               engine::LayoutReader* reader) {
    // Matched by name alone, without looking at the node or the blend function, as in the colour
    // and byte handlers.
    if (isLookProperty(name)) return;
    engine::NodeLoader::onHandlePropTypeBlendFunc(node, parent, name, blendFunc, reader);
}

}  // namespace QuorvelLib
