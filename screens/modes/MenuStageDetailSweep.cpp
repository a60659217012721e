// The sweep of a stage detail: the counters, the checks of one and several
// sweeps, the reset of the day's sweeps and the replies.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "quorvel/controls/ZelkSimpleButton.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "refreshWipeOutCount_types.h"
#include "screens/modes/MenuRefreshClubCount.h"
#include "screens/modes/MenuStageDetail.h"
#include "screens/modes/MenuWipeOutResult.h"
#include "wipeOut_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// A reset reply may carry this bit, value 64, on top of its result, so a result of 64 still counts
// as success.
constexpr int kResetAchievementBit = 0x40;
constexpr int kFewStarsText = 1515;
constexpr int kSeveralText = 1516;
constexpr int kNoEnergyText = 164;
constexpr int kResetTitle = 110;
constexpr int kResetUsedUp = 1456;
constexpr int kResetCost = 1457;
constexpr int kResetLeft = 1458;
constexpr int kResetQuestion = 1459;
// Key under which sendWipeOut stores the number of sweeps it asks for and onWipeOutReply reads it
// back, so both must use the same one.
constexpr const char* kCountKey = "matchcount";

// Looks up the selected stage by the chapter and stage indexes, and gives null when either lies
// outside its list. The pointer leads into the stored chapter list, so callers use it at once and
// don't keep it.
const ks::clubInfo* currentStage() {
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<ks::ChapterInfo>& chapters = data->getChapterList();
    const int c = data->getCurChapter();
    const int s = data->getCurStage();
    if (c < 0 || static_cast<size_t>(c) >= chapters.size()) return nullptr;
    const std::vector<ks::clubInfo>& stages = chapters[static_cast<size_t>(c)].ClubList;
    if (s < 0 || static_cast<size_t>(s) >= stages.size()) return nullptr;
    return &stages[static_cast<size_t>(s)];
}

// Sweeps the user's energy pays for; a stage that costs none sets no limit.
int energySweeps() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int need = data->getClubBase().EnergyNeed;
    // The division rounds down: 50 energy at 6 a sweep pays for 8. The test for a positive cost
    // also keeps a zero from being divided by.
    return need > 0 ? data->getUserbase().Energy / need : INT_MAX;
}

}  // namespace

int MenuStageDetail::usedSweeps() {
    return GlobalData::sharedGlobalData()->getUserValues().WipeOutCount;
}

// The VIP level serves directly as the index into VIPDef. A level outside the table allows no
// sweeps, so checkSweep then ends in the reset dialog.
int MenuStageDetail::allowedSweeps() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::structGlobalVals& vals = data->getGlobalVals();
    const int vip = data->getUserbase().VIP;
    if (vip < 0 || static_cast<size_t>(vip) >= vals.VIPDef.size()) return 0;
    return vals.VIPDef[static_cast<size_t>(vip)].WipeOutCount;
}

// The tightest of four limits wins. With energy for 8 sweeps, 15 left for the day, the cap of 10
// and a stage at 2 of 5 attempts, the result is 3. The cap also tames the INT_MAX of a stage that
// costs no energy. The result can be zero or negative once a limit is used up.
int MenuStageDetail::multiSweepCount() {
    const ks::ClubBase& club = GlobalData::sharedGlobalData()->getClubBase();
    return std::min({energySweeps(), allowedSweeps() - usedSweeps(), kMaxSweeps,
                     dailyLimitOf(club.DailyLimit) - club.DailyCount});
}

void MenuStageDetail::updateWipeOutCount() {
    if (auto* label = getControlByName<engine::LabelTTF>("wipeOutCount"))
        label->setString(std::to_string(usedSweeps()) + "/" + std::to_string(allowedSweeps()));
    const int n = multiSweepCount();
    if (auto* button = getControlByName<QuorvelLib::ZelkSimpleButton>("btnWipeOut10")) {
        // For a single sweep the other button is enough, so this one shows from two upwards, with
        // the number that would be sent now in its text.
        button->setVisible(n > 1);
        button->setString(ui::formatText(kSeveralText, {n}));
        button->updateLabelString();
    }
}

// The checks run in a fixed order, stars, energy, the day's sweeps, then the stage's attempts, and
// the first that fails shows its own message or screen and ends the call. Nothing is sent or
// counted here.
bool MenuStageDetail::checkSweep(engine::Node* sender, bool several) {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::clubInfo* stage = currentStage();
    if (stage == nullptr) return false;
    // Three stars are needed before a stage can be swept.
    if (stage->Stars <= 2) {
        ConfirmDialog::confirm("", ui::textOf(kFewStarsText).c_str(), ConfirmDialog::kOk, this, 0,
                               0);
        return false;
    }
    const ks::ClubBase& club = data->getClubBase();
    if (several) {
        // Energy for one sweep is enough here, because multiSweepCount later lowers the number to
        // what the energy covers.
        if (energySweeps() <= 0) {
            showRiseUpMsg(sender, ui::textOf(kNoEnergyText), RiseUpMsgEnergy, false);
            return false;
        }
    } else if (!checkIsEnergyEnough(sender, club.EnergyNeed, true)) {
        return false;
    }
    if (usedSweeps() >= allowedSweeps()) {
        confirmRefreshWipeOutCount();
        return false;
    }
    // A stage with a daily limit below 1 is measured against 99 attempts.
    if (club.DailyCount >= dailyLimitOf(club.DailyLimit)) {
        ui::setTouch(false);
        QuorvelLib::Director::pushScene(MenuRefreshClubCount::create());
        return false;
    }
    // Energy, sweeps and attempts each leave room for at least one here, so multiSweepCount gives
    // 1 or more right after a true result.
    return true;
}

void MenuStageDetail::onWipeOut(engine::Ref* sender) {
    if (checkSweep(dynamic_cast<engine::Node*>(sender), false)) sendWipeOut(1);
}

void MenuStageDetail::onWipeOut10(engine::Ref* sender) {
    if (checkSweep(dynamic_cast<engine::Node*>(sender), true)) sendWipeOut(multiSweepCount());
}

// A count below 1 or a missing stage sends nothing and leaves the stored count alone.
void MenuStageDetail::sendWipeOut(int count) {
    const ks::clubInfo* stage = currentStage();
    if (stage == nullptr || count < 1) return;
    // Stored before the call goes out, since onWipeOutReply adds this number to the counters.
    getIntValues()[kCountKey] = count;
    tr::wipeOut::Request request;
    fillEnvelope(request);
    request.__set_TeamId1(stage->Id);
    request.__set_MatchMode(GlobalData::sharedGlobalData()->getCurGameMode());
    request.__set_MatchCount(static_cast<int16_t>(count));
    sendStandardCall(kWipeOut, request);
}

void MenuStageDetail::onFullWipeOutCount(engine::Ref*) { confirmRefreshWipeOutCount(); }

// Also opens while sweeps remain. At 3 used of 5 the text names the 2 left; at 5 of 5 it opens
// with the used-up line instead. The guid and button code passed here are what
// SolveConfirmDialogResult matches.
void MenuStageDetail::confirmRefreshWipeOutCount() {
    const int used = usedSweeps();
    const int allowed = allowedSweeps();
    const int cost = GlobalData::sharedGlobalData()->getGlobalVals().RefreshWipeOutCountCost;
    std::string message = used >= allowed ? ui::textOf(kResetUsedUp) : "";
    message += "\n" + ui::formatText(kResetCost, {cost});
    if (used < allowed) message += "\n" + ui::formatText(kResetLeft, {allowed - used});
    message += "\n" + ui::textOf(kResetQuestion);
    ConfirmDialog::confirm(ui::textOf(kResetTitle).c_str(), message.c_str(), ConfirmDialog::kClose,
                           kResetCode, ConfirmDialog::kVip, this, kResetGuid, 0);
}

void MenuStageDetail::SolveConfirmDialogResult(int guid, int buttonCode, int param) {
    // Both values must match; answers to other dialogs go to the base class.
    if (guid != kResetGuid || buttonCode != kResetCode) {
        MenuCommon::SolveConfirmDialogResult(guid, buttonCode, param);
        return;
    }
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
    // The diamond dialog could not open over the dialog on its way out.
    resetPending_ = true;
}

// Sends the reset chosen on the dialog, once this screen is the current scene for both directors.
// Until then the flag stays set and each update tries again.
void MenuStageDetail::onUpdate(float) {
    if (!resetPending_ || QuorvelLib::Director::getCurrentScene() != this ||
        engine::Director::getInstance()->getRunningScene() != this)
        return;
    // Cleared before the diamond check, so one answer leads to one attempt. If the diamonds fall
    // short, the user has to choose the reset again.
    resetPending_ = false;
    const int cost = GlobalData::sharedGlobalData()->getGlobalVals().RefreshWipeOutCountCost;
    if (!checkIsDiamondEnough(nullptr, cost, true)) return;
    tr::refreshWipeOutCount::Request request;
    fillEnvelope(request);
    sendStandardCall(kRefreshWipeOut, request);
}

void MenuStageDetail::onRefreshWipeOutReply(HttpResponce* record) {
    hideWebHint();
    tr::refreshWipeOutCount::Response reply;
    record->deserialize(&reply);
    int result = reply.Result;
    // Negative results must leave before the bit test: in two's complement -1 also has bit 64 set,
    // and subtracting it would distort the code.
    if (result < 0) {
        confirmWebResponceFail(reply.Message, result, record);
        return;
    }
    if ((result & kResetAchievementBit) != 0) result -= kResetAchievementBit;
    if (result != 0) {
        // Nothing was sold: no diamonds come off.
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    ks::Userbase& user = data->getUserbase();
    // The price and the cleared counter are applied to the local state, and only after success;
    // the label is redrawn last so that it shows the new count.
    user.__set_HardMoney(differenceOf(user.HardMoney, data->getGlobalVals().RefreshWipeOutCountCost));
    data->getUserValues().__set_WipeOutCount(0);
    updateWipeOutCount();
}

// Books a finished run of sweeps: the rewards go in first, then the counters, then the popup is
// opened, and the user base from the reply replaces the current one at the end.
void MenuStageDetail::onWipeOutReply(HttpResponce* record) {
    tr::wipeOut::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) {
        // No sweep happened: the counts and the user base stay.
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    ks::structRewards combined = data->combineRewards(reply.RewardsList);
    data->insertRewardsToUserBase(combined);
    // The number asked for in sendWipeOut. With 3 sent, 5 used sweeps become 8 and 2 stage
    // attempts become 5.
    const int count = getIntValues()[kCountKey];
    kickvale::transport::getUserVals::structUserVals& values = data->getUserValues();
    values.__set_WipeOutCount(static_cast<int16_t>(values.WipeOutCount + count));
    ks::ClubBase& club = data->getClubBase();
    club.__set_DailyCount(static_cast<int8_t>(club.DailyCount + count));
    // A copy, not a reference: it has to keep the values from before setUserbase for the
    // experience gain and the old user base.
    const ks::Userbase current = data->getUserbase();
    // A reply without the user base after the sweeps must not blank the
    // real one.
    const bool hasBase = reply.__isset.UserBase;
    if (!hasBase) engine::log("sweep: the reply holds no user base; the current one stays");
    if (MenuWipeOutResult* popup = MenuWipeOutResult::create_noinit()) {
        // Rewards and experience have to be in place before doinit, because the popup's onInit
        // already decides by them whether there are rows to show.
        popup->setRewardsList(reply.RewardsList);
        // Without a user base the gain is 0, which the popup draws as a full bar.
        popup->setGotExp(hasBase ? data->getDeltaExp(reply.UserBase.Level, reply.UserBase.Exp,
                                                     current.Level, current.Exp)
                                 : 0);
        if (popup->doinit() != nullptr) {
            popup->checkOrientation();
            ui::setTouch(false);
            QuorvelLib::Director::pushScene(popup);
        }
    }
    // Reached even if the popup could not be built, so the new user base is stored either way.
    if (!hasBase) return;
    data->setOldUserbase(current);
    data->setUserbase(reply.UserBase);
}

}  // namespace ferv
