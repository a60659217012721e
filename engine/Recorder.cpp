/*
 * Keeps an ordered list of what a visit of the node tree would draw, with markers where stencils
 * and render textures begin and end. The begin and end calls move depth counters, and push()
 * stamps the current depths on each new entry, so a draw carries its nesting with it. Calls must
 * therefore come in drawing order, and each begin needs its end. The query methods and dump() then
 * read the finished list.
 */
#include "engine/Recorder.h"

#include <cstdio>
#include <sstream>

#include "engine/Node.h"

namespace engine {

const char* recordKindName(RecordKind kind) {
    switch (kind) {
        case RecordKind::Draw:
            return "Draw";
        case RecordKind::StencilBegin:
            return "StencilBegin";
        case RecordKind::StencilMaskEnd:
            return "StencilMaskEnd";
        case RecordKind::StencilEnd:
            return "StencilEnd";
        case RecordKind::RenderTextureBegin:
            return "RenderTextureBegin";
        case RecordKind::RenderTextureEnd:
            return "RenderTextureEnd";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

// Zeroes the depths too, so a begin left without its end does not leak into the next recording.
// The enabled flag is left as it is.
void Recorder::clear() {
    entries_.clear();
    stencilDepth_ = 0;
    maskDepth_ = 0;
    renderTargetDepth_ = 0;
}

RecordEntry& Recorder::push(RecordKind kind, const Node& node) {
    if (!enabled_) {
        // While disabled, callers still get an entry to write to, reset each time so nothing from
        // an earlier call stays in it. The reference is good only until the next push().
        scratch_ = RecordEntry();
        return scratch_;
    }
    entries_.emplace_back();
    RecordEntry& e = entries_.back();
    e.kind = kind;
    e.node = &node;
    e.name = node.getName();
    e.tag = node.getTag();
    e.stencilDepth = stencilDepth_;
    // True between beginStencil() and endStencilMask(), which marks draws that shape the stencil
    // and not the clipped content.
    e.stencilMask = maskDepth_ > 0;
    e.renderTargetDepth = renderTargetDepth_;
    return e;
}

RecordEntry& Recorder::recordDraw(const Node& node, const AffineTransform& nodeToWorld,
                                  const std::string& type, const Rect& localRect) {
    RecordEntry& e = push(RecordKind::Draw, node);
    // Skips the transform work when the entry would be thrown away.
    if (!enabled_) return e;
    e.type = type;
    // The corners go around the rectangle from min x, min y, so the quad keeps rotation and skew
    // that the bounds rectangle cannot show.
    e.quad[0] = nodeToWorld.apply(Vec2(localRect.getMinX(), localRect.getMinY()));
    e.quad[1] = nodeToWorld.apply(Vec2(localRect.getMaxX(), localRect.getMinY()));
    e.quad[2] = nodeToWorld.apply(Vec2(localRect.getMaxX(), localRect.getMaxY()));
    e.quad[3] = nodeToWorld.apply(Vec2(localRect.getMinX(), localRect.getMaxY()));
    e.bounds = nodeToWorld.apply(localRect);
    e.color = node.getDisplayedColor();
    e.opacity = node.getDisplayedOpacity();
    e.program = node.getShaderProgram();
    return e;
}

void Recorder::beginStencil(const Node& clipper, float alphaThreshold, bool inverted) {
    RecordEntry& e = push(RecordKind::StencilBegin, clipper);
    e.type = "ClippingNode";
    e.alphaThreshold = alphaThreshold;
    e.inverted = inverted;
    // Raised after the push, so the begin entry carries the outer depth and what follows is one
    // deeper. The counters move even while recording is disabled.
    ++stencilDepth_;
    ++maskDepth_;
}

void Recorder::endStencilMask(const Node& clipper) {
    // Ends the mask part only: stencilDepth_ stays raised for the clipped content until
    // endStencil(). The check keeps an unmatched end from going below zero.
    if (maskDepth_ > 0) --maskDepth_;
    RecordEntry& e = push(RecordKind::StencilMaskEnd, clipper);
    e.type = "ClippingNode";
}

void Recorder::endStencil(const Node& clipper) {
    // Lowered before the push, so the end entry has the same depth as its begin entry.
    if (stencilDepth_ > 0) --stencilDepth_;
    RecordEntry& e = push(RecordKind::StencilEnd, clipper);
    e.type = "ClippingNode";
}

void Recorder::beginRenderTexture(const Node& target, bool clear, const Color4F& clearColor) {
    RecordEntry& e = push(RecordKind::RenderTextureBegin, target);
    e.type = "RenderTexture";
    e.cleared = clear;
    e.clearColor = clearColor;
    ++renderTargetDepth_;
}

void Recorder::endRenderTexture(const Node& target) {
    if (renderTargetDepth_ > 0) --renderTargetDepth_;
    RecordEntry& e = push(RecordKind::RenderTextureEnd, target);
    e.type = "RenderTexture";
}

// The pointers refer to entries held here, so they must not be used after clear().
std::vector<const RecordEntry*> Recorder::draws() const {
    std::vector<const RecordEntry*> out;
    for (const RecordEntry& e : entries_)
        if (e.kind == RecordKind::Draw) out.push_back(&e);
    return out;
}

std::vector<std::string> Recorder::drawNames() const {
    std::vector<std::string> out;
    for (const RecordEntry& e : entries_)
        if (e.kind == RecordKind::Draw) out.push_back(e.name);
    return out;
}

// With duplicate names the earliest draw wins; null means no draw has that name.
const RecordEntry* Recorder::findDraw(const std::string& name) const {
    for (const RecordEntry& e : entries_)
        if (e.kind == RecordKind::Draw && e.name == name) return &e;
    return nullptr;
}

std::size_t Recorder::count(RecordKind kind) const {
    std::size_t n = 0;
    for (const RecordEntry& e : entries_)
        if (e.kind == kind) ++n;
    return n;
}

std::string Recorder::dump() const {
    std::ostringstream out;
    for (const RecordEntry& e : entries_) {
        // Two spaces for each open stencil or render texture: a draw inside one of each is
        // indented by four.
        out << std::string(static_cast<std::size_t>(e.stencilDepth + e.renderTargetDepth) * 2, ' ')
            << recordKindName(e.kind) << ' ' << e.type << " name=" << e.name << " tag=" << e.tag;
        if (e.kind == RecordKind::Draw) {
            char buf[160];
            std::snprintf(buf, sizeof buf, " rect=(%g,%g,%g,%g) a=%d", e.bounds.origin.x,
                          e.bounds.origin.y, e.bounds.size.width, e.bounds.size.height,
                          static_cast<int>(e.opacity));
            out << buf;
            // Names and text go straight to the stream, so their length is not bound by buf; empty
            // ones are left out.
            if (!e.texture.empty()) out << " tex=" << e.texture;
            if (!e.text.empty()) out << " text=\"" << e.text << '"';
            if (!e.shader.empty()) out << " shader=" << e.shader;
            if (e.stencilMask) out << " mask";
        } else if (e.kind == RecordKind::StencilBegin) {
            char buf[64];
            std::snprintf(buf, sizeof buf, " threshold=%g%s", e.alphaThreshold,
                          e.inverted ? " inverted" : "");
            out << buf;
        }
        out << '\n';
    }
    return out.str();
}

}  // namespace engine
