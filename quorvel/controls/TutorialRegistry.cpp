/*
 * Keeps the set of tutorial steps still to be done and converts it to and from a bit string, where
 * a set bit means pending. Reading flags restores the seeded steps, then removes the done ones
 * through tutorialfinished without telling the delegate. Writing flags walks what is left in the
 * map.
 */
#include "quorvel/controls/TutorialRegistry.h"

#include <climits>

#include "quorvel/controls/ZelkTutorialDelegate.h"

namespace QuorvelLib {

namespace {

const int kStepBlock = 10000;
// Bit n of the flags stands for step (n + 1) * 10000.
const int kFlagBytes = 4;
const unsigned char kFixedTopBits = 0xF8;

// Gives 26 ids, 20000 to 270000; for example, 30000 maps to 20000, and 20000 maps to -1.
std::map<int, int> seededIds() {
    std::map<int, int> ids;
    // Every feature's first two steps: finishing the second finishes the first.
    for (int k = 20000; k <= 260000; k += 20000) {
        ids[k] = -1;
        ids[k + kStepBlock] = k;
    }
    return ids;
}

}  // namespace

bool TutorialRegistry::s_enableTutorial = false;
std::map<int, int> TutorialRegistry::s_tutorialIds = seededIds();
std::map<int, ZelkTutorial*> TutorialRegistry::s_activeTutorials;
std::map<int, ZelkTutorial*> TutorialRegistry::s_waitingTutorials;
ZelkTutorial* TutorialRegistry::s_crtScriptTutorial = nullptr;
ZelkTutorialDelegate* TutorialRegistry::s_tutorialDelegate = nullptr;
int TutorialRegistry::s_curScrollTargetGuid = -1;

void TutorialRegistry::enableTutorial(bool on) {
    s_enableTutorial = on;
    s_crtTutorialStep = on ? 10000 : -1;
}

void TutorialRegistry::seedTutorialIds() {
    // Entries are added or reset one by one, so ids outside the seeds stay in the map.
    for (const auto& entry : seededIds()) s_tutorialIds[entry.first] = entry.second;
}

void TutorialRegistry::setTutorialFlags(const std::string& flags) {
    seedTutorialIds();
    for (size_t i = 0; i < flags.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(flags[i]);
        for (int j = 0; j < 8; ++j) {
            long long bit = static_cast<long long>(i) * 8 + j;
            // Byte 0, bit 1 gives step 20000. The product is taken in long long so that a long
            // string cannot overflow int before the check.
            long long id = (bit + 1) * kStepBlock;
            // Bits past the last representable step id stand for no step.
            if (id > INT_MAX) return;
            // A clear bit for 30000 also removes 20000, even if the bit for 20000 is set.
            if ((byte & (1u << j)) == 0) tutorialfinished(static_cast<int>(id), false);
        }
    }
}

std::string TutorialRegistry::getTutorialFlags() {
    std::string flags(kFlagBytes, '\0');
    for (const auto& entry : s_tutorialIds) {
        int n = entry.first / kStepBlock - 1;
        // Ids below 10000 or past the four bytes have no bit.
        if (n < 0 || n >= kFlagBytes * 8) continue;
        flags[n / 8] =
            static_cast<char>(static_cast<unsigned char>(flags[n / 8]) | (1u << (n % 8)));
    }
    // These are steps 280000 to 320000, above the last seeded step, so they hide no seeded step's
    // bit.
    flags[3] = static_cast<char>(static_cast<unsigned char>(flags[3]) | kFixedTopBits);
    return flags;
}

void TutorialRegistry::tutorialfinished(int id, bool notify) {
    auto it = s_tutorialIds.find(id);
    if (it == s_tutorialIds.end()) return;
    // The pair is copied out first because erasing the entry invalidates the iterator.
    int pair = it->second;
    s_tutorialIds.erase(it);
    if (pair > 0) s_tutorialIds.erase(pair);
    if (notify && s_tutorialDelegate) s_tutorialDelegate->onFinish();
}

}  // namespace QuorvelLib
