/*
 * Builds the nodes for layers, sprites, labels, particle systems and nested layout files, and
 * applies their properties. For each node the reader needs createNode first, then parseProperty
 * for each property in file order, then onPropertiesParsed. parseProperty converts the value and
 * calls the handler of its kind, which compares the name and either sets the node or passes the
 * call to its base class, down to the plain loader that rejects unknown names. Loaders keep no
 * state between nodes; the text label loader also steers when its label renders, through holds on
 * the label itself.
 */
#include "engine/NodeLoaders.h"

#include <string_view>

#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/LayoutReader.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/TimelineManager.h"

namespace engine {

namespace {

// Shared by the static loader() methods. The result is autoreleased, so whoever wants to keep it,
// such as the loader library, must retain it.
template <class L>
L* makeLoader() {
    auto* l = new L();
    l->autorelease();
    return l;
}

// Writes out only when it returns true, so a caller may pass an uninitialised variable but must
// not read it after false. The range check comes before the cast because a cast alone would accept
// a number such as 3.
bool alignmentFromInt(int v, TextHAlignment& out) {
    if (v < 0 || v > 2) return false;
    out = static_cast<TextHAlignment>(v);
    return true;
}

}  // namespace

// ---- Layer ------------------------------------------------------------------

LayerLoader* LayerLoader::loader() { return makeLoader<LayerLoader>(); }

Node* LayerLoader::createNode(Node*, LayoutReader*) { return Layer::create(); }

// The casts in these handlers are unchecked: they rely on the node having come from this loader's
// createNode, or from a derived loader that makes a subclass of the same node.
void LayerLoader::onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name,
                                        bool value, LayoutReader* reader) {
    auto* layer = static_cast<Layer*>(node);
    if (name == "touchEnabled")
        layer->setTouchEnabled(value);
    else if (name == "accelerometerEnabled")
        layer->setAccelerometerEnabled(value);
    else
        NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

// ---- LayerColor ---------------------------------------------------------------

LayerColorLoader* LayerColorLoader::loader() { return makeLoader<LayerColorLoader>(); }

Node* LayerColorLoader::createNode(Node*, LayoutReader*) { return LayerColor::create(); }

// An unknown name goes to the layer loader, not straight to the plain one, so whatever the layer
// loader handles for this kind applies to colour layers too.
void LayerColorLoader::onHandlePropTypeColor3(Node* node, Node* parent, const std::string& name,
                                              const Color3B& color, LayoutReader* reader) {
    if (name == "color")
        node->setColor(color);
    else
        LayerLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

void LayerColorLoader::onHandlePropTypeByte(Node* node, Node* parent, const std::string& name,
                                            uint8_t value, LayoutReader* reader) {
    if (name == "opacity")
        node->setOpacity(value);
    else
        LayerLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

void LayerColorLoader::onHandlePropTypeBlendFunc(Node* node, Node* parent, const std::string& name,
                                                 const BlendFunc& blendFunc, LayoutReader* reader) {
    if (name == "blendFunc")
        static_cast<LayerColor*>(node)->setBlendFunc(blendFunc);
    else
        LayerLoader::onHandlePropTypeBlendFunc(node, parent, name, blendFunc, reader);
}

// ---- Sprite -------------------------------------------------------------------

SpriteLoader* SpriteLoader::loader() { return makeLoader<SpriteLoader>(); }

Node* SpriteLoader::createNode(Node*, LayoutReader*) { return Sprite::create(); }

void SpriteLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent, const std::string& name,
                                               SpriteFrame* frame, LayoutReader* reader) {
    if (name == "displayFrame") {
        // A null frame means the picture could not be read. The name still counts as handled, so
        // the sprite stays as it was and the read goes on instead of failing on an unexpected
        // property.
        if (frame) static_cast<Sprite*>(node)->setSpriteFrame(frame);
    } else {
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, name, frame, reader);
    }
}

void SpriteLoader::onHandlePropTypeFlip(Node* node, Node* parent, const std::string& name,
                                        const bool* flip, LayoutReader* reader) {
    if (name == "flip") {
        // The array holds the horizontal flip first and the vertical one second. Both are set each
        // time, so {false, true} also clears an earlier horizontal flip.
        static_cast<Sprite*>(node)->setFlipX(flip[0]);
        static_cast<Sprite*>(node)->setFlipY(flip[1]);
    } else {
        NodeLoader::onHandlePropTypeFlip(node, parent, name, flip, reader);
    }
}

void SpriteLoader::onHandlePropTypeColor3(Node* node, Node* parent, const std::string& name,
                                          const Color3B& color, LayoutReader* reader) {
    if (name == "color")
        node->setColor(color);
    else
        NodeLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

void SpriteLoader::onHandlePropTypeByte(Node* node, Node* parent, const std::string& name,
                                        uint8_t value, LayoutReader* reader) {
    if (name == "opacity")
        node->setOpacity(value);
    else
        NodeLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

void SpriteLoader::onHandlePropTypeBlendFunc(Node* node, Node* parent, const std::string& name,
                                             const BlendFunc& blendFunc, LayoutReader* reader) {
    if (name == "blendFunc")
        static_cast<Sprite*>(node)->setBlendFunc(blendFunc);
    else
        NodeLoader::onHandlePropTypeBlendFunc(node, parent, name, blendFunc, reader);
}

// ---- LabelTTF -----------------------------------------------------------------

LabelTTFLoader* LabelTTFLoader::loader() { return makeLoader<LabelTTFLoader>(); }

Node* LabelTTFLoader::createNode(Node*, LayoutReader*) {
    // The label renders once its text and style are read, not blank first.
    LabelTTF* label = new LabelTTF();
    // Must come before init, which could otherwise render the label before any property has been
    // read. The hold is lifted in parseProperty or, at the latest, in onPropertiesParsed.
    label->holdTextureUpdates();
    if (!label->init()) {
        // Deleted directly because the label has not been autoreleased yet, so nothing else owns
        // it. The null returned here fails the read.
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

namespace {
// True for the names whose handlers below change the text, font, size, box or alignment, and so
// what has to be drawn. A new property of that sort must be added here under its exact length:
// "fontName" and "fontSize" share case 8, and a name under the wrong length never matches.
bool rendersLabel(std::string_view name) {
    using namespace std::string_view_literals;
    // By length first: every property of every label passes here.
    switch (name.size()) {
        case 6:
            return name == "string"sv;
        case 8:
            return name == "fontName"sv || name == "fontSize"sv;
        case 10:
            return name == "dimensions"sv;
        case 17:
            return name == "verticalAlignment"sv;
        case 19:
            return name == "horizontalAlignment"sv;
        default:
            return false;
    }
}

// Properties that neither read nor change what a render reads or makes, so
// a held render may come after them.
bool leavesTheRenderAlone(std::string_view name) {
    using namespace std::string_view_literals;
    // A name belongs here only if its setter neither needs the finished texture nor affects it.
    // Leaving one out merely renders earlier, while adding a wrong one lets its setter run on a
    // label whose render is still pending. "contentSize" and "anchorPoint" are absent, so they
    // release the hold.
    return name == "position"sv || name == "scale"sv || name == "rotation"sv ||
           name == "visible"sv || name == "tag"sv || name == "name"sv;
}

}  // namespace

// Sets the hold before the base class applies the value, so the setter already runs in the right
// state. For "string", "fontSize", "position", "color", the first two hold, "position" changes
// nothing, and "color" releases, so the pending render comes before the colour is set. A later
// "dimensions" would hold again.
void LabelTTFLoader::parseProperty(Node* node, Node* parent, const LayoutProperty& property,
                                   LayoutReader* reader) {
    auto* label = static_cast<LabelTTF*>(node);
    // Several holds can come in a row with one release after them, so the pair has to work as a
    // switch and not as a counter.
    if (rendersLabel(property.name))
        label->holdTextureUpdates();
    else if (!leavesTheRenderAlone(property.name))
        label->releaseTextureUpdates();
    NodeLoader::parseProperty(node, parent, property, reader);
}

// Lifts a hold left by the last text or style property, or by createNode when no property released
// it. It runs before the children are read, so they meet a label that is up to date. A derived
// loader that overrides this must call it, or its labels may stay held.
void LabelTTFLoader::onPropertiesParsed(Node* node, LayoutReader*) {
    static_cast<LabelTTF*>(node)->releaseTextureUpdates();
}

// The text may arrive as kind Text or kind String depending on the layout file, so both handlers
// accept "string" and end in the same setter.
void LabelTTFLoader::onHandlePropTypeText(Node* node, Node* parent, const std::string& name,
                                          const std::string& value, LayoutReader* reader) {
    if (name == "string")
        static_cast<LabelTTF*>(node)->setString(value);
    else
        NodeLoader::onHandlePropTypeText(node, parent, name, value, reader);
}

void LabelTTFLoader::onHandlePropTypeString(Node* node, Node* parent, const std::string& name,
                                            const std::string& value, LayoutReader* reader) {
    if (name == "string")
        static_cast<LabelTTF*>(node)->setString(value);
    else
        NodeLoader::onHandlePropTypeString(node, parent, name, value, reader);
}

void LabelTTFLoader::onHandlePropTypeFontTTF(Node* node, Node* parent, const std::string& name,
                                             const std::string& fontName, LayoutReader* reader) {
    if (name == "fontName")
        static_cast<LabelTTF*>(node)->setFontName(fontName);
    else
        NodeLoader::onHandlePropTypeFontTTF(node, parent, name, fontName, reader);
}

// The size arrives with any resolution scaling already applied by the property conversion, so it
// is set as it is.
void LabelTTFLoader::onHandlePropTypeScaledFloat(Node* node, Node* parent, const std::string& name,
                                                 float value, LayoutReader* reader) {
    if (name == "fontSize")
        static_cast<LabelTTF*>(node)->setFontSize(value);
    else
        NodeLoader::onHandlePropTypeScaledFloat(node, parent, name, value, reader);
}

// Takes only "dimensions", the box the text is laid out in; "contentSize" has the same kind and
// falls through to the plain loader.
void LabelTTFLoader::onHandlePropTypeSize(Node* node, Node* parent, const std::string& name,
                                          const Size& size, LayoutReader* reader) {
    if (name == "dimensions")
        static_cast<LabelTTF*>(node)->setDimensions(size);
    else
        NodeLoader::onHandlePropTypeSize(node, parent, name, size, reader);
}

void LabelTTFLoader::onHandlePropTypeIntegerLabeled(Node* node, Node* parent,
                                                    const std::string& name, int value,
                                                    LayoutReader* reader) {
    auto* label = static_cast<LabelTTF*>(node);
    if (name == "horizontalAlignment") {
        TextHAlignment a;
        // A number outside 0 to 2 fails the read and leaves the label's alignment unchanged.
        if (alignmentFromInt(value, a))
            label->setHorizontalAlignment(a);
        else
            reader->fail("horizontal alignment must be 0, 1 or 2");
    } else if (name == "verticalAlignment") {
        // The same range rule as above, written out here because alignmentFromInt yields only the
        // horizontal type.
        if (value < 0 || value > 2)
            reader->fail("vertical alignment must be 0, 1 or 2");
        else
            label->setVerticalAlignment(static_cast<TextVAlignment>(value));
    } else {
        NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value, reader);
    }
}

void LabelTTFLoader::onHandlePropTypeColor3(Node* node, Node* parent, const std::string& name,
                                            const Color3B& color, LayoutReader* reader) {
    if (name == "color")
        node->setColor(color);
    else
        NodeLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

void LabelTTFLoader::onHandlePropTypeByte(Node* node, Node* parent, const std::string& name,
                                          uint8_t value, LayoutReader* reader) {
    if (name == "opacity")
        node->setOpacity(value);
    else
        NodeLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

void LabelTTFLoader::onHandlePropTypeBlendFunc(Node* node, Node* parent, const std::string& name,
                                               const BlendFunc& blendFunc, LayoutReader* reader) {
    if (name == "blendFunc")
        static_cast<LabelTTF*>(node)->setBlendFunc(blendFunc);
    else
        NodeLoader::onHandlePropTypeBlendFunc(node, parent, name, blendFunc, reader);
}

// ---- LabelBMFont --------------------------------------------------------------

LabelBMFontLoader* LabelBMFontLoader::loader() { return makeLoader<LabelBMFontLoader>(); }

Node* LabelBMFontLoader::createNode(Node*, LayoutReader*) { return LabelBMFont::create(); }

void LabelBMFontLoader::onHandlePropTypeFntFile(Node* node, Node* parent, const std::string& name,
                                                const std::string& path, LayoutReader* reader) {
    if (name == "fntFile") {
        // An empty path means no font was chosen and is passed over in silence. A font that cannot
        // be loaded gives only a warning, so the rest of the layout is still read, unlike an
        // unknown property name, which fails it.
        if (!path.empty() && !static_cast<LabelBMFont*>(node)->setFntFile(path))
            reader->warn("the font \"" + path + "\" cannot be read");
    } else {
        NodeLoader::onHandlePropTypeFntFile(node, parent, name, path, reader);
    }
}

void LabelBMFontLoader::onHandlePropTypeText(Node* node, Node* parent, const std::string& name,
                                             const std::string& value, LayoutReader* reader) {
    if (name == "string")
        static_cast<LabelBMFont*>(node)->setString(value);
    else
        NodeLoader::onHandlePropTypeText(node, parent, name, value, reader);
}

// Both string kinds lead to the same setter, as with the other label class, but no hold is used
// here: the text is set as soon as it is read.
void LabelBMFontLoader::onHandlePropTypeString(Node* node, Node* parent, const std::string& name,
                                               const std::string& value, LayoutReader* reader) {
    if (name == "string")
        static_cast<LabelBMFont*>(node)->setString(value);
    else
        NodeLoader::onHandlePropTypeString(node, parent, name, value, reader);
}

void LabelBMFontLoader::onHandlePropTypeColor3(Node* node, Node* parent, const std::string& name,
                                               const Color3B& color, LayoutReader* reader) {
    if (name == "color")
        node->setColor(color);
    else
        NodeLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

void LabelBMFontLoader::onHandlePropTypeByte(Node* node, Node* parent, const std::string& name,
                                             uint8_t value, LayoutReader* reader) {
    if (name == "opacity")
        node->setOpacity(value);
    else
        NodeLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

void LabelBMFontLoader::onHandlePropTypeBlendFunc(Node* node, Node* parent, const std::string& name,
                                                  const BlendFunc& blendFunc,
                                                  LayoutReader* reader) {
    if (name == "blendFunc")
        static_cast<LabelBMFont*>(node)->setBlendFunc(blendFunc);
    else
        NodeLoader::onHandlePropTypeBlendFunc(node, parent, name, blendFunc, reader);
}

// ---- Nested layout files --------------------------------------------------------

LayoutFileNode* LayoutFileNode::create() {
    auto* n = new LayoutFileNode();
    n->init();
    n->autorelease();
    return n;
}

// Only the timeline manager is released here, because it is the one object this node retains
// itself; the root is held as a child.
LayoutFileNode::~LayoutFileNode() { releaseAndClear(timelines_); }

// Puts a new nested root in place of the old one and takes over its timeline manager. A null root
// leaves the node without a nested child and keeps its last content size.
void LayoutFileNode::setFileRoot(Node* root, TimelineManager* timelines) {
    // Done before fileRoot_ is overwritten, since that pointer is the only record of which child
    // came from the file. Other children of the node are left alone.
    if (fileRoot_) removeChild(fileRoot_, true);
    fileRoot_ = root;
    assignRetained(timelines_, timelines);
    if (root) {
        addChild(root);
        // Takes on the size of the nested root, so a "contentSize" applied before "file" is
        // replaced, while one applied after it wins. The size is copied once and does not follow
        // later changes of the root.
        setContentSize(root->getContentSize());
    }
}

LayoutFileLoader* LayoutFileLoader::loader() { return makeLoader<LayoutFileLoader>(); }

Node* LayoutFileLoader::createNode(Node*, LayoutReader*) { return LayoutFileNode::create(); }

// The nested file has already been read when this runs; the handler only attaches the result. The
// nested timelines stay with their own node and are not merged into those of the outer file.
void LayoutFileLoader::onHandlePropTypeLayoutFile(Node* node, Node* parent, const std::string& name,
                                                  Node* fileRoot, TimelineManager* fileTimelines,
                                                  LayoutReader* reader) {
    if (name == "file")
        static_cast<LayoutFileNode*>(node)->setFileRoot(fileRoot, fileTimelines);
    else
        NodeLoader::onHandlePropTypeLayoutFile(node, parent, name, fileRoot, fileTimelines, reader);
}

ParticleSystemLoader* ParticleSystemLoader::loader() { return makeLoader<ParticleSystemLoader>(); }

Node* ParticleSystemLoader::createNode(Node*, LayoutReader*) { return ParticleSystem::create(); }

void ParticleSystemLoader::onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name,
                                                 bool value, LayoutReader* reader) {
    if (name == "active") {
        auto* system = static_cast<ParticleSystem*>(node);
        // True restarts the system from the beginning and false stops it, so the value acts as a
        // command when it is read and is not stored here.
        if (value)
            system->resetSystem();
        else
            system->stopSystem();
        return;
    }
    // Reached by the other check properties, such as "visible", which the plain loader applies.
    NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

}  // namespace engine
