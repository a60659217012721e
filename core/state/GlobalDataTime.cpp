// Energy countdown, gifts waiting for the user and the form recovery of
// squad players: rules that keep the displays moving between replies.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

constexpr int32_t kDailySignGift = 2;
constexpr int32_t kDailyEnergyNoon = 3;
constexpr int32_t kDailyEnergyNight = 4;
// Both ends belong to the range, so it holds ten gift ids, one for each VIP level from 1 to 10.
constexpr int32_t kVipWeeklyStart = 257;
constexpr int32_t kVipWeeklyEnd = 266;
constexpr int32_t kFirstDepositGift = 1;

}  // namespace

int GlobalData::getEnergyRemainingTime() {
    // EnergyUpdateTime is a span counted from CurServerTime, not a point in time. With
    // CurServerTime 1000, EnergyUpdateTime 300 and a clock at 1100 the result is 202.
    const int64_t remaining = static_cast<int64_t>(Userbase_.CurServerTime) +
                              Userbase_.EnergyUpdateTime - getCurServerTime() + 2;
    // The step caps the result only from above; an overdue point gives zero or less, which
    // getIsUserBaseNeedUpdate relies on.
    const int64_t step = GlobalVals_.EnergyIncreaseStep;
    return clampTo<int>(std::min(remaining, step));
}

// Not a plain query: each true result books one point and pushes the countdown on by one step.
// With a step of 300 and 350 overdue, two calls in a row return true (350 overdue, then 50) and
// the third finds 250 left, unless the energy fills up first.
bool GlobalData::getIsUserBaseNeedUpdate() {
    if (Userbase_.Energy >= Userbase_.EnergyMax) return false;
    if (getEnergyRemainingTime() > 0) return false;
    // The point the server will have added by now; the next user base
    // replaces both values.
    addSaturated(Userbase_.Energy, 1);
    addSaturated(Userbase_.EnergyUpdateTime, GlobalVals_.EnergyIncreaseStep);
    return true;
}

bool GlobalData::haveDailySignGift() {
    auto it = Gifts_.find(kDailySignGift);
    return it != Gifts_.end() && it->second.CanReceive;
}

bool GlobalData::isMonthCardCanSign() {
    // Only the first plan is the month card.
    if (MonthCardList_.empty()) return false;
    const std::vector<int8_t>& days = MonthCardList_.front().OfferStatus;
    return std::find(days.begin(), days.end(), 1) != days.end();
}

int GlobalData::getCanRecevieGiftNum() {
    // Counted in 64 bits, so the additions below cannot overflow before the final clamp.
    int64_t count = saturateCast(CampRewardCount_);
    const int now = getCurServerTime();
    for (const auto& gift : Gifts_) {
        const int32_t id = gift.first;
        if (!gift.second.CanReceive) continue;
        if (id >= kVipWeeklyStart && id <= kVipWeeklyEnd) {
            // Id 257 needs VIP 1 and id 266 needs VIP 10; a gift above the user's level is left
            // out even when it can be received.
            if (Userbase_.VIP >= id - (kVipWeeklyStart - 1)) ++count;
        } else if (id == kDailyEnergyNoon || id == kDailyEnergyNight) {
            const auto& windows = UserValues_.EnergyGiftTime;
            auto window = windows.find(id);
            if (window == windows.end()) continue;
            if (window->second.size() < 2) {
                logDataFault("a daily-energy window with fewer than two values is not counted");
                continue;
            }
            // The window is half open: its first value already counts, its second no longer does.
            if (window->second[0] <= now && now < window->second[1]) ++count;
        } else if (id != kFirstDepositGift) {
            ++count;
        }
    }
    if (isMonthCardCanSign()) ++count;
    return clampTo<int>(count);
}

// Brings the player's form up to the current time in place, then returns the stimulant cost worked
// out from the updated form. An unknown player costs 0.
int GlobalData::updatePlayerState(int key) {
    auto it = UserTeam_.Players.find(key);
    if (it == UserTeam_.Players.end()) return 0;
    ks::Player& player = it->second;

    const int maxCount = GlobalVals_.MaxFormCount;
    const int duration = GlobalVals_.FormRecoverDuration;
    if (maxCount <= 0) {
        logDataFault("MaxFormCount is not positive: no form recovery, cost 0");
        return 0;
    }
    // Whole division: a duration of 3600 over 5 counts gives steps of 720, while a duration below
    // the count gives 0, which must not reach the divisions below.
    const int step = duration / maxCount;
    if (step <= 0) {
        logDataFault("the form recovery step is not positive: no form recovery, cost 0");
        return 0;
    }
    const int now = getCurServerTime();
    const int64_t elapsed = static_cast<int64_t>(now) - player.FormTime;

    double units = 0;    // stimulant units at the current form's price
    double recover = 0;  // units at the next form's price
    if (player.Form < 0) {
        // A negative form recovers in one go after the full duration. Until then only the
        // remaining steps are charged, as recover stays 0.
        if (elapsed >= duration) {
            player.Form = 0;
            player.FormCount = 0;
            player.FormTime = now;
            recover = maxCount;
        } else {
            // A started step is charged whole: with 2600 of 3600 left and a step of 720, 3.61
            // becomes 4 units.
            units = std::ceil(static_cast<float>(duration - elapsed) / static_cast<float>(step));
        }
    } else if (player.Form == 0) {
        if (elapsed >= step && player.FormCount > 0) {
            // With a step of 720, 1500 elapsed and a count of 5, two steps pass: the count drops
            // to 3 and FormTime moves by 1440, leaving 60 towards the next.
            const int64_t passed = elapsed / step;
            if (player.FormCount > passed) {
                // The rest of the elapsed time keeps counting towards the next step.
                player.FormCount = static_cast<int8_t>(player.FormCount - passed);
                player.FormTime = clampTo<int32_t>(player.FormTime + passed * step);
            } else {
                player.FormCount = 0;
                player.FormTime = now;
            }
        }
        units = player.FormCount;
        recover = maxCount;
    } else if (player.Form == 1) {
        units = player.FormCount;
        recover = maxCount;
    } else {
        return 0;
    }

    const std::vector<double>& prices = GlobalVals_.StimulantCostDef;
    auto price = [&](int index) {
        if (index >= 0 && static_cast<size_t>(index) < prices.size()) return prices[index];
        logDataFault("StimulantCostDef is too short: a missing price counts 0");
        return 0.0;
    };
    // Read only now, since the recovery above may have turned a negative form into 0.
    const int form = player.Form;
    // For form 0 with a count of 3, a maximum of 5 and prices 10 and 20, the cost is 3 * 10 + 5 *
    // 20 = 130.
    double cost = units * price(std::max(form, 0));
    if (recover != 0) cost += recover * price(form + 1);
    return saturateCast(std::ceil(cost));
}

void GlobalData::updateTeamPlayerState(
    std::map<int, kickvale::transport::calcMatch::PlayerFormInfo>& infos) {
    // Only players already in the team are touched, and only their three form fields; other ids
    // are skipped, not inserted.
    for (const auto& entry : infos) {
        auto it = UserTeam_.Players.find(entry.first);
        if (it == UserTeam_.Players.end()) continue;
        it->second.Form = entry.second.Form;
        it->second.FormCount = entry.second.FormCount;
        it->second.FormTime = entry.second.FormTime;
    }
}

}  // namespace ferv
