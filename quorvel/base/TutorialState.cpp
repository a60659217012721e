/*
 * Starts the shared tutorial state with touches unlocked and no step.
 */
#include "quorvel/base/TutorialState.h"

namespace QuorvelLib {

bool TutorialState::s_tutorialLogicLockTouch = false;
int TutorialState::s_crtTutorialStep = -1;

}  // namespace QuorvelLib
