#pragma once
// Touch positions in node space, hit tests and node overlap (also rotated or
// scaled), over the engine's nodes. View points have their origin at the top
// left with y down; node positions use the engine's bottom-left origin.
#include "engine/Node.h"

namespace QuorvelLib {

engine::Vec2 viewPoint2Local(const engine::Node* node, const engine::Vec2& point);
engine::Vec2 viewPoint2ParentLocal(const engine::Node* node, const engine::Vec2& point);
// Strictly inside the content rectangle: a point on the border is outside.
// The node's scale is multiplied by scaleX and scaleY (scaleX when scaleY is
// 0) for the test and restored afterwards.
bool isPointInNode(engine::Node* node, const engine::Vec2& point, float scaleX = 1.0f,
                   float scaleY = 0.0f);
engine::Vec2 positionOfNode(const engine::Node* space, const engine::Node* target);
float nodedistance(const engine::Node* a, const engine::Node* b);
bool checkNodeCollision(const engine::Node* a, const engine::Node* b);

}  // namespace QuorvelLib
