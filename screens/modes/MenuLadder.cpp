/*
 * Drives the ladder screen: the opponents to challenge, the timed popularity reward, and two side
 * bars with the rank rules and the match history. Each entry asks the server for the opponent
 * list, and its reply replaces the shared user record from which the labels and the countdown are
 * then filled. "root" stays hidden until a reply handler calls showContent() with no request lock
 * left. A challenge sends a match request, and its reply goes through MatchHandOff, which is given
 * the ladder's own changes to the bag. Claiming the reward ends by asking for the list again,
 * which restarts the countdown.
 */
#include "screens/modes/MenuLadder.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "calcMatch_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/home/MatchHandOff.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "getReputationOpList_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "quorvel/util/TimeUtils.h"
#include "receiveReputation_types.h"
#include "screens/modes/MatchReply.h"
#include "screens/modes/MenuLadderExchange.h"
#include "screens/modes/MenuLadderHistory.h"
#include "screens/modes/MenuLadderRule.h"
#include "screens/shop/MenuVIP.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kOpponentRankText = 264;
constexpr int kRankText = 265;
constexpr int kUnrankedText = 266;
constexpr int kPopularityText = 267;
constexpr int kBonusText = 268;
constexpr int kReceivedText = 269;
constexpr int kRuleRankText = 270;
constexpr int kRuleLastText = 271;
constexpr int kHistoryReverseSpace = 30;
constexpr int kOk = 40;

void setShown(QuorvelLib::NodeContainer* container, const char* name, bool shown) {
    if (engine::Node* node = container->getControlByName(name)) node->setVisible(shown);
}

// The list of a side bar, with the rows' callbacks going to the screen.
QuorvelLib::ZelkList* prepareList(QuorvelLib::NodeContainer* holder, const char* name,
                                  MenuCommon* screen) {
    // A null holder is accepted, so callers can pass a side bar that the layout may lack and just
    // test the result.
    auto* list = holder != nullptr ? holder->getControlByName<QuorvelLib::ZelkList>(name) : nullptr;
    if (list == nullptr || list->getItemContainer() == nullptr) return nullptr;
    // Old rows go first, so filling a list a second time replaces its content instead of adding to
    // it.
    list->clear();
    list->setWithClip(true);
    list->setAnimationAddType(-1);
    list->getItemContainer()->setEventHolder(screen);
    return list;
}

}  // namespace

// The user's VIP level is used directly as the row index, so a table of 10 rows covers levels 0 to
// 9. A level outside the table gives 0, and onChallenge() then refuses every challenge, since a
// count of 0 already reaches that limit.
int MenuLadder::challengeAllowance() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const std::vector<ks::structVipItem>& table = data->getGlobalVals().VIPDef;
    const int vip = data->getUserbase().VIP;
    if (vip < 0 || static_cast<size_t>(vip) >= table.size()) {
        engine::log("ladder: no VIP row %d: no challenges allowed", vip);
        return 0;
    }
    return table[static_cast<size_t>(vip)].ReputationCount;
}

bool MenuLadder::onInit() {
    // Without its layout the screen stays empty; the match return still lands here.
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    // Hidden until refreshOpList() knows whether there are opponents; it is shown only for an
    // empty list.
    setShown(this, "nodeTop", false);
    setShown(this, "root", false);
    updateChallengeCount();
    // The rules come from values already held in GlobalData, so they are built once here without a
    // request.
    initRule();
    if (auto* bar = getControlByName<QuorvelLib::Actor>("sbRight")) {
        if (auto* title = bar->getControlByName<engine::Sprite>("title"))
            QuorvelLib::changeSpriteFile(title, kHistoryTitle);
    }
    return true;
}

void MenuLadder::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuLadder::onBack);
    registerMenuEventHandle("onChallenge", &MenuLadder::onChallenge);
    registerMenuEventHandle("onRecieve", &MenuLadder::onRecieve);
    registerMenuEventHandle("onExchange", &MenuLadder::onExchange);
    registerMenuEventHandle("onHistory", &MenuLadder::onHistory);
    registerMenuEventHandle("onRule", &MenuLadder::onRule);
    registerMenuEventHandle("onVIP", &MenuLadder::onVIP);
    registerControlEventHandle("onSideBar", &MenuLadder::onSideBar);
}

void MenuLadder::onEnterExt() {
    MenuCommon::onEnterExt();
    // Asked for on entry instead of in onInit(), so coming in again refreshes the opponents and
    // the user record.
    getLadderInfo();
}

void MenuLadder::onUpdate(float dt) { updateTimeInfo(dt); }

void MenuLadder::getLadderInfo() {
    tr::getReputationOpList::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetOpList, request);
}

void MenuLadder::getHistory() {
    tr::getReputationHistory::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetHistory, request);
}

void MenuLadder::updateChallengeCount() {
    // The first number is compared with the allowance as challenges used, not left: "3/5" allows
    // another one, while at "5/5" onChallenge() refuses.
    ui::setLabel(this, "challengeRemain",
                 QuorvelLib::safe_format(
                     "%d/%d", {int(GlobalData::sharedGlobalData()->getUserbase().ReputationCount),
                               challengeAllowance()}));
}

// Reads the shared user record, so a reply's record has to be stored there before this is called.
void MenuLadder::initUserInfo() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::Userbase& user = data->getUserbase();
    ui::setLabel(this, "name", user.Name);
    // Only a negative rank reads as unranked; 0 is printed as a number.
    ui::setLabel(this, "rank",
                 user.ReputationRank < 0 ? ui::textOf(kUnrankedText)
                                         : ui::formatText(kRankText, {int(user.ReputationRank)}));
    ui::setLabel(this, "popularity", ui::formatText(kPopularityText, {int(user.Reputation)}));
    ui::setLabel(this, "popularityBonus",
                 ui::formatText(kBonusText, {data->getReputationByRank(user.ReputationRank)}));
    data->setAvatar(user.Profile.c_str(), this, nullptr);
    data->getId2Profile()[user.Id] = user.Profile;
    // Copied into a float so that updateTimeInfo() can take off fractions of a second between
    // replies.
    countdown_ = static_cast<float>(user.NextReputationTime);
    // A step of 0 draws the label and picks the button state at once, without using up any time.
    updateTimeInfo(0.f);
}

// Runs on each update and chooses between three states: the reward can be claimed, the reward is
// still counting down, or the user's rank earns nothing. Each state sets the button, "nextNode"
// and "noPop" to match.
void MenuLadder::updateTimeInfo(float dt) {
    // Printed before the step is taken off and cut to whole seconds: with 5.4 left and a step of
    // 0.5 it shows 5 and leaves 4.9.
    ui::setLabel(this, "nextTime", QuorvelLib::timeSnap2String(static_cast<int>(countdown_)));
    countdown_ -= dt;
    GlobalData* data = GlobalData::sharedGlobalData();
    engine::Node* button = getControlByName("btnRecieve");
    if (data->getReputationByRank(data->getUserbase().ReputationRank) > 0) {
        setShown(this, "noPop", false);
        if (countdown_ <= 0.f) {
            // Leaving when the button is already visible keeps the pop-up animation from starting
            // again on each update.
            if (button == nullptr || button->isVisible()) return;
            button->setVisible(true);
            // Starts from nothing so the button grows in; the ease carries it slightly past full
            // size before it settles at 1.
            button->setScale(0.f);
            button->runAction(
                engine::EaseBackOut::create(engine::ScaleTo::create(kButtonScaleTime, 1.f)));
            setShown(this, "nextNode", false);
        } else {
            setShown(this, "nextNode", true);
            // Hiding it while time remains also prepares the next round, because the animation
            // above runs only for a hidden button.
            if (button != nullptr) button->setVisible(false);
        }
        return;
    }
    if (button != nullptr) button->setVisible(false);
    setShown(this, "nextNode", false);
    setShown(this, "noPop", true);
}

void MenuLadder::refreshOpList(std::vector<ks::structUserBriefBase>& opponents) {
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (ks::structUserBriefBase& opponent : opponents) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kOpponentRowFile);
        // The row's GUID is the opponent's user id; onChallenge() reads it back as the team to
        // play against.
        row->setGUID(opponent.Id);
        row->append("name.String", opponent.Name.c_str());
        row->append("rank.String",
                    ui::formatText(kOpponentRankText, {int(opponent.ReputationRank)}).c_str());
        data->setAvatarData(opponent.Profile.c_str(), row.get(), "avatar");
        data->getId2Profile()[opponent.Id] = opponent.Profile;
        rows.push_back(row);
    }
    // The newest opponent first: reversed once, not inserted at the front.
    std::reverse(rows.begin(), rows.end());
    if (QuorvelLib::ZelkList* list = prepareList(this, "lstPlayers", this)) {
        list->addItems(rows, false, false);
        // The bottom of the list: the container's top at the rows' height.
        if (QuorvelLib::ZelkItemContainer* container = list->getItemContainer()) {
            const float height = container->getHeight();
            // Lists that fit are left alone. With rows 900 high in a view of 600, the container
            // moves to y 900 and the last row lies at the bottom of the view; rows 400 high are
            // not moved.
            if (height > list->getContentSize().height)
                list->gotoPosition(engine::Point(container->getPositionX(), height));
        }
    }
    setShown(this, "nodeTop", rows.empty());
}

// Builds the rule bar from the reward table, where the index is the rank. Entry 0 is skipped and
// the last entry gets its own text: a table of 11 entries gives ranks 1 to 10, with 10 using
// kRuleLastText. A table with fewer than two entries leaves just the header.
void MenuLadder::initRule() {
    auto* bar = getControlByName<QuorvelLib::Actor>("sbLeft");
    const std::vector<int16_t>& table =
        GlobalData::sharedGlobalData()->getGlobalVals().ReputationGot;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    auto header = std::make_shared<QuorvelLib::ZelkItemData>();
    header->setCCBFile(kRuleHeaderFile);
    // Rank rows are numbered from 1, so 0 cannot clash with them.
    header->setGUID(0);
    rows.push_back(header);
    // Held as a signed int so that n - 1 and the loop bound behave for an empty table, where an
    // unsigned size would wrap around.
    const int n = static_cast<int>(table.size());
    for (int i = 1; i < n; ++i) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRuleRowFile);
        row->setGUID(i);
        row->append("rank.String",
                    ui::formatText(i == n - 1 ? kRuleLastText : kRuleRankText, {i}).c_str());
        row->append("rep.String", std::to_string(table[static_cast<size_t>(i)]).c_str());
        rows.push_back(row);
    }
    if (QuorvelLib::ZelkList* list = prepareList(bar, "lstContent", this)) {
        list->gotoInitPosition();
        list->addItems(rows, false, false);
    }
}

// Rows keep the order of the reply, unlike the opponents, which are reversed.
void MenuLadder::refreshLadderHistory(std::vector<tr::getReputationHistory::MatchLog>& logs) {
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (tr::getReputationHistory::MatchLog& log : logs) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kHistoryRowFile);
        row->setGUID(log.MatchId);
        row->append("time.String", QuorvelLib::formatTimeGapString(log.MatchTime).c_str());
        // Both flags come from one value, so a row shows either the attack mark or the defend
        // mark, never both.
        row->append("attack.Visible", log.IsMyAttack);
        row->append("defend.Visible", !log.IsMyAttack);
        row->append("result.String", log.MatchMessage.c_str());
        row->append("name.String", log.opName.c_str());
        data->setAvatarData(log.opProfile.c_str(), row.get(), "avatar");
        rows.push_back(row);
    }
    auto* bar = getControlByName<QuorvelLib::Actor>("sbRight");
    if (QuorvelLib::ZelkList* list = prepareList(bar, "lstContent", this)) {
        list->setReverseSpaceSize(kHistoryReverseSpace);
        list->gotoInitPosition();
        list->addItems(rows, false, false);
    }
}

void MenuLadder::onChallenge(engine::Ref* sender) {
    GlobalData* data = GlobalData::sharedGlobalData();
    // Checked before anything is changed or sent, so a refused challenge leaves the game mode
    // alone.
    if (data->getUserbase().ReputationCount >= challengeAllowance()) {
        ConfirmDialog::confirm("", ui::textOf(kNoChallengeText).c_str(), kOk, this, 0, 0);
        return;
    }
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (row == nullptr) return;
    // Set only once the row is known, so that a tap outside a row does not switch the mode.
    data->setCurGameMode(ks::MatchMode::MODE_REPUTATION);
    tr::calcMatch::Request request;
    fillEnvelope(request);
    // The user is team 0 and the opponent team 1. onMatch() relies on this when it takes Score0 as
    // the user's score, so the two must change together.
    request.__set_TeamId0(data->getUserbase().Id);
    request.__set_TeamId1(row->getGUID());
    request.__set_TeamType0(tr::calcMatch::MatchTeamType::MTT_USER);
    request.__set_TeamType1(tr::calcMatch::MatchTeamType::MTT_USER);
    request.__set_MatchMode(ks::MatchMode::MODE_REPUTATION);
    request.__set_Rouse(false);
    request.__set_PiecesIDsLocked({});
    sendStandardCall(kCalcMatch, request);
}

// Nothing is checked here: updateTimeInfo() shows the button only when a reward is due, and a
// refusal from the server is reported in onReceived().
void MenuLadder::onRecieve(engine::Ref*) {
    tr::receiveReputation::Request request;
    fillEnvelope(request);
    sendStandardCall(kReceive, request);
}

void MenuLadder::onExchange(engine::Ref*) {
    // Touch goes off before the scene changes, so a second tap cannot push the screen twice.
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuLadderExchange::create());
}

void MenuLadder::onHistory(engine::Ref*) {
    AnalyticsManager::sharedAnalyticsManager()->onEventNP("CHECK_LADDER_HISTORY_COUNT");
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuLadderHistory::create());
}

void MenuLadder::onRule(engine::Ref*) {
    AnalyticsManager::sharedAnalyticsManager()->onEventNP("CHECK_LADDER_RULE_COUNT");
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuLadderRule::create());
}

void MenuLadder::onVIP(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuVIP::create());
}

void MenuLadder::onSideBar(engine::Ref* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    auto* left = getControlByName<QuorvelLib::Actor>("sbLeft");
    auto* right = getControlByName<QuorvelLib::Actor>("sbRight");
    QuorvelLib::Actor* bar = nullptr;
    // Climbs from the tapped button to the side bar that contains it, so one handler serves both
    // bars. A bar the layout lacks is null and never matches, as the loop stops at a null node.
    for (engine::Node* node = button; node != nullptr && bar == nullptr; node = node->getParent()) {
        if (node == left || node == right) bar = static_cast<QuorvelLib::Actor*>(node);
    }
    if (bar == nullptr) return;
    // The button's tag holds the state of its bar: kOpenTag means open and 0 means closed.
    if (button->getTag() == kOpenTag) {
        bar->playActionWithTimes("fadeout", 1);
        button->setTag(0);
        return;
    }
    // The rule bar was filled in initRule(), so it can fade in at once.
    if (bar == left) {
        AnalyticsManager::sharedAnalyticsManager()->onEventNP("CHECK_LADDER_RULE_COUNT");
        bar->playActionWithTimes("fadein", 1);
        button->setTag(kOpenTag);
        return;
    }
    button->setTag(kOpenTag);
    AnalyticsManager::sharedAnalyticsManager()->onEventNP("CHECK_LADDER_HISTORY_COUNT");
    // The history bar needs its rows first: onHistoryReply() fills the list and only then plays
    // the fade-in.
    getHistory();
}

void MenuLadder::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popSceneWithCount(2);
}

void MenuLadder::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kGetOpList)) {
        onOpList(record);
    } else if (isReplyOf(record, kReceive)) {
        onReceived(record);
    } else if (isReplyOf(record, kGetHistory)) {
        onHistoryReply(record);
    } else if (isReplyOf(record, kCalcMatch)) {
        onMatch(record);
    } else {
        MenuCommon::solveFinished(record);
    }
}

// Reveals the content once and does nothing while a request still holds a lock; the last reply to
// finish then shows it. Nothing here hides "root" again.
void MenuLadder::showContent() {
    engine::Node* content = getControlByName("root");
    if (content != nullptr && !content->isVisible() && getWebLockCount() <= 0)
        content->setVisible(true);
}

void MenuLadder::onOpList(HttpResponce* record) {
    tr::getReputationOpList::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result == 0) {
        // The record must be replaced first, because initUserInfo() takes the rank, the reward and
        // the countdown from it.
        GlobalData::sharedGlobalData()->setUserbase(reply.UserBase);
        refreshOpList(reply.ReputationOpList);
        initUserInfo();
    } else {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
    }
    // Also reached after a refusal, so the screen does not stay empty behind the message.
    showContent();
}

void MenuLadder::onReceived(HttpResponce* record) {
    tr::receiveReputation::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result == 0) {
        // The new waiting time is not read from this reply; the fresh list brings a new user
        // record, and initUserInfo() restarts the countdown from it.
        getLadderInfo();
        showAutoReleseMsgBox(ui::formatText(kReceivedText, {int(reply.ReputationGot)}),
                             RiseUpMsgText);
    } else {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
    }
    showContent();
}

void MenuLadder::onHistoryReply(HttpResponce* record) {
    tr::getReputationHistory::Response reply;
    if (!readReply(record, reply)) return;
    // Filled before the bar fades in, so the old rows are not seen during the animation.
    refreshLadderHistory(reply.MatchLogList);
    if (auto* bar = getControlByName<QuorvelLib::Actor>("sbRight"))
        bar->playActionWithTimes("fadein", 1);
    showContent();
}

void MenuLadder::onMatch(HttpResponce* record) {
    tr::calcMatch::Response reply;
    int result = 0;
    switch (readMatchReply(*this, record, reply, result)) {
        case MatchReplyOutcome::Failed:
            // Leaves without showContent(), unlike a match that cannot be played.
            return;
        case MatchReplyOutcome::NotPlayable:
            showContent();
            return;
        case MatchReplyOutcome::Playable:
            break;
    }
    AnalyticsManager::sharedAnalyticsManager()->onEventNP("LADDER_CHALLENGE_COUNT");
    GlobalData* data = GlobalData::sharedGlobalData();
    MatchHandOff handOff(reply);
    // The lambda holds reply by reference, so it may run only while this function is active; run()
    // is called below before reply goes out of scope.
    handOff.ownUpdates = [data, result, &reply] {
        if (result != 0) return;
        data->setMatchGoods(reply.RobPieces);
        data->setWinLoseInfo(reply.bothGotFansMoney);
        // Score0 is the user's, as set in onChallenge(). Only a clear win adds the pieces: 3 to 1
        // puts them in the bag, while 1 to 3 and a draw of 2 to 2 both take them out.
        if (reply.MatchResult.Score0 > reply.MatchResult.Score1)
            data->insertGoodsToBag(reply.RobPieces);
        else
            data->removeGoodsFromBag(reply.RobPieces);
    };
    handOff.run();
    // Drawn after the hand-off, so that any change it makes to the user record is included.
    updateChallengeCount();
    showContent();
}

}  // namespace ferv
