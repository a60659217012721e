// What the headless runner presses: a scene's class name, where a touch
// lands on a control and whether it lands there at all. The play-through
// and the explorer press by the same rules.
#pragma once

#include <string>

#include "engine/Types.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace kickvale {

// "ferv::MenuIntro" becomes "MenuIntro"; "none" for no scene.
std::string screenName(const engine::Scene* scene);

// Where a touch presses the centre of control, in window points.
engine::Vec2 centreOf(engine::Node* control);

// Whether a press at the control's centre lands on it: inside the window of
// that size and inside every list or clipping view above it, and the
// control not scaled to nothing.
bool reachable(engine::Node* control, int windowWidth, int windowHeight);

}  // namespace kickvale
