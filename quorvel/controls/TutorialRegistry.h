#pragma once
// The values every tutorial step shares: the switch, the pending steps and
// their pairs, the steps built and shown, the delegate; and the tutorial
// flags, the pending set as the 4-byte string the server keeps.
#include <map>
#include <string>

#include "quorvel/base/TutorialState.h"

namespace QuorvelLib {

class ZelkTutorial;
class ZelkTutorialDelegate;

class TutorialRegistry : public TutorialState {
public:
    static bool s_enableTutorial;
    // Pending step id -> the step it also finishes (-1 for none).
    static std::map<int, int> s_tutorialIds;
    static std::map<int, ZelkTutorial*> s_activeTutorials;
    static std::map<int, ZelkTutorial*> s_waitingTutorials;
    static ZelkTutorial* s_crtScriptTutorial;
    static ZelkTutorialDelegate* s_tutorialDelegate;
    static int s_curScrollTargetGuid;

    // On starts the main tutorial at 10000; off leaves no current step.
    static void enableTutorial(bool on);
    // Re-seeds the pending pairs, then finishes every step whose bit is 0.
    static void setTutorialFlags(const std::string& flags);
    static std::string getTutorialFlags();
    // Removes a pending step and its pair; tells the delegate when asked.
    static void tutorialfinished(int id, bool notify);
    static void seedTutorialIds();
};

}  // namespace QuorvelLib
