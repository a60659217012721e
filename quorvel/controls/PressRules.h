// The press-tracking rules every library button and the check box share:
// the tutorial's logic lock, the list-cell gate, the move-cancel distance and
// the click sound.
#pragma once

#include <functional>
#include <initializer_list>

#include "engine/Types.h"

namespace engine {
class Node;
class Touch;
class TouchDelegate;
}  // namespace engine

namespace QuorvelLib {

class PressRules {
public:
    // Answers false when control lies in a list cell whose panel does not
    // contain the view point. The list rows install it; until then every
    // touch passes.
    using CellGate = std::function<bool(engine::Node* control, const engine::Vec2& viewPoint)>;

    // The tutorial's logic lock is set: new presses are refused.
    static bool isTutorialLocked();
    static void setListCellGate(CellGate gate);
    static CellGate getListCellGate() { return gate(); }
    static bool passesListCellGate(engine::Node* control, const engine::Vec2& viewPoint);
    // 20 x the button cancel scale, in view units.
    static float cancelThreshold();
    // The distance of the touch's last step, in view units.
    static float stepDistance(const engine::Touch* touch);
    // The hit test with the control's hit scales (touchScaleY 0: touchScale).
    static bool hitTest(engine::Node* control, const engine::Vec2& viewPoint, float touchScale,
                        float touchScaleY);
    // Plays the click (or the back sound) when a click sound is set and the
    // control plays sounds by itself.
    static void playClick(bool autoPlaySfx, bool backButton = false);
    // Registers the control as a targeted handler unless it already is one: a
    // registered control keeps the priority it was registered with.
    static void registerOnce(engine::TouchDelegate* control, int32_t prio, bool eatTouch);
    // Makes (once) and fits the holder that carries the control's images so the
    // click zoom scales about the control's anchor; each image not yet in it is
    // centred there with the control's anchor and handed to `add`.
    using AddImage = std::function<void(engine::Node* holder, engine::Node* image)>;
    static void gatherIntoHolder(engine::Node* control, engine::Node*& holder,
                                 std::initializer_list<engine::Node*> images, const AddImage& add);

private:
    static CellGate& gate();
};

}  // namespace QuorvelLib
