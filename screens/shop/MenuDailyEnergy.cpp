/*
 * Builds one row per energy task from the gifts, their rewards and the time windows in GlobalData,
 * and claims the row whose button is pressed. The task number is the thread through it all: it
 * keys the three lookups, sits in the button's tag, and is kept in claimed_ from the press until
 * the reply arrives. The state of a row is worked out when the list is built, not while it is
 * showing.
 */
#include "screens/shop/MenuDailyEnergy.h"

#include <string>
#include <vector>

#include "core/state/GlobalData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/util/TimeUtils.h"
#include "receiveTaskRewards_types.h"

namespace ferv {

namespace tr = kickvale::transport;

namespace {

constexpr int kTitleText = 1446;
constexpr int kRowText = 1445;
constexpr const char* kTick = "dailyEnergyTick";
constexpr int32_t kTasks[] = {3, 4};

// The task's window as start and end; false without a well-formed one.
bool windowOf(int32_t task, int32_t& start, int32_t& end) {
    const auto& windows = GlobalData::sharedGlobalData()->getUserValues().EnergyGiftTime;
    auto it = windows.find(task);
    if (it == windows.end() || it->second.size() != 2) return false;
    start = it->second[0];
    end = it->second[1];
    return true;
}

}  // namespace

MenuDailyEnergy::MenuDailyEnergy() : MenuRewardList(kTitleText, rewardlist::kReceiveTaskRewards) {}

void MenuDailyEnergy::initRewardList() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int now = data->getCurServerTime();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    int lastEnabled = -1;
    int firstDisabled = -1;
    for (int32_t task : kTasks) {
        auto info = data->getGifts().find(task);
        // A task needs both a gift entry and rewards to get a row.
        if (info == data->getGifts().end() || data->getGiftRewards().count(task) == 0) continue;
        int32_t start = 0;
        int32_t end = 0;
        const bool windowed = windowOf(task, start, end);
        const char* state = rewardlist::kDisable;
        // A gift already taken shows as received whatever the time. Otherwise the window includes
        // its start but not its end: for 100 to 200, the times 100 and 199 enable the row and 200
        // does not.
        if (!info->second.CanReceive) {
            state = rewardlist::kReceived;
        } else if (windowed && start <= now && now < end) {
            state = rewardlist::kEnable;
        }
        // Counts the rows built, not the tasks: if task 3 is skipped, task 4 becomes number 1.
        const int number = static_cast<int>(rows.size()) + 1;
        auto row = rewardlist::makeRow(rewardlist::kTimedRowFile, task, state,
                                       rewardlist::text(kRowText, number), firstBrief(task));
        // onGetBonus reads the task back from this tag.
        row->append("btnGetBonus.Tag", static_cast<int>(task));
        if (state == rewardlist::kDisable) {
            const std::string timer = windowed
                                          ? QuorvelLib::timeStamp2Fmt(start, "%H:%M") + "\n~\n" +
                                                QuorvelLib::timeStamp2Fmt(end, "%H:%M")
                                          : std::string();
            row->append("timer.String", timer.c_str());
            if (firstDisabled < 0) firstDisabled = task;
        } else if (state == rewardlist::kEnable) {
            lastEnabled = task;
        }
        rows.push_back(row);
    }
    QuorvelLib::ZelkList* bonus = list();
    rewardlist::fill(bonus, this, rows, true);
    if (bonus == nullptr) return;
    // Scrolls to the last row that can be collected, else to the first closed one. Both hold the
    // task number given to makeRow, not a position in the list; -1 means none was found.
    if (lastEnabled >= 0) {
        bonus->gotoToItem(lastEnabled);
    } else if (firstDisabled >= 0) {
        bonus->gotoToItem(firstDisabled);
    }
}

void MenuDailyEnergy::onEnterExt() {
    MenuCommon::onEnterExt();
    // The rows keep their state until the next visit; the tick has nothing to move.
    schedule([](float) {}, kTick, 1.f);
}

void MenuDailyEnergy::onExitExt() {
    unschedule(kTick);
    MenuCommon::onExitExt();
}

void MenuDailyEnergy::onGetBonus(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    // Kept for onClaimReply, which needs the task to update the right row.
    claimed_ = button->getTag();
    tr::receiveTaskRewards::Request request;
    fillEnvelope(request);
    request.__set_TaskId(claimed_);
    sendStandardCall(rewardlist::kReceiveTaskRewards, request);
}

void MenuDailyEnergy::onClaimReply(HttpResponce* record) {
    collectTaskRow(record, claimed_, rewardlist::kTimedRowFile);
}

}  // namespace ferv
