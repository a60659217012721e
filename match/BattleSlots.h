// The six places of a round, as the command lines name them: the round cards
// "A0" to "A2" (attackers) and "D0" to "D2" (defenders), and the duel
// panel's head cards "l0" to "l2" and "r0" to "r2" (left and right side).
// Each maps to an index 0 to 5, the names' sorted order.
#pragma once

#include <string_view>

namespace ferv {
namespace BattleSlots {

constexpr int kCount = 6;
constexpr const char* kRoundNames[kCount] = {"A0", "A1", "A2", "D0", "D1", "D2"};
constexpr const char* kHeadNames[kCount] = {"l0", "l1", "l2", "r0", "r1", "r2"};

// The index of a two-character name whose first is one of the two letters
// and whose second is 0 to 2; -1 for any other name.
constexpr int slotOf(std::string_view name, char first, char second) {
    if (name.size() != 2 || name[1] < '0' || name[1] > '2') return -1;
    const int slot = name[1] - '0';
    if (name[0] == first) return slot;
    if (name[0] == second) return 3 + slot;
    return -1;
}

constexpr int roundSlot(std::string_view name) { return slotOf(name, 'A', 'D'); }
constexpr int headSlot(std::string_view name) { return slotOf(name, 'l', 'r'); }
// A side's head card for a duel slot 0 to 2; side 0 is the left.
constexpr int headSlot(int side, int slot) { return (side == 0 ? 0 : 3) + slot; }

}  // namespace BattleSlots
}  // namespace ferv
