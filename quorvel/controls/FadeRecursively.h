// Fades that change the opacity of a node and of every node below it at
// once, so that a composite panel fades as one.
#pragma once

#include <cstdint>

#include "engine/Action.h"

namespace engine {
class Node;
}

class FadeRecursively : public engine::ActionInterval {
public:
    ~FadeRecursively() override = default;

protected:
    FadeRecursively() = default;
    uint8_t maxOpacity = 255;
};

class FadeInRecursively : public FadeRecursively {
public:
    static FadeInRecursively* create(float duration);
    FadeInRecursively* clone() const override;
    ~FadeInRecursively() override = default;
    void update(float t) override;
    void startWithTarget(engine::Node* target) override;
    FadeRecursively* reverse() const override;

protected:
    FadeInRecursively() = default;
};

class FadeOutRecursively : public FadeRecursively {
public:
    static FadeOutRecursively* create(float duration);
    FadeOutRecursively* clone() const override;
    ~FadeOutRecursively() override = default;
    void update(float t) override;
    void startWithTarget(engine::Node* target) override;
    FadeRecursively* reverse() const override;

protected:
    FadeOutRecursively() = default;
};

class FadeToRecursively : public engine::ActionInterval {
public:
    // Note the order: the target opacity first, the start opacity second.
    static FadeToRecursively* create(float duration, uint8_t toOpacity, uint8_t fromOpacity);
    FadeToRecursively* clone() const override;
    ~FadeToRecursively() override = default;
    void update(float t) override;
    void startWithTarget(engine::Node* target) override;
    // A fade to a value has no reverse.
    FadeToRecursively* reverse() const override { return nullptr; }

protected:
    FadeToRecursively() = default;
    uint8_t toOpacity = 255;
    uint8_t fromOpacity = 255;
};
