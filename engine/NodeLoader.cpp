/*
 * Applies properties read from a layout to nodes. A property's kind selects how its raw value is
 * resolved, for instance a percentage into units or a name into a sprite frame or handler, and the
 * result goes to the hook for that kind. The hook then matches the property's name and calls the
 * node's setter. The hooks here accept the few properties a plain node has and report any other
 * name to the reader as a failure. The loader keeps no state between properties; sizes, scale and
 * lookups come from the reader passed in.
 */
#include "engine/NodeLoader.h"

#include "engine/LayoutReader.h"
#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/TimelineManager.h"

namespace engine {

namespace {

// One row of the table that translates between property kinds and their text names, in both
// directions.
struct KindName {
    PropertyKind kind;
    const char* name;
};

// A new kind needs a row here, or it prints as "?" and cannot be found by name. Names must stay
// unique, since the lookup by name takes the first match. Some differ from the enumerator: Vec2 is
// "point" and FontTTF is "font".
const KindName kKindNames[] = {
    {PropertyKind::Position, "position"},
    {PropertyKind::Size, "size"},
    {PropertyKind::Vec2, "point"},
    {PropertyKind::Scale, "scale"},
    {PropertyKind::Float, "float"},
    {PropertyKind::ScaledFloat, "scaledFloat"},
    {PropertyKind::Degrees, "degrees"},
    {PropertyKind::Integer, "integer"},
    {PropertyKind::IntegerLabeled, "integerLabeled"},
    {PropertyKind::Check, "check"},
    {PropertyKind::Byte, "byte"},
    {PropertyKind::Color3, "color3"},
    {PropertyKind::Color4, "color4"},
    {PropertyKind::Flip, "flip"},
    {PropertyKind::BlendFunc, "blendFunc"},
    {PropertyKind::SpriteFrame, "spriteFrame"},
    {PropertyKind::FontTTF, "font"},
    {PropertyKind::FntFile, "fntFile"},
    {PropertyKind::String, "string"},
    {PropertyKind::Text, "text"},
    {PropertyKind::Block, "block"},
    {PropertyKind::BlockControl, "blockControl"},
    {PropertyKind::LayoutFile, "layoutFile"},
};

}  // namespace

const char* propertyKindName(PropertyKind kind) {
    for (const auto& k : kKindNames)
        if (k.kind == kind) return k.name;
    // A kind without a row still gives a printable string, so callers can append the result to a
    // message without a null check.
    return "?";
}

// The match is exact, case included. On false the output argument keeps its earlier value, so the
// caller must test the result before using it.
bool propertyKindFromName(const std::string& name, PropertyKind& kind) {
    for (const auto& k : kKindNames)
        if (name == k.name) {
            kind = k.kind;
            return true;
        }
    return false;
}

// The loader comes back autoreleased; whoever wants to keep it must retain it.
NodeLoader* NodeLoader::loader() {
    auto* l = new NodeLoader();
    l->autorelease();
    return l;
}

Node* NodeLoader::loadNode(Node* parent, LayoutReader* reader) {
    return createNode(parent, reader);
}

// Ignores both arguments and returns an autoreleased plain node. Nothing is added to the parent
// here, so that remains for the caller to do.
Node* NodeLoader::createNode(Node*, LayoutReader*) { return Node::create(); }

void NodeLoader::parseProperty(Node* node, Node* parent, const LayoutProperty& p,
                               LayoutReader* reader) {
    // Applied just to values marked as scaled; the other values go through in the units of the
    // layout.
    const float res = reader->getResolutionScale();
    // There is no default case, so a kind added without a branch here would be dropped with
    // neither a hook call nor a report.
    switch (p.kind) {
        case PropertyKind::Position: {
            const Size ps = reader->parentSizeOf(parent);
            Vec2 v = p.vec;
            // Turns each reference corner into an offset from the parent's bottom left, which is
            // what setPosition takes. In a 480 by 320 parent, (10, 20) becomes (10, 300) from the
            // top left, (470, 300) from the top right and (470, 20) from the bottom right.
            switch (p.positionReference) {
                case PositionReference::BottomLeft:
                    break;
                case PositionReference::TopLeft:
                    v.y = ps.height - v.y;
                    break;
                case PositionReference::TopRight:
                    v = Vec2(ps.width - v.x, ps.height - v.y);
                    break;
                case PositionReference::BottomRight:
                    v.x = ps.width - v.x;
                    break;
                case PositionReference::Percent:
                    // Each axis is a percentage of the same axis of the parent: (50, 25) in a 480
                    // by 320 parent gives (240, 80).
                    v = Vec2(ps.width * v.x / 100.f, ps.height * v.y / 100.f);
                    break;
                case PositionReference::Scaled:
                    // This one does not depend on the parent: at a resolution scale of 2, (10, 20)
                    // becomes (20, 40).
                    v = v * res;
                    break;
            }
            onHandlePropTypePosition(node, parent, p.name, v, reader);
            break;
        }
        case PropertyKind::Size: {
            const Size ps = reader->parentSizeOf(parent);
            Size s = p.size;
            // The hook receives a final size whichever unit the layout used.
            switch (p.sizeUnit) {
                case SizeUnit::Absolute:
                    break;
                case SizeUnit::Percent:
                    // 50 by 100 percent of a 480 by 320 parent is 240 by 320.
                    s = Size(ps.width * s.width / 100.f, ps.height * s.height / 100.f);
                    break;
                case SizeUnit::RelativeToParent:
                    // Here the stored value is what to leave free, not the size itself: 20 by 40
                    // in a 480 by 320 parent gives 460 by 280.
                    s = Size(ps.width - s.width, ps.height - s.height);
                    break;
                case SizeUnit::Scaled:
                    s = s * res;
                    break;
            }
            onHandlePropTypeSize(node, parent, p.name, s, reader);
            break;
        }
        case PropertyKind::Vec2:
            // Passed on as stored, with neither parent size nor resolution applied, which suits
            // normalised values such as an anchor.
            onHandlePropTypePoint(node, parent, p.name, p.vec, reader);
            break;
        case PropertyKind::Scale:
            // The property itself says whether its scale follows the resolution: with a resolution
            // scale of 2, a stored 0.5 arrives as 1 when the flag is set and as 0.5 when it is
            // not.
            onHandlePropTypeScale(node, parent, p.name, p.scaleByResolution ? p.vec * res : p.vec,
                                  reader);
            break;
        case PropertyKind::Float:
            onHandlePropTypeFloat(node, parent, p.name, p.number, reader);
            break;
        case PropertyKind::ScaledFloat:
            // Differs from Float in the multiplication alone; the hook gets the finished number
            // and must not scale it again.
            onHandlePropTypeScaledFloat(node, parent, p.name, p.number * res, reader);
            break;
        case PropertyKind::Degrees:
            onHandlePropTypeDegrees(node, parent, p.name, p.number, reader);
            break;
        case PropertyKind::Integer:
            onHandlePropTypeInteger(node, parent, p.name, p.integer, reader);
            break;
        case PropertyKind::IntegerLabeled:
            onHandlePropTypeIntegerLabeled(node, parent, p.name, p.integer, reader);
            break;
        case PropertyKind::Check:
            onHandlePropTypeCheck(node, parent, p.name, p.check, reader);
            break;
        case PropertyKind::Byte:
            onHandlePropTypeByte(node, parent, p.name, p.byte, reader);
            break;
        case PropertyKind::Color3:
            onHandlePropTypeColor3(node, parent, p.name, p.color3, reader);
            break;
        case PropertyKind::Color4:
            onHandlePropTypeColor4(node, parent, p.name, p.color4, reader);
            break;
        case PropertyKind::Flip:
            onHandlePropTypeFlip(node, parent, p.name, p.flip, reader);
            break;
        case PropertyKind::BlendFunc:
            onHandlePropTypeBlendFunc(node, parent, p.name, p.blend, reader);
            break;
        case PropertyKind::SpriteFrame: {
            // An empty file name means no picture. The hook is still called, with null, so a hook
            // that takes frames has to handle null.
            SpriteFrame* frame =
                p.file.empty() ? nullptr : reader->resolveSpriteFrame(p.sheet, p.file);
            onHandlePropTypeSpriteFrame(node, parent, p.name, frame, reader);
            break;
        }
        case PropertyKind::FontTTF:
            // The font text goes through unchanged, unlike the path of an fnt file in the next
            // case.
            onHandlePropTypeFontTTF(node, parent, p.name, p.text, reader);
            break;
        case PropertyKind::FntFile:
            // An empty name stays empty instead of becoming the path of the root itself, so the
            // hook can still tell that no file was given.
            onHandlePropTypeFntFile(node, parent, p.name,
                                    p.text.empty() ? p.text : reader->pathUnderRoot(p.text),
                                    reader);
            break;
        case PropertyKind::String:
            // String and Text both deliver the raw text; they differ in the hook they reach and so
            // in the property names accepted.
            onHandlePropTypeString(node, parent, p.name, p.text, reader);
            break;
        case PropertyKind::Text:
            onHandlePropTypeText(node, parent, p.name, p.text, reader);
            break;
        case PropertyKind::Block: {
            // A menu callback is resolved in two steps: first the object that should receive it,
            // then the handler on that object by name. If there is no target or no name, the
            // lookup is skipped but the hook still runs, so it must cope with a block that has no
            // resolved handler.
            BlockData block;
            block.selector = p.text;
            block.target = reader->blockTarget(static_cast<int>(p.target));
            if (block.target && !p.text.empty())
                block.handler = reader->resolveMenuSelector(block.target, p.text);
            // Recorded even when no handler was found, so the node can be identified by its
            // callback name regardless. An empty name leaves an earlier recorded one in place.
            if (!p.text.empty()) node->setWiredCallback(p.text);
            onHandlePropTypeBlock(node, parent, p.name, block, reader);
            break;
        }
        case PropertyKind::BlockControl: {
            // Follows the same steps as Block, but carries the control events that trigger the
            // callback and looks the name up among control handlers, not menu handlers.
            BlockControlData block;
            block.selector = p.text;
            block.controlEvents = p.controlEvents;
            block.target = reader->blockTarget(static_cast<int>(p.target));
            if (block.target && !p.text.empty())
                block.handler = reader->resolveControlSelector(block.target, p.text);
            if (!p.text.empty()) node->setWiredCallback(p.text);
            onHandlePropTypeBlockControl(node, parent, p.name, block, reader);
            break;
        }
        case PropertyKind::LayoutFile: {
            // Filled in by the reader while it builds the nested file. It starts as null, so it
            // has a defined value even if nothing is stored in it.
            TimelineManager* timelines = nullptr;
            Node* root = reader->buildNestedFile(p, node, &timelines);
            // Without a root the hook is skipped, so hooks for nested layouts can count on a root
            // that is not null. The timeline manager has no such check.
            if (root) onHandlePropTypeLayoutFile(node, parent, p.name, root, timelines, reader);
            break;
        }
    }
}

// The common end for names a hook does not know. For a degrees property called "tilt" the reader
// is told: the class does not know a property "tilt" of type degrees. The kind is included because
// the same name under another kind reaches a different hook.
void NodeLoader::unexpectedProperty(const std::string& name, PropertyKind kind,
                                    LayoutReader* reader) {
    reader->fail("the class does not know a property \"" + name + "\" of type " +
                 propertyKindName(kind));
}

// The position has already been converted to an offset from the parent's bottom left, so it can be
// set directly.
void NodeLoader::onHandlePropTypePosition(Node* node, Node*, const std::string& name,
                                          const Vec2& position, LayoutReader* reader) {
    if (name == "position")
        node->setPosition(position);
    else
        unexpectedProperty(name, PropertyKind::Position, reader);
}

void NodeLoader::onHandlePropTypeSize(Node* node, Node*, const std::string& name, const Size& size,
                                      LayoutReader* reader) {
    // Setting the size also refreshes the anchor in points, so the layout may list contentSize and
    // anchorPoint in either order.
    if (name == "contentSize")
        node->setContentSize(size);
    else
        unexpectedProperty(name, PropertyKind::Size, reader);
}

void NodeLoader::onHandlePropTypePoint(Node* node, Node*, const std::string& name,
                                       const Vec2& point, LayoutReader* reader) {
    // The anchor is a fraction of the content size, so it is stored unscaled and stays valid when
    // the size changes.
    if (name == "anchorPoint")
        node->setAnchorPoint(point);
    else
        unexpectedProperty(name, PropertyKind::Vec2, reader);
}

void NodeLoader::onHandlePropTypeScale(Node* node, Node*, const std::string& name,
                                       const Vec2& scale, LayoutReader* reader) {
    // Sets the two axes separately, so a layout can stretch a node unevenly.
    if (name == "scale")
        node->setScale(scale.x, scale.y);
    else
        unexpectedProperty(name, PropertyKind::Scale, reader);
}

// A plain node has no property of this kind, so any name is reported. The value is left unnamed
// because it plays no part in the message.
void NodeLoader::onHandlePropTypeFloat(Node*, Node*, const std::string& name, float,
                                       LayoutReader* reader) {
    unexpectedProperty(name, PropertyKind::Float, reader);
}

void NodeLoader::onHandlePropTypeScaledFloat(Node*, Node*, const std::string& name, float,
                                             LayoutReader* reader) {
    unexpectedProperty(name, PropertyKind::ScaledFloat, reader);
}

void NodeLoader::onHandlePropTypeDegrees(Node* node, Node*, const std::string& name, float degrees,
                                         LayoutReader* reader) {
    // Degrees go to the node as they are, clockwise; the conversion to radians happens when the
    // node builds its transform.
    if (name == "rotation")
        node->setRotation(degrees);
    else
        unexpectedProperty(name, PropertyKind::Degrees, reader);
}

void NodeLoader::onHandlePropTypeInteger(Node* node, Node*, const std::string& name, int value,
                                         LayoutReader* reader) {
    // The tag set here is the one getChildByTag searches for, and it is kept when the node is
    // added through an overload without a tag.
    if (name == "tag")
        node->setTag(value);
    else
        unexpectedProperty(name, PropertyKind::Integer, reader);
}

void NodeLoader::onHandlePropTypeIntegerLabeled(Node*, Node*, const std::string& name, int,
                                                LayoutReader* reader) {
    unexpectedProperty(name, PropertyKind::IntegerLabeled, reader);
}

void NodeLoader::onHandlePropTypeCheck(Node* node, Node*, const std::string& name, bool value,
                                       LayoutReader* reader) {
    // The two switches a plain node has. Hiding a node also hides its descendants, while the
    // anchor switch affects where this node is placed.
    if (name == "visible")
        node->setVisible(value);
    else if (name == "ignoreAnchorPointForPosition")
        node->ignoreAnchorPointForPosition(value);
    else
        unexpectedProperty(name, PropertyKind::Check, reader);
}

// Opacity is not accepted at this level, although a node can store it: a plain node draws nothing
// with it.
void NodeLoader::onHandlePropTypeByte(Node*, Node*, const std::string& name, uint8_t,
                                      LayoutReader* reader) {
    unexpectedProperty(name, PropertyKind::Byte, reader);
}

// As with opacity, a plain node stores a colour but takes none from a layout.
void NodeLoader::onHandlePropTypeColor3(Node*, Node*, const std::string& name, const Color3B&,
                                        LayoutReader* reader) {
    unexpectedProperty(name, PropertyKind::Color3, reader);
}

void NodeLoader::onHandlePropTypeColor4(Node*, Node*, const std::string& name, const Color4B&,
                                        LayoutReader* reader) {
    unexpectedProperty(name, PropertyKind::Color4, reader);
}

void NodeLoader::onHandlePropTypeFlip(Node*, Node*, const std::string& name, const bool*,
                                      LayoutReader* reader) {
    unexpectedProperty(name, PropertyKind::Flip, reader);
}

void NodeLoader::onHandlePropTypeBlendFunc(Node*, Node*, const std::string& name, const BlendFunc&,
                                           LayoutReader* reader) {
    unexpectedProperty(name, PropertyKind::BlendFunc, reader);
}

// The frame was looked up before this call, so a name unknown here is reported after that lookup
// has run.
void NodeLoader::onHandlePropTypeSpriteFrame(Node*, Node*, const std::string& name, SpriteFrame*,
                                             LayoutReader* reader) {
    unexpectedProperty(name, PropertyKind::SpriteFrame, reader);
}

void NodeLoader::onHandlePropTypeFontTTF(Node*, Node*, const std::string& name, const std::string&,
                                         LayoutReader* reader) {
    unexpectedProperty(name, PropertyKind::FontTTF, reader);
}

void NodeLoader::onHandlePropTypeFntFile(Node*, Node*, const std::string& name, const std::string&,
                                         LayoutReader* reader) {
    unexpectedProperty(name, PropertyKind::FntFile, reader);
}

void NodeLoader::onHandlePropTypeString(Node* node, Node*, const std::string& name,
                                        const std::string& value, LayoutReader* reader) {
    // Gives the node the name that getChildByName compares against.
    if (name == "name")
        node->setName(value);
    else
        unexpectedProperty(name, PropertyKind::String, reader);
}

void NodeLoader::onHandlePropTypeText(Node*, Node*, const std::string& name, const std::string&,
                                      LayoutReader* reader) {
    unexpectedProperty(name, PropertyKind::Text, reader);
}

// By the time a block is rejected here, parseProperty has already recorded its callback name on
// the node.
void NodeLoader::onHandlePropTypeBlock(Node*, Node*, const std::string& name, const BlockData&,
                                       LayoutReader* reader) {
    unexpectedProperty(name, PropertyKind::Block, reader);
}

void NodeLoader::onHandlePropTypeBlockControl(Node*, Node*, const std::string& name,
                                              const BlockControlData&, LayoutReader* reader) {
    unexpectedProperty(name, PropertyKind::BlockControl, reader);
}

// The nested tree is already built when this runs. It is not attached to the node here, so the
// report is all that happens with it.
void NodeLoader::onHandlePropTypeLayoutFile(Node*, Node*, const std::string& name, Node*,
                                            TimelineManager*, LayoutReader* reader) {
    unexpectedProperty(name, PropertyKind::LayoutFile, reader);
}

}  // namespace engine
