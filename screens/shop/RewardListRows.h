// The rows that the reward lists share: one reward row with its state,
// caption and reward items, the list filled the same way on every screen,
// and a row's state changed in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quorvel/lists/ZelkItemData.h"
#include "receiveTaskRewards_types.h"
#include "rewardBrief_types.h"

namespace QuorvelLib {
class ZelkList;
}
namespace engine {
class LayoutSelectorResolver;
}

namespace ferv {
namespace rewardlist {

constexpr const char* kLayoutFile = "res/uis/ccbLevelBonus.ccbi";
constexpr const char* kRowFile = "res/uis/ctrls/CtrlLevelBonusItem.ccbi";
constexpr const char* kVipRowFile = "res/uis/ctrls/CtrlVIPBonusItem.ccbi";
constexpr const char* kTimedRowFile = "res/uis/ctrls/CtrlOnlineBonusItem.ccbi";
constexpr const char* kReceived = "received";
constexpr const char* kEnable = "enable";
constexpr const char* kDisable = "disable";
constexpr const char* kCountDown = "countDown";
constexpr int kReceiveTaskRewards = 1302;

// A positive claim reply without rewards is a refusal: the server's message
// shows in an OK box. True when it was one.
bool refused(const kickvale::transport::receiveTaskRewards::Response& reply);
// Hands the granted rewards to the reward screen and opens it.
void showRewards(kickvale::structs::structRewards& rewards);

// A row with its state, caption (none when empty) and, when given, the
// reward items of one brief.
QuorvelLib::ZelkItemDataPtr makeRow(const char* file, int id, const char* state,
                                    const std::string& caption,
                                    kickvale::structs::structRewardBrief* brief);
// Clears the list and adds the rows: clipping on, no add animation, the
// rows' callbacks to the holder.
void fill(QuorvelLib::ZelkList* list, engine::LayoutSelectorResolver* holder,
          std::vector<QuorvelLib::ZelkItemDataPtr>& rows, bool allAtOnce);
// The row's state; "" without that row.
std::string stateOf(QuorvelLib::ZelkList* list, int id);
// Sets the row's state and, while it is on screen, binds it again with the
// layout file. False without that row.
bool setState(QuorvelLib::ZelkList* list, int id, const char* state, const char* file);
// The text of that id, formatted with the arguments when there are any.
std::string text(int id);
std::string text(int id, int value);

}  // namespace rewardlist
}  // namespace ferv

namespace ferv {
namespace rewardlist {

// The rows of a task whose rewards are collected one a day in order (the
// sign-in and new-user lists). current gets the index of the row due: the
// task's index when it can be collected, else the one before. Empty without
// the task.
std::vector<QuorvelLib::ZelkItemDataPtr> dayRows(int32_t task, int captionText, int& current);
// After a collected day: the row turns received and the task moves to its
// next day, which is not yet due.
void dayCollected(QuorvelLib::ZelkList* list, int32_t task, int current);

}  // namespace rewardlist
}  // namespace ferv
