// The hub's screen, its state each second, the boards, the reward panel and
// the refresh chain; the actions and the match are in MenuCampMatchActions.cpp.
#include "screens/modes/MenuCampMatch.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "getCampLeaderBoard_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkStringLantern.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/modes/MenuCampChoose.h"
#include "userCamp_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using CampInfo = kickvale::campInfo::structCampInfo;

// The key ties the schedule call in onEnterExt to the unschedule call in onExitExt, so both must
// use this same name.
constexpr const char* kTick = "campTick";
constexpr int kMinScoreText = 720;
constexpr int kRewardsAvailableText = 1505;
constexpr int kRewardsReceivedText = 1506;
constexpr int kDiscountText = 1546;
constexpr int kCampPointsText = 1243;
// Tabs are counted from 1: "tab1" belongs to "checkBox1", and so on up to "tab3" and "checkBox3".
constexpr int kTabs = 3;
constexpr const char* kUnknownCamp = "?";

// The camp of that id; null when the competition does not list it.
const CampInfo* findCamp(int id) {
    // The result points into the stored competition record. Use it at once and do not keep it
    // across setCampInfo, which replaces that record.
    const auto& camps = GlobalData::sharedGlobalData()->getCampInfo().userCampInfoList;
    auto it = camps.find(id);
    return it != camps.end() ? &it->second : nullptr;
}

// Gives a copy of the name, or "?" for an id that is not listed, so labels need no null check of
// their own.
std::string campName(int id) {
    const CampInfo* camp = findCamp(id);
    return camp != nullptr ? camp->CampName : kUnknownCamp;
}

// Emptied and clipped, with the rows' callbacks going to the screen.
template <class List>
List* prepareList(MenuCommon* screen, const char* name) {
    // A control that is not in the layout, or a list without an item container, gives null. The
    // callers then skip filling that board and the rest of the screen carries on.
    auto* list = screen->getControlByName<List>(name);
    if (list == nullptr || list->getItemContainer() == nullptr) return nullptr;
    ui::prepareList(list, screen, ui::ListSetup().withClip(true).animation(-1));
    return list;
}

// The old rows go before the caller adds new ones, so a repeated refresh replaces the rows instead
// of appending to them.
QuorvelLib::ZelkHList* prepareHList(MenuCommon* screen, const char* name) {
    auto* list = prepareList<QuorvelLib::ZelkHList>(screen, name);
    if (list != nullptr) list->clear(false);
    return list;
}

QuorvelLib::ZelkList* prepareVList(MenuCommon* screen, const char* name) {
    auto* list = prepareList<QuorvelLib::ZelkList>(screen, name);
    if (list != nullptr) list->clear();
    return list;
}

}  // namespace

// Every comparison with the daily times, the end time and the cool-down uses this clock. The
// fraction is dropped, so 100.9 counts as 100. Without an overlay scene the time kept in
// GlobalData is used instead.
int MenuCampMatch::serverNow() {
    if (NotificationScene* overlay = NotificationScene::current())
        return static_cast<int>(std::floor(overlay->getServerTime()));
    return GlobalData::sharedGlobalData()->getCurServerTime();
}

// The layout has to be loaded first, because every later step looks its controls up by name. A
// control that is not found is skipped.
bool MenuCampMatch::onInit() {
    loadCCB(kLayoutFile);
    for (int i = 1; i <= kTabs; ++i) {
        // All panels are moved to the same origin, so they lie on top of each other, and each
        // check box is linked to its own panel.
        engine::Node* panel = getControlByName(QuorvelLib::string_format("tab%d", i));
        if (panel != nullptr) panel->setPosition(engine::Vec2(0.f, 0.f));
        auto* box =
            getControlByName<QuorvelLib::ZelkCheckBox>(QuorvelLib::string_format("checkBox%d", i));
        if (box != nullptr) box->setLinkTab(panel);
    }
    if (auto* first = getControlByName<QuorvelLib::ZelkCheckBox>("checkBox1"))
        first->setCheckedNoEvent(true);
    // The position must be worked out first: refreshMyInfo and refreshRewardsInfo both print
    // myPosition_, and the second also picks the reward band by it.
    refreshMyPos();
    refreshMyInfo();
    refreshRewardsInfo();
    if (auto* vip = getControlByName<QuorvelLib::Actor>("vipImage"))
        vip->playActionWithTimes(std::to_string(GlobalData::sharedGlobalData()->getUserbase().VIP),
                                 1);
    if (auto* marquee = getControlByName<QuorvelLib::ZelkStringLantern>("bonusHint"))
        marquee->setRandom(true);
    return true;
}

// The tick captures this screen, so it is started on entering and taken off again in onExitExt. It
// redraws the state once a second, while onUpdate watches for new daily times.
void MenuCampMatch::onEnterExt() {
    MenuCommon::onEnterExt();
    schedule([this](float dt) { onUpdatePreSecond(dt); }, kTick, 1.f);
}

void MenuCampMatch::onExitExt() {
    unschedule(kTick);
    MenuCommon::onExitExt();
}

// The strings are the names that events are matched by, so their spelling matters, "onRewrds"
// included. onChooseCamp and onClearCDTime are not registered here because the yes-no boxes of
// onSwitchCamp and onRevive call them directly.
void MenuCampMatch::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuCampMatch::onBack);
    registerMenuEventHandle("onMyInfo", &MenuCampMatch::onMyInfo);
    registerMenuEventHandle("onMatchStatus", &MenuCampMatch::onMatchStatus);
    registerMenuEventHandle("onRewrds", &MenuCampMatch::onRewrds);
    registerMenuEventHandle("onMatch", &MenuCampMatch::onMatch);
    registerMenuEventHandle("onMatchCritical", &MenuCampMatch::onMatchCritical);
    registerMenuEventHandle("onRevive", &MenuCampMatch::onRevive);
    registerMenuEventHandle("onSwitchCamp", &MenuCampMatch::onSwitchCamp);
    registerMenuEventHandle("onGetRewards", &MenuCampMatch::onGetRewards);
    registerMenuEventHandle("onRewardsPreview", &MenuCampMatch::onRewardsPreview);
    registerMenuEventHandle("onVIP", &MenuCampMatch::onVIP);
}

void MenuCampMatch::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

// Tab switches are the linked check boxes' own work.
void MenuCampMatch::onMyInfo(engine::Ref*) {}
void MenuCampMatch::onRewrds(engine::Ref*) {}

// The boards are built on the first visit to this tab and kept afterwards. onLeaderboard clears
// the flag when a new board is stored, so the next visit builds them again.
void MenuCampMatch::onMatchStatus(engine::Ref*) {
    if (leaderboardsBuilt_) return;
    refreshCampLeadboard();
    refreshCampMemberLeadboard();
    leaderboardsBuilt_ = true;
}

void MenuCampMatch::onUpdatePreSecond(float) { refreshCampStatus(); }

void MenuCampMatch::setLabel(const char* name, const std::string& text) {
    ui::setLabel(this, name, text);
}

void MenuCampMatch::playState(const char* timeline) { playActionWithTimes(timeline, 1); }

// ---- What the hub shows ------------------------------------------------------------------------

void MenuCampMatch::refreshMyPos() {
    // The server's MyPos is only the fallback. If the user appears in the stored board, the place
    // in that list wins: found at index 4, the position becomes 5 whatever MyPos says. This keeps
    // the number in step with the rows of the member board.
    GlobalData* data = GlobalData::sharedGlobalData();
    const tr::getCampLeaderBoard::Response& board = data->getCampLeadboard();
    myPosition_ = board.MyPos;
    const int me = data->getUserbase().Id;
    for (size_t i = 0; i < board.userCampLeadBoardList.size(); ++i) {
        if (board.userCampLeadBoardList[i].UserId != me) continue;
        myPosition_ = static_cast<int>(i) + 1;
        break;
    }
}

// Runs each second and again from refreshMyInfo. The labels that do not depend on the state are
// written first; then the first matching state wins, in this order: competition ended, own camp
// eliminated, outside the daily window, cooling down, free to play. Changing the order changes
// what a player sees when two of them hold at once, such as an eliminated camp outside the window.
void MenuCampMatch::refreshCampStatus() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const tr::getCampInfos::Response& info = data->getCampInfo();
    tr::userCamp::Response& mine = data->getMyCamp();
    const ks::Userbase& user = data->getUserbase();
    const CampInfo* camp = findCamp(mine.CampId);

    setLabel("reardBrif", ui::formatText(kMinScoreText, {mine.MinScoreToGetRewards}));
    if (auto* vip = getControlByName<QuorvelLib::Actor>("vipImage"))
        vip->playActionWithTimes(std::to_string(user.VIP), 1);
    // A VIP level without a discount row shows none.
    auto discount = mine.VIPClearCDDiscountMap.find(user.VIP);
    // The rate is multiplied by ten for the text, so a stored 0.8 is passed on as 8.0. A level
    // without a row gives 0.0.
    const double rate = discount != mine.VIPClearCDDiscountMap.end() ? discount->second : 0.0;
    setLabel("lblSale", ui::formatText(kDiscountText, {rate * 10.0}));

    ks::Userteam& opponent = mine.OPTeam;
    // The strength stays 0 when the opponent's team has no entry for its current formation id, for
    // example before an opponent is known.
    int strength = 0;
    auto formation = opponent.Formations.find(opponent.CurrentFormationId);
    if (formation != opponent.Formations.end())
        strength = data->getTeamStrength(opponent, formation->second);
    setLabel("oppoPower", std::to_string(strength));
    data->setAvatar(data->getAvatarNameById(mine.OPCampUserInfo.AvatarId).c_str(), this,
                    "oppoAvatar");
    setLabel("oppoName", mine.OPCampUserInfo.Name);
    // This label names the opponent's camp, not the user's own.
    setLabel("campName", campName(mine.OPCampUserInfo.CampId));

    setLabel("winScore", std::to_string(mine.myWinScore));
    setLabel("losrScore", std::to_string(mine.myLoseScore));
    if (auto* marquee = getControlByName<QuorvelLib::ZelkStringLantern>("bonusHint"))
        marquee->setStrings({mine.CountGiftHint});

    const int now = serverNow();
    // An end time equal to the current second already counts as ended. The method returns there,
    // so the window, timer and price labels below keep their last text.
    const int remaining = differenceOf(info.EndTime, now);
    if (remaining <= 0) {
        playState("matchEnd");
        return;
    }
    setLabel("warTime", QuorvelLib::timeStamp2Fmt(info.DailyStartTime, "%H:%M") + " - " +
                            QuorvelLib::timeStamp2Fmt(info.DailyEndTime, "%H:%M"));
    // Time left in the whole competition. It goes to "matchTimer" in the closed, cool-down and
    // running states alike, while "reviveTimer" has the cool-down alone.
    const std::string left = QuorvelLib::timeSnap2StringShort(remaining);
    // A camp the competition does not list counts as still playing.
    if (camp != nullptr && camp->CampStatus != 0) {
        playState("switchCamp");
        setLabel("price", std::to_string(mine.ClearCDCost));
    } else if (now > info.DailyEndTime || now < info.DailyStartTime) {
        // Both ends of the window belong to it: with a window from 1000 to 2000, second 1000 and
        // second 2000 are still open, and 2001 is closed.
        playState("inMatchMZ");
        setLabel("matchTimer", left);
    } else if (const int coolDown = differenceOf(mine.CDTime, now); coolDown > 0) {
        // CDTime is a point in time, not a length. With CDTime 1300 and now 1240 the revive timer
        // shows 60 seconds; at 1300 the difference is 0 and the next tick falls through to the
        // running state.
        playState("inCDTime");
        setLabel("matchTimer", left);
        setLabel("reviveTimer", QuorvelLib::time2String(static_cast<float>(coolDown)));
        setLabel("price", std::to_string(mine.ClearCDCost));
    } else {
        playState("inMatch");
        setLabel("matchTimer", left);
    }
}

// Redraws the state and then the user's and the camp's figures from the stored records. It prints
// myPosition_ as it stands, so refreshMyPos has to run before it whenever the board has changed.
void MenuCampMatch::refreshMyInfo() {
    refreshCampStatus();
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::Userbase& user = data->getUserbase();
    const tr::userCamp::Response& mine = data->getMyCamp();
    const CampInfo* camp = findCamp(mine.CampId);
    setLabel("userName", user.Name);
    setLabel("level", std::to_string(user.Level));
    data->setAvatar(user.Profile.c_str(), this, "");
    setLabel("win", std::to_string(mine.WinCount));
    setLabel("lose", std::to_string(mine.LoseCount));
    setLabel("points", std::to_string(mine.Score));
    setLabel("rank", std::to_string(myPosition_));
    // With no listed camp an empty name is passed, which leaves the control on its placeholder
    // picture.
    MenuCampChoose::showCampPicture(camp != nullptr ? camp->CampImage : std::string(),
                                    getControlByName<QuorvelLib::ZelkWebImage>("emblem"));
    // The camp figures show "?" for an unlisted camp, so it cannot be mistaken for a camp that has
    // zero members or points.
    setLabel("members", camp != nullptr ? std::to_string(camp->CampMemberCount) : kUnknownCamp);
    setLabel("campPoints", camp != nullptr ? std::to_string(camp->CampScore) : kUnknownCamp);
    setLabel("campRank", camp != nullptr ? std::to_string(camp->CampRank) : kUnknownCamp);
    // The same stored price is checked in onMatchCritical before a boosted match is sent.
    setLabel("criticalPrice", std::to_string(mine.RouseCost));
}

// Depends on myPosition_ as refreshMyInfo does. The texts and flags are written even when the
// reward list is not available, since that check comes after them.
void MenuCampMatch::refreshRewardsInfo() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const tr::userCamp::Response& mine = data->getMyCamp();
    const CampInfo* camp = findCamp(mine.CampId);
    setLabel("curRank", std::to_string(myPosition_));
    setLabel("curCampPoints", camp != nullptr ? std::to_string(camp->CampScore) : kUnknownCamp);
    setLabel("curCampRank", camp != nullptr ? std::to_string(camp->CampRank) : kUnknownCamp);

    // A received reward takes precedence over an available one, so at most one of the two notes is
    // added to the minimum score text.
    std::string brief = ui::formatText(kMinScoreText, {mine.MinScoreToGetRewards});
    if (mine.CampRewardsReceived)
        brief += ui::textOf(kRewardsReceivedText);
    else if (mine.CampRewardsAvailable)
        brief += ui::textOf(kRewardsAvailableText);
    setLabel("reardBrif", brief);
    if (engine::Node* button = getControlByName("btnGetRewards"))
        button->setVisible(mine.CampRewardsAvailable);
    // Both badges get 1 or 0 here, as the real number is not known yet. onRewardsCount puts the
    // server's count on "rewardCount" once the user asks for the rewards.
    setCountRedPoint("rewardRemind", mine.CampRewardsAvailable ? 1 : 0);
    setCountRedPoint("rewardCount", mine.CampRewardsAvailable ? 1 : 0);

    QuorvelLib::ZelkHList* list = prepareHList(this, "rewardsList");
    if (list == nullptr) return;
    // Keys are the first positions of the bands: the largest one not past
    // the user's position.
    std::map<int32_t, ks::structRewardBrief>& bands = data->getGlobalVals().mapCampRewards;
    // upper_bound finds the first band that starts after the position, and the step back gives the
    // band containing it. With bands starting at 1, 4 and 11, position 6 finds 11 and steps back
    // to 4; position 11 finds the end and steps back to 11. A position before the first band, or
    // an empty map, stops at begin and leaves the list empty, because stepping back from there
    // would be undefined.
    auto band = bands.upper_bound(myPosition_);
    if (band == bands.begin()) return;
    --band;
    std::vector<QuorvelLib::ZelkItemDataPtr> items;
    data->setRewardList(nullptr, band->second, &items);
    list->addItems(items, false, false);
}

void MenuCampMatch::refreshCampLeadboard() {
    QuorvelLib::ZelkHList* list = prepareHList(this, "campList");
    if (list == nullptr) return;
    QuorvelLib::TextManager* texts = QuorvelLib::TextManager::sharedTextManager();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    // The map is keyed by camp id, so its order says nothing about rank. Each row carries CampRank
    // as its sort value for that.
    for (const auto& entry : GlobalData::sharedGlobalData()->getCampInfo().userCampInfoList) {
        const CampInfo& camp = entry.second;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kCampRowFile);
        row->setGUID(camp.CampId);
        row->append("#animation", camp.CampStatus != 0 ? "eliminate" : "normal");
        row->append("name.String", camp.CampName.c_str());
        row->append(
            "points.String",
            QuorvelLib::safe_format(texts->getText(kCampPointsText), {camp.CampScore}).c_str());
        MenuCampChoose::setCampPictureData(camp.CampImage, row.get(), "emblem");
        row->setSortValue(camp.CampRank);
        rows.push_back(row);
    }
    list->addItems(rows, true, true);
}

// The user's own row always comes first, filled from the stored user and camp records, so it is
// there even when the board does not list the user. The others follow in the server's order.
void MenuCampMatch::refreshCampMemberLeadboard() {
    QuorvelLib::ZelkList* list = prepareVList(this, "memberList");
    if (list == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::Userbase& user = data->getUserbase();
    const tr::userCamp::Response& mine = data->getMyCamp();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    auto own = std::make_shared<QuorvelLib::ZelkItemData>();
    own->setCCBFile(kMemberRowFile);
    own->setGUID(user.Id);
    own->append("#animation", "me");
    own->append("No.String", std::to_string(myPosition_).c_str());
    data->setAvatarData(user.Profile.c_str(), own.get(), "avatar");
    own->append("name.String", user.Name.c_str());
    own->append("campName.String", campName(mine.CampId).c_str());
    own->append("points.String", std::to_string(mine.Score).c_str());
    own->append("vip.Visible", false);
    rows.push_back(own);
    const auto& members = data->getCampLeadboard().userCampLeadBoardList;
    for (size_t i = 0; i < members.size(); ++i) {
        const kickvale::campUserInfo::structCampUserInfo& member = members[i];
        // The user already has the first row, so a second one is left out. For a user in third
        // place the numbers read 3, 1, 2, 4.
        if (member.UserId == user.Id) continue;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kMemberRowFile);
        row->setGUID(member.UserId);
        row->append("#animation", "other");
        // The place in the server's list, not renumbered around the user.
        row->append("No.String", std::to_string(i + 1).c_str());
        data->setAvatarData(data->getAvatarNameById(member.AvatarId).c_str(), row.get(), "avatar");
        row->append("name.String", member.Name.c_str());
        // A negative camp id means no camp and gets "?" without a lookup.
        row->append("campName.String",
                    member.CampId < 0 ? kUnknownCamp : campName(member.CampId).c_str());
        row->append("points.String", std::to_string(member.Score).c_str());
        row->append("vip.Visible", false);
        rows.push_back(row);
    }
    list->scrollToInitPosition();
    list->addItems(rows, false, false);
}

// ---- The daily window and the refresh chain ----------------------------------------------------

void MenuCampMatch::onUpdate(float) {
    // The flag is raised whenever the clock is outside the window and stays up until a request
    // goes out. The request waits until it is due. With a window from 1000 to 2000 and the next
    // start at 5000, second 2001 raises the flag, but nothing is sent before 5001. On a screen
    // opened at 900, the flag is up at once and the request goes out at 1001.
    const tr::getCampInfos::Response& info = GlobalData::sharedGlobalData()->getCampInfo();
    const int now = serverNow();
    if (info.DailyStartTime > now || now > info.DailyEndTime) needsCampRefresh_ = true;
    if (!needsCampRefresh_) return;
    const bool due =
        now > info.NextDailyStartTime || (info.DailyStartTime < now && now < info.DailyEndTime);
    // One chain at a time, and a pause after one that brought nothing new:
    // outside the window the condition holds on every frame.
    if (!due || refreshing_ || now < refreshNotBefore_) return;
    sendCampInfos();
    needsCampRefresh_ = false;
}

// Starts the chain: competition times, then the leaderboard, then the user's camp record, each
// sent from the reply to the one before. The current times are noted first, because endRefresh
// compares them with the stored ones to tell whether the chain brought anything new.
void MenuCampMatch::sendCampInfos() {
    const tr::getCampInfos::Response& info = GlobalData::sharedGlobalData()->getCampInfo();
    sentStart_ = info.DailyStartTime;
    sentEnd_ = info.DailyEndTime;
    sentNext_ = info.NextDailyStartTime;
    tr::getCampInfos::Request request;
    fillEnvelope(request);
    // A negative result means the call was not sent. No reply will come to end the chain then, so
    // it must not count as running.
    refreshing_ = sendBackgroundCall(kGetCampInfos, request) >= 0;
}

// One request type serves two services: the leaderboard and the user's camp record. The locked
// form is for an action of the user, and the background form is a step of the refresh chain.
void MenuCampMatch::sendUserCamp(int serviceId, bool clearCoolDown, bool locked) {
    tr::userCamp::Request request;
    fillEnvelope(request);
    request.__set_ClearCDTime(clearCoolDown);
    if (locked) {
        sendStandardCall(serviceId, request);
        return;
    }
    // A step that could not be sent gets no reply, so the chain is closed here. Otherwise
    // refreshing_ would stay set and the watcher would never ask again.
    if (sendBackgroundCall(serviceId, request) < 0) endRefresh();
}

// Every way out of the chain leads here: success, an unreadable reply, a failed or cancelled call.
// Without a running chain it does nothing, which matters because the user camp reply also answers
// the cool-down purchase.
void MenuCampMatch::endRefresh() {
    if (!refreshing_) return;
    refreshing_ = false;
    const tr::getCampInfos::Response& info = GlobalData::sharedGlobalData()->getCampInfo();
    // Judged again on the times just fetched: the old ones, still stored
    // while the chain ran, said the window was closed.
    const int now = serverNow();
    needsCampRefresh_ = info.DailyStartTime > now || now > info.DailyEndTime;
    // A chain that failed before new times were stored also counts as unchanged, so errors are
    // spaced out by the same pause.
    const bool unchanged = info.DailyStartTime == sentStart_ && info.DailyEndTime == sentEnd_ &&
                           info.NextDailyStartTime == sentNext_;
    if (!unchanged) {
        refreshPause_ = kFirstRefreshPause;
        refreshNotBefore_ = 0;
        return;
    }
    // The pause is used first and doubled afterwards. Ending at 5001, the first fruitless chain
    // blocks the watcher until 5031; the following pauses are 60, 120, 240 and then 300 seconds.
    // New times reset it to 30.
    refreshNotBefore_ = now + refreshPause_;
    refreshPause_ = std::min(refreshPause_ * 2, kLongestRefreshPause);
}

// First reply of the chain. The competition record is stored before the next request goes out,
// since later steps look camps up in it.
void MenuCampMatch::onCampInfos(HttpResponce* record) {
    tr::getCampInfos::Response reply;
    if (!readReplyUnlocked(record, reply)) {
        endRefresh();
        return;
    }
    GlobalData::sharedGlobalData()->setCampInfo(reply);
    sendUserCamp(kGetLeaderboard, false, false);
    if (auto* marquee = getControlByName<QuorvelLib::ZelkStringLantern>("bonusHint"))
        marquee->setForceUpdate(true);
}

void MenuCampMatch::onLeaderboard(HttpResponce* record) {
    tr::getCampLeaderBoard::Response reply;
    if (!readReplyUnlocked(record, reply)) {
        endRefresh();
        return;
    }
    GlobalData::sharedGlobalData()->setCampLeadboard(reply);
    // Only the flag changes here; the rows are rebuilt by the next onMatchStatus. The position is
    // worked out at once, because the redraw after the last step prints it.
    leaderboardsBuilt_ = false;
    refreshMyPos();
    sendUserCamp(kUserCamp, false, false);
}

// Last reply of the chain, and also the answer to buying off the cool-down. Only a good reply
// replaces the stored record and redraws, but the chain is ended in both cases.
void MenuCampMatch::onUserCamp(HttpResponce* record) {
    tr::userCamp::Response reply;
    const bool ok = readReply(record, reply);
    if (ok) {
        GlobalData::sharedGlobalData()->setMyCamp(reply);
        refreshMyInfo();
        refreshRewardsInfo();
    }
    endRefresh();
}

// Replies are told apart by service id alone. One that matches none of the hub's services goes to
// the base class.
void MenuCampMatch::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kGetCampInfos))
        onCampInfos(record);
    else if (isReplyOf(record, kGetLeaderboard))
        onLeaderboard(record);
    else if (isReplyOf(record, kUserCamp))
        onUserCamp(record);
    else if (isReplyOf(record, kGetRewardsCount))
        onRewardsCount(record);
    else if (isReplyOf(record, kReceiveRewards))
        onRewardsReceived(record);
    else if (isReplyOf(record, kCalcMatch))
        onMatchReply(record);
    else
        MenuCommon::solveFinished(record);
}

// The three services of the chain must release it when they fail, or refreshing_ would block the
// watcher for good. The base class still handles the failure itself.
void MenuCampMatch::solveFailed(HttpResponce* record) {
    if (isReplyOf(record, kGetCampInfos) || isReplyOf(record, kGetLeaderboard) ||
        isReplyOf(record, kUserCamp))
        endRefresh();
    MenuCommon::solveFailed(record);
}

// A cancelled call gets no reply either, so the chain is released in the same way as after a
// failure.
void MenuCampMatch::solveCanceled(HttpResponce* record) {
    if (isReplyOf(record, kGetCampInfos) || isReplyOf(record, kGetLeaderboard) ||
        isReplyOf(record, kUserCamp))
        endRefresh();
    MenuCommon::solveCanceled(record);
}

}  // namespace ferv
