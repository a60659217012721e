// The home screen's header, badges, map bubbles and one-second tick.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/base/ScreenHelpers.h"
#include "core/home/MenuMain.h"
#include "core/state/AchievementManager.h"
#include "core/state/Saturate.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/ParticleSystem.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/TextManager.h"
#include "quorvel/util/TimeUtils.h"

namespace ferv {

namespace {

constexpr int kRedPointLimit = 10;

using ui::textOf;

}  // namespace

std::string MenuMain::countText(int count) {
    // Counts below 1 are printed as they are, so the fragment and gift badges deal with that case
    // before they call this.
    return count < kRedPointLimit ? std::to_string(count) : std::string("9+");
}

// ---- Labels and bars -------------------------------------------------------------------------

void MenuMain::setLabelOf(engine::Node* label, const std::string& value) {
    // A null label fails both casts and nothing is written, which lets callers pass the result of
    // a lookup unchecked. Other node types are ignored in the same way.
    if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label)) {
        if (ttf->getString() != value) ttf->setString(value);
    } else if (auto* bitmap = dynamic_cast<engine::LabelBMFont*>(label)) {
        if (bitmap->getString() != value) bitmap->setString(value);
    }
}

void MenuMain::setLabel(const char* name, const std::string& value) {
    setLabelOf(getControlByName(name), value);
}

float MenuMain::barMaximum(const char* name) {
    // The length is a bar's maximum only until setBarShare first shortens it. It is therefore read
    // once, before that first change, and kept; reading it again later would make the bar shrink
    // with each refresh.
    auto it = barMaxima_.find(name);
    if (it != barMaxima_.end()) return it->second;
    auto* bar = getControlByName<QuorvelLib::ZelkProgressBar>(name);
    const float full = bar != nullptr ? bar->getLength() : 0.f;
    barMaxima_.emplace(name, full);
    return full;
}

void MenuMain::setBarShare(const char* name, double share) {
    auto* bar = getControlByName<QuorvelLib::ZelkProgressBar>(name);
    if (bar == nullptr) return;
    const double full = barMaximum(name);
    // A share outside 0 to 1 is held at the nearer end. With a full length of 200, a share of 0.25
    // gives 50 and one of 1.3 gives 200.
    const float length = static_cast<float>(std::clamp(share, 0.0, 1.0) * full);
    if (bar->getLength() != length) bar->setLength(length);
}

// ---- Header ---------------------------------------------------------------------------------

void MenuMain::setLevel() {
    char buffer[16];
    // Prints the shown copy, so callers update shownLevel first. Sixteen bytes hold any 32-bit int
    // with its sign and terminator.
    std::snprintf(buffer, sizeof buffer, "%d", state_.shownLevel);
    scratch_.assign(buffer);
    setLabel("level", scratch_);
    // The new level has its own entry in the experience table, so the bar's share changes even
    // when the experience does not.
    setExp();
}

void MenuMain::setExp() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const std::vector<int32_t>& table = data->getGlobalVals().UserLevelExp;
    const int level = data->getUserbase().Level;
    // A level the table lacks, or an entry of 0, cannot be divided by: the
    // bar shows full, as past the cap.
    double share = 1.0;
    // The table is indexed by the level itself. At level 5 with an entry of 400, a shown
    // experience of 100 gives a share of 0.25.
    if (level >= 0 && static_cast<size_t>(level) < table.size() && table[level] > 0)
        share = static_cast<double>(state_.shownExp) / table[level];
    setBarShare("expBar", share);
}

void MenuMain::setEnergy() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const kickvale::structs::Userbase& user = data->getUserbase();
    char buffer[64];
    if (user.Energy < user.EnergyMax) {
        // A negative remaining time counts as 0. Minutes are not carried into hours: 125 seconds
        // read "02:05" and 3900 read "65:00". At or above the maximum the countdown is left out.
        const int left = std::max(data->getEnergyRemainingTime(), 0);
        std::snprintf(buffer, sizeof buffer, "%d/%d  %02d:%02d", user.Energy,
                      static_cast<int>(user.EnergyMax), left / 60, left % 60);
    } else {
        std::snprintf(buffer, sizeof buffer, "%d/%d", user.Energy,
                      static_cast<int>(user.EnergyMax));
    }
    scratch_.assign(buffer);
    setLabel("energy", scratch_);
    // Without a maximum there is nothing to fill.
    setBarShare("engBar",
                user.EnergyMax > 0 ? static_cast<double>(user.Energy) / user.EnergyMax : 0.0);
}

void MenuMain::updateAvatar() {
    GlobalData* data = GlobalData::sharedGlobalData();
    kickvale::structs::Userbase& user = data->getUserbase();
    data->setAvatar(user.Profile.c_str(), this, nullptr);
    // Keeps the entry for the user's own id in step with the profile just passed to setAvatar.
    data->getId2Profile()[user.Id] = user.Profile;
}

void MenuMain::refreshHeader() {
    const kickvale::structs::Userbase& user = GlobalData::sharedGlobalData()->getUserbase();
    // Each copy is updated before its setter runs, because setters such as setLevel and setExp
    // draw from the copy. A setter called first would draw the old value, and the next frame would
    // see no difference to correct.
    if (user.SoftMoney != state_.shownSoftMoney) {
        state_.shownSoftMoney = user.SoftMoney;
        showSoftMoney(true);
    }
    if (user.HardMoney != state_.shownHardMoney) {
        state_.shownHardMoney = user.HardMoney;
        showHardMoney(false, true);
    }
    if (user.Level != state_.shownLevel) {
        state_.shownLevel = user.Level;
        // The experience is copied along with the level because setLevel redraws the bar too. The
        // else branch then has only a change within the same level left to handle.
        state_.shownExp = user.Exp;
        setLevel();
    } else if (user.Exp != state_.shownExp) {
        state_.shownExp = user.Exp;
        setExp();
    }
    if (user.Energy != state_.shownEnergy) {
        state_.shownEnergy = user.Energy;
        setEnergy();
    }
    if (user.Fans != state_.shownFans) {
        state_.shownFans = user.Fans;
        setFans();
    }
}

// ---- Badges ---------------------------------------------------------------------------------

void MenuMain::setTaskRemind(int newCount, int doneCount) {
    if (engine::Node* mark = getControlByName("newTasks")) mark->setVisible(newCount >= 1);
    // New tasks take precedence over finished ones: 2 new and 3 done show the mark and a count of
    // 0, while 0 new and 3 done show 3.
    setCountRedPoint("taskCount", doneCount >= 1 && newCount <= 0 ? doneCount : 0);
}

void MenuMain::setFragNumRemind() {
    const int count = GlobalData::sharedGlobalData()->getCollectedFragNum();
    QuorvelLib::Actor* group = state_.teamManageButtons;
    // The same count has two badges, one on the main screen and one inside the folding group; the
    // second is skipped when there is no group.
    engine::Node* marks[] = {getControlByName("FragRemindMain"),
                             group != nullptr ? group->getControlByName("FragRemind") : nullptr};
    for (engine::Node* mark : marks)
        if (mark != nullptr) mark->setVisible(count >= 1);
    // The marks are hidden by now, so the old number can stay in the labels.
    if (count < 1) return;
    const std::string shown = countText(count);
    setLabel("fragNumMain", shown);
    if (group != nullptr) setLabelOf(group->getControlByName("fragNum"), shown);
}

void MenuMain::setGiftNumRemind() {
    QuorvelLib::Actor* button = state_.giftButton;
    if (button == nullptr) return;
    const int count = GlobalData::sharedGlobalData()->getCanRecevieGiftNum();
    auto* effect = button->getControlByName<engine::ParticleSystem>("giftEffect");
    if (count < 1) {
        button->playActionWithTimes("normal", 1);
        // The effect is switched only when its state differs. This method runs on every entry, and
        // resetting a running effect would start its particles over.
        if (effect != nullptr && effect->isActive()) effect->stopSystem();
        return;
    }
    button->playActionWithTimes("highLight", -1);
    if (effect != nullptr && !effect->isActive()) effect->resetSystem();
    setLabelOf(button->getControlByName("giftNum"), countText(count));
}

void MenuMain::setCampMatchemind() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const kickvale::structs::Userbase& user = data->getUserbase();
    const auto& camp = data->getCampInfo();
    const int now = data->getCurServerTime();
    bool open = user.Level >= data->getGlobalVals().PvpLevelLimit && camp.Id >= 1;
    if (open) {
        // The start is included and the end is not: with a notice time of 100 and an end of 200,
        // 100 and 199 count as running. From 200 on, only waiting rewards keep the mark.
        const bool running = camp.NoticeTime <= now && now < camp.EndTime;
        const bool rewardsWaiting = now >= camp.EndTime && data->getCampRewardCount() > 0.f;
        open = running || rewardsWaiting;
    }
    // The count serves as a flag here, 1 for something to see and 0 for nothing.
    setCountRedPoint("campRemind", open ? 1 : 0);
}

void MenuMain::initAchievementCount() {
    setCountRedPoint("acount",
                     AchievementManager::sharedAchievementManager()->getUnlockedAchievementCount());
}

// ---- Bubbles --------------------------------------------------------------------------------

void MenuMain::popIn(engine::Node* bubble) {
    // A visible bubble is left alone, so updateHelpTime can call this each frame without
    // restarting the animation.
    if (bubble == nullptr || bubble->isVisible()) return;
    bubble->setVisible(true);
    bubble->setScale(0.f);
    // Grows from nothing in 0.4 seconds, going a little past full size before it settles at 1.
    bubble->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.4f, 1.f)));
    QuorvelLib::flowNode(bubble, 2.f, 1.f);
}

void MenuMain::updateHelpTime() {
    popIn(getControlByName("helpTime"));
    // Which text the bubble shows: one of the three notes, or the whole
    // seconds left. The text is built only when that changes, so the
    // countdown costs nothing between two seconds.
    int key;
    // The order sets the priority: having no friends hides the other notes, and used-up boosts
    // hide the countdown. Text ids are negated so that they cannot meet a number of seconds: -308
    // is the no-friends note, 45 a countdown.
    if (state_.shownFriendsCount <= 0) {
        key = -kNoFriendsText;
    } else if (state_.boostsUsedUp) {
        key = -kBoostsUsedUpText;
    } else if (state_.helpRemainTime <= 0.f) {
        key = -kHelpReadyText;
        state_.helpRemainTime = 0.f;
    } else {
        key = saturateCast(state_.helpRemainTime);
    }
    // shownHelpKey_ starts at INT_MIN, which is none of the keys above, so the first call does
    // write the label.
    if (key == shownHelpKey_) return;
    shownHelpKey_ = key;
    if (key < 0) {
        setLabel("lblHelpTime", textOf(-key));
        return;
    }
    QuorvelLib::timeSnap2String(key, helpText_);
    setLabel("lblHelpTime", helpText_);
}

void MenuMain::updateTrainingRoomState(int status) {
    GlobalData* data = GlobalData::sharedGlobalData();
    // Below the level limit the bubble is not popped in, so it stays hidden as onInit left it.
    if (data->getUserbase().Level < data->getGlobalVals().TrainroomLevelLimit) return;
    popIn(getControlByName("trNode"));
    // Guards the index into the three texts. The bubble is shown by then and keeps its earlier
    // text; a status of 1 would pick text 307.
    if (status < 0 || status > 2) return;
    setLabel("lblTr", textOf(kTrainingTexts[status]));
}

// ---- One-second tick ------------------------------------------------------------------------

void MenuMain::scheduleUpdatePreSecond(float) {
    GlobalData* data = GlobalData::sharedGlobalData();
    const kickvale::structs::Userbase& user = data->getUserbase();
    // refreshHeader redraws energy when its amount changes; this call moves the countdown in
    // between.
    if (user.Energy < user.EnergyMax) setEnergy();
    const int readyAt = data->getUserValues().OnlineRewardCanRecieveTime;
    if (readyAt <= 0) return;
    // Both times are in seconds, and the wider type keeps the subtraction from overflowing. Ready
    // at 1000 with the server at 940 leaves 60.
    const long long left = static_cast<long long>(readyAt) - data->getCurServerTime();
    engine::Node* timer = getControlByName("onlineRewardTimer");
    if (timer != nullptr) timer->setVisible(left > 0);
    if (left > 0) {
        // A missing timer is null here, which setLabelOf ignores.
        setLabelOf(timer, QuorvelLib::timeStamp2RemineTime(static_cast<int>(left)));
    } else if (!state_.onlineRewardReady) {
        // Remembers that the red point is set, so later ticks do not set it again each second.
        state_.onlineRewardReady = true;
        setCountRedPoint("onlineRewardCount", 1);
    }
}

}  // namespace ferv
