#include "quorvel/controls/FadeRecursively.h"

#include <algorithm>
#include <cstddef>

#include "engine/Node.h"

namespace {

// The node itself, then each child in child order, recursively.
void setTreeOpacity(engine::Node* node, uint8_t opacity) {
    if (!node) return;
    node->setOpacity(opacity);
    // By index over the live list: no copy per node and frame, and a child
    // list that changes under the walk is read as it stands.
    for (std::size_t i = 0; i < node->getChildrenCount(); ++i)
        setTreeOpacity(node->getChildren()[i], opacity);
}

// Converted to an unsigned integer and kept to 8 bits; values are clamped
// first so that a float a hair below 0 never becomes a huge unsigned.
uint8_t toByte(float value) {
    value = std::max(0.f, std::min(value, 4294967040.f));
    return static_cast<uint8_t>(static_cast<unsigned>(value) & 0xffu);
}

}  // namespace

// ---- Fade in --------------------------------------------------------------

FadeInRecursively* FadeInRecursively::create(float duration) {
    auto* a = new FadeInRecursively();
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

FadeInRecursively* FadeInRecursively::clone() const { return create(duration_); }

void FadeInRecursively::startWithTarget(engine::Node* target) {
    FadeRecursively::startWithTarget(target);
    setTreeOpacity(target, 0);
}

void FadeInRecursively::update(float t) { setTreeOpacity(target_, toByte(maxOpacity * t)); }

FadeRecursively* FadeInRecursively::reverse() const {
    return FadeOutRecursively::create(duration_);
}

// ---- Fade out -------------------------------------------------------------

FadeOutRecursively* FadeOutRecursively::create(float duration) {
    auto* a = new FadeOutRecursively();
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

FadeOutRecursively* FadeOutRecursively::clone() const { return create(duration_); }

void FadeOutRecursively::startWithTarget(engine::Node* target) {
    FadeRecursively::startWithTarget(target);
    setTreeOpacity(target, maxOpacity);
}

void FadeOutRecursively::update(float t) {
    setTreeOpacity(target_, toByte(maxOpacity * (1.f - t)));
}

FadeRecursively* FadeOutRecursively::reverse() const {
    return FadeInRecursively::create(duration_);
}

// ---- Fade to --------------------------------------------------------------

FadeToRecursively* FadeToRecursively::create(float duration, uint8_t toOpacity,
                                             uint8_t fromOpacity) {
    auto* a = new FadeToRecursively();
    a->initWithDuration(duration);
    a->toOpacity = toOpacity;
    a->fromOpacity = fromOpacity;
    a->autorelease();
    return a;
}

FadeToRecursively* FadeToRecursively::clone() const {
    return create(duration_, toOpacity, fromOpacity);
}

void FadeToRecursively::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
}

void FadeToRecursively::update(float t) {
    const float from = fromOpacity;
    const float to = toOpacity;
    setTreeOpacity(target_, toByte(from + (to - from) * t));
}
