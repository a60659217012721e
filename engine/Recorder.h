// The headless renderer: every draw call, stencil pass and render-texture pass
// of a frame is appended here in drawing order, so tests can read what a frame
// would have shown.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Node;
class GLProgram;

enum class RecordKind {
    Draw,                // a textured or coloured quad
    StencilBegin,        // a clipping node starts drawing its stencil mask
    StencilMaskEnd,      // the mask is complete; clipped content follows
    StencilEnd,          // the clipped content is complete
    RenderTextureBegin,  // drawing is redirected into a render texture
    RenderTextureEnd,    // drawing goes back to the previous target
};

const char* recordKindName(RecordKind kind);

struct RecordEntry {
    RecordKind kind = RecordKind::Draw;
    const Node* node = nullptr;  // for identity checks only: it may be gone by now
    std::string type;            // "LayerColor", "Sprite", "LabelTTF", ...
    std::string name;            // the node's name
    int tag = -1;                // the node's tag
    std::string texture;         // texture key, empty when untextured
    std::string text;            // label text, when the node shows one
    std::string shader;          // shader program name, empty for the default
    const GLProgram* program = nullptr;
    Vec2 quad[4];           // world corners: bottom left, bottom right, top right, top left
    Rect bounds;            // world bounding box of the quad
    Color3B color;          // displayed colour
    uint8_t opacity = 255;  // displayed opacity
    BlendFunc blendFunc;
    int stencilDepth = 0;        // number of enclosing clipping nodes
    bool stencilMask = false;    // drawn into a stencil mask rather than the target
    int renderTargetDepth = 0;   // number of enclosing render-texture passes
    float alphaThreshold = 1.f;  // StencilBegin only
    bool inverted = false;       // StencilBegin only
    Color4F clearColor;          // RenderTextureBegin only
    bool cleared = false;        // RenderTextureBegin only: the target was cleared first
};

class Recorder {
public:
    void clear();
    const std::vector<RecordEntry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

    // Recording can be switched off (benchmarks measure the scene graph only).
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // Appends a draw of `localRect` (node space) transformed by nodeToWorld,
    // filled in from the node (name, tag, displayed colour and opacity). The
    // caller may complete the returned entry (texture, text, shader).
    RecordEntry& recordDraw(const Node& node, const AffineTransform& nodeToWorld,
                            const std::string& type, const Rect& localRect);

    void beginStencil(const Node& clipper, float alphaThreshold, bool inverted);
    void endStencilMask(const Node& clipper);
    void endStencil(const Node& clipper);
    bool isDrawingStencilMask() const { return maskDepth_ > 0; }
    int stencilDepth() const { return stencilDepth_; }

    void beginRenderTexture(const Node& target, bool clear, const Color4F& clearColor);
    void endRenderTexture(const Node& target);
    int renderTargetDepth() const { return renderTargetDepth_; }

    // Queries used by tests.
    std::vector<const RecordEntry*> draws() const;
    std::vector<std::string> drawNames() const;  // names of the Draw entries, in order
    const RecordEntry* findDraw(const std::string& name) const;
    std::size_t count(RecordKind kind) const;

    // One line per entry, e.g. "Draw LayerColor name=bg tag=-1 rect=(0,0,480,320) a=255".
    std::string dump() const;

private:
    RecordEntry& push(RecordKind kind, const Node& node);

    std::vector<RecordEntry> entries_;
    bool enabled_ = true;
    int stencilDepth_ = 0;
    int maskDepth_ = 0;
    int renderTargetDepth_ = 0;
    // A scratch entry handed out while recording is off.
    RecordEntry scratch_;
};

}  // namespace engine
