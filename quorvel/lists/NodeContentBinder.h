#pragma once
// Applies a key-value map to a container of named controls: each binding key
// names a control and one of its properties; the value is set by the
// control's node kind. Afterwards every touched library control refreshes
// itself once.
#include <string>

namespace engine {
class LabelTTF;
class LayerColor;
class Node;
class Sprite;
}  // namespace engine

namespace QuorvelLib {

class Actor;
class NodeContainer;
class NodeContentData;
class PartHolder;
class Variant;
class ZelkBMLabel;
class ZelkHList;
class ZelkLabel;
class ZelkMemo;
class ZelkProgressBar;
class ZelkWebImage;

class NodeContentBinder {
public:
    static NodeContentBinder* sharedNodeContentBinder();

    virtual ~NodeContentBinder();

    // Each operation answers true when it handled the property. The value is
    // read with the getter of the kind the property expects, unchecked.
    virtual bool doBindNodeGeneric(engine::Node* node, const std::string& property,
                                   const Variant& value);
    virtual bool doBindNodeColored(engine::Node* node, const std::string& property,
                                   const Variant& value);
    virtual bool doBindNodeColorLayer(engine::LayerColor* node, const std::string& property,
                                      const Variant& value);
    virtual bool doBindNodeTextured(engine::Sprite* node, const std::string& property,
                                    const Variant& value);
    virtual bool doBindNodeSprite(engine::Sprite* node, const std::string& property,
                                  const Variant& value);
    virtual bool doBindNodeFontLabel(engine::LabelTTF* node, const std::string& property,
                                     const Variant& value);
    virtual bool doBindNodeZelkWebImage(ZelkWebImage* node, const std::string& property,
                                        const Variant& value);
    // "String" only.
    virtual bool doBindNodeZelkMemo(ZelkMemo* node, const std::string& property,
                                    const Variant& value);
    virtual bool doBindNodeZelkProgressBar(ZelkProgressBar* node, const std::string& property,
                                           const Variant& value);
    // "Item" nests the row's layout in a cell, kept while the layout file stays.
    virtual bool doBindPartHolder(PartHolder* node, const std::string& property,
                                  const Variant& value);
    virtual bool doBindActor(Actor* node, const std::string& property, const Variant& value);
    // "Items" refills the list with a copy of the rows, without add animation.
    virtual bool doBindHList(ZelkHList* node, const std::string& property, const Variant& value);
    virtual bool doBindZelkBMLabel(ZelkBMLabel* node, const std::string& property,
                                   const Variant& value);
    virtual bool doBindNodeZelkLabel(ZelkLabel* node, const std::string& property,
                                     const Variant& value);

    // Walks the map in key order; keys without "." and names that find no
    // control are skipped. "self" names the container itself.
    void doBind(NodeContainer* container, NodeContentData* data);
    // Picks the operation by the node's kind; nothing for a null node.
    void doBindNode(engine::Node* node, const std::string& property, const Variant& value);

    // Trims spaces, tabs, line feeds and carriage returns at both ends.
    static std::string trim(const std::string& text);

protected:
    NodeContentBinder() = default;
};

}  // namespace QuorvelLib
