// The two tutorial values every screen reads when it enters. The tutorial step
// control derives from this class, so the values are also reached through it.
#pragma once

namespace QuorvelLib {

class TutorialState {
public:
    // True while a step loads or plays its end; buttons and check boxes refuse
    // new touches meanwhile. Cleared whenever a screen enters.
    static bool s_tutorialLogicLockTouch;
    // The current step id; -1 for none. -2 holds every step until the next
    // screen has entered, which turns it back into -1.
    static int s_crtTutorialStep;
};

}  // namespace QuorvelLib
