/*
 * Shows the personal cups as cards that flip over, and leads from a card to its cup, its friends
 * or last season's bracket. Cards are built from the championships_ map and rebuilt whenever a
 * fresh list arrives. Choosing a cup is a chain of requests: a user signed up elsewhere confirms
 * and signs out first, then the cup's state is asked for, and that state decides which screen
 * opens. selected_, selectedSigned_ and signedUp_ carry the choice across these replies. The side
 * bar loads the user's history before it fades in.
 */
#include "screens/modes/MenuChampionships.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenLayout.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "core/state/PictureNames.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/OrbitCamera.h"
#include "engine/Sprite.h"
#include "getChampionshipHistory_types.h"
#include "getChampionshipStateTime_types.h"
#include "getChampionshipVsMap_types.h"
#include "getChampionships_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/modes/MenuAChampionship.h"
#include "screens/modes/MenuChampionshipBase.h"
#include "screens/modes/MenuChampionshipFlow.h"
#include "screens/social/MenuStoryFriends.h"
#include "screens/social/MenuUserDetail.h"
#include "signOutChampion_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// The constants ending in Text are keys for the text table, passed to ui::textOf or
// ui::formatText.
constexpr int kSeasonKeyText = 50;
constexpr int kFriendsText = 95;
constexpr int kSignOutFailTitleText = 96;
constexpr int kHistoryResultText = 97;
constexpr int kInvalidMessageText = 98;
constexpr int kInvalidTitleText = 99;
constexpr int kSeasonText = 100;
constexpr int kSignUpOpenText = 101;
constexpr int kClosedText = 102;
constexpr int kRunningText = 103;
constexpr int kSignOutMessageText = 108;
constexpr int kSignOutTitleText = 109;
// Time of a quarter turn; a whole flip joins two of them and lasts 0.6 seconds.
constexpr float kTurnSeconds = 0.3f;
// The face turned away is moved down here as well as made invisible; the flip callbacks give it
// its place back.
constexpr float kHiddenFaceY = -1024.f;
constexpr int kHistorySpace = 30;

void setShown(engine::Node* node, bool shown) {
    if (node != nullptr) node->setVisible(shown);
}

QuorvelLib::ZelkItemData* rowOf(engine::Ref* sender) {
    return QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
}

// The card node that turns, of the card that holds the node.
engine::Node* flipNodeOf(engine::Node* node) {
    QuorvelLib::ZelkItem* cell = QuorvelLib::ZelkItem::findParentZelkItem(node);
    return cell != nullptr ? cell->getControlByName("nflip") : nullptr;
}

// The tag sits on the running flip action. The engine drops an action once it is done, so finding
// none means the card is at rest.
bool turning(engine::Node* flip) {
    return flip != nullptr && flip->getActionByTag(MenuChampionships::kFlipTag) != nullptr;
}

// A missing row or key reads as 0, which onLastSeason treats as having no earlier season.
int intOf(QuorvelLib::ZelkItemData* row, const char* key) {
    QuorvelLib::VariantPtr value = row != nullptr ? row->getValue(key) : nullptr;
    return value != nullptr ? value->getIntValue() : 0;
}

bool boolOf(QuorvelLib::ZelkItemData* row, const char* key) {
    QuorvelLib::VariantPtr value = row != nullptr ? row->getValue(key) : nullptr;
    return value != nullptr && value->getBoolValue();
}

// The caller extra "exid" as a whole decimal number; false when it is
// missing or anything else.
bool exidOf(HttpResponce* record, int* out) {
    const std::map<std::string, std::string>& values = record->getKeyValues();
    auto it = values.find(MenuCommon::kExid);
    if (it == values.end() || it->second.empty()) return false;
    // strtol reports overflow through errno but does not clear it on success, so an old error
    // would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(it->second.c_str(), &end, 10);
    // The whole text must be used up: "12" passes, "12a" stops at the letter and fails. The range
    // test matters where long is wider than 32 bits.
    if (errno != 0 || end == it->second.c_str() || *end != '\0' || value < INT32_MIN ||
        value > INT32_MAX)
        return false;
    *out = static_cast<int>(value);
    return true;
}

// A quarter turn of the card's camera from angle Z by delta Z.
engine::ActionInterval* halfTurn(float radius, float angleZ, float deltaZ) {
    // Angle X stays at 90 and the radius does not change during the turn; just angle Z moves.
    // Callers join two turns, 0 to 90 and 90 to 180 or the reverse, and switch the sign of the
    // radius between them.
    return engine::OrbitCamera::create(kTurnSeconds, radius, 0.f, angleZ, deltaZ, 90.f, 0.f);
}

}  // namespace

// Gives back the reference that setLastFlipSender took on the last flipped card's control.
MenuChampionships::~MenuChampionships() { setLastFlipSender(nullptr); }

bool MenuChampionships::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "cup list")) return false;
    // The bind handler is registered before buildCards fills the list, so that the first cards get
    // their friends too.
    if (auto* list = getControlByName<QuorvelLib::ZelkHList>("lstChampionship"))
        list->registerEvent(10242, this, &MenuChampionships::onBindChampionship);
    buildCards();
    if (auto* bar = getControlByName<QuorvelLib::Actor>("sbLeft")) {
        if (auto* title = bar->getControlByName<engine::Sprite>("title"))
            QuorvelLib::changeSpriteFile(title, kSideBarTitle);
    }
    return true;
}

void MenuChampionships::registerCallBackFuncs() {
    // The base registers its handlers first. Menu handlers take the sender alone, control handlers
    // also the event value, hence the two kinds of registration.
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuChampionships::onBack);
    registerMenuEventHandle("onFlip", &MenuChampionships::onFlip);
    registerMenuEventHandle("onMyHistory", &MenuChampionships::onMyHistory);
    registerControlEventHandle("onFlipBack", &MenuChampionships::onFlipBack);
    registerControlEventHandle("onSelect", &MenuChampionships::onSelect);
    registerControlEventHandle("onSelectFriends", &MenuChampionships::onSelectFriends);
    registerMenuEventHandle("onLastSeason", &MenuChampionships::onLastSeason);
    registerControlEventHandle("onSideBar", &MenuChampionships::onSideBar);
}

void MenuChampionships::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuChampionships::onEnterExt() {
    // Every return reloads the cards: a sign-up made meanwhile shows on them.
    if (!returned_) return;
    // The first entry does not get here, since onInit has just built the cards from the map it was
    // given. GuildId -1 goes with the personal cup type.
    tr::getChampionships::Request request;
    fillEnvelope(request);
    request.__set_GuildId(-1);
    request.__set_getType(ks::Chshp_Type::CHSHPTYPE_NORMAL);
    sendStandardCall(kGetChampionships, request);
}

void MenuChampionships::onExitExt() {
    // Marks that the screen has been left, so the next onEnterExt reloads. The remembered control
    // is released because those cards may be rebuilt.
    returned_ = true;
    setLastFlipSender(nullptr);
}

// ---- Cards -------------------------------------------------------------------------------------

void MenuChampionships::buildCards() {
    GlobalData* data = GlobalData::sharedGlobalData();
    // Works on copies, as the map itself cannot be sorted. Cups in the invalid state are left out
    // of the list but stay in championships_.
    std::vector<ks::Championship> cups;
    for (const auto& entry : championships_) {
        if (entry.second.CurrentState != ks::Chshp_State::CHSHPS_INVALID)
            cups.push_back(entry.second);
    }
    // The map hands them over in Id order, which a stable sort keeps for ties.
    std::stable_sort(cups.begin(), cups.end(), CompChs());
    // Cleared on each rebuild so that a sign-up that has ended is forgotten; -1 stands for no
    // sign-up.
    signedUp_ = -1;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (size_t i = 0; i < cups.size(); ++i) {
        const ks::Championship& cup = cups[i];
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kCardFile);
        row->setGUID(cup.Id);
        row->append("name.String", cup.Name.c_str());
        row->append("namef.String", cup.Name.c_str());
        // Four backgrounds take turns by position: cards 0 to 3 use 01 to 04, and card 4 starts
        // again at 01.
        const std::string background = QuorvelLib::safe_format(
            "%s/tickets_ui_0%d.png",
            {MenuChampionshipBase::kLeagueFolder, static_cast<int>(i % 4) + 1});
        row->append("bg0.File", background.c_str());
        row->append("bg1.File", background.c_str());
        // Seasons count from 0 and are shown from 1, so Season 0 reads as 1. The "f" keys repeat
        // the text for a second set of labels.
        const std::string season = ui::formatText(kSeasonText, {cup.Season + 1});
        row->append("season.String", season.c_str());
        row->append("seasonf.String", season.c_str());
        // The bare keys "season" and "cid" are data for onLastSeason, which reads them back from
        // the row; "season" keeps the zero-based number.
        row->append("season", static_cast<signed char>(cup.Season));
        row->append("cid", static_cast<int>(cup.ChampionshipId));
        row->append("closed.Visible", cup.CurrentState == ks::Chshp_State::CHSHPS_CLOSED);
        // Also serves as data: onSelect reads this value back to learn whether the user is signed
        // up for the cup.
        row->append("signuped.Visible", cup.myChampionTeamId != 0);
        row->append("condition.String", cup.SignUpBrief.c_str());
        if (!cup.lastChampionName.empty()) {
            row->append("championName.String", cup.lastChampionName.c_str());
            data->setAvatarData(
                MenuChampionshipBase::checkedPicture(cup.lastChampionProfile).c_str(), row.get(),
                "avatar");
        } else {
            row->append("lastChampion.Visible", false);
        }
        const std::string icon = MenuChampionshipBase::leaguePicture(cup.Icon);
        if (!icon.empty()) row->append("Icon0.File", icon.c_str());
        // Any listed state other than sign-up and closed counts as running.
        const int state = cup.CurrentState == ks::Chshp_State::CHSHPS_SIGNUP   ? kSignUpOpenText
                          : cup.CurrentState == ks::Chshp_State::CHSHPS_CLOSED ? kClosedText
                                                                               : kRunningText;
        row->append("state.String", ui::textOf(state).c_str());
        row->append("r0.String", std::to_string(cup.Reward1).c_str());
        row->append("r1.String", std::to_string(cup.Reward2).c_str());
        row->append("r2.String", std::to_string(cup.Reward3).c_str());
        row->append("signUpStartTime.String",
                    QuorvelLib::timeStamp2DateTimeEndWithHour(cup.SignUpStartTime).c_str());
        row->append("signUpEndTime.String",
                    QuorvelLib::timeStamp2DateTimeEndWithHour(cup.SignUpEndTime).c_str());
        // With more than one sign-up, the last in sorted order is the one kept.
        if (cup.myChampionTeamId != 0) signedUp_ = cup.Id;
        rows.push_back(row);
    }
    auto* list = getControlByName<QuorvelLib::ZelkHList>("lstChampionship");
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    // A list that already has cards is refreshed with the new rows; just an empty one goes through
    // the full fill.
    if (list->getItemContainer()->getItemDatasCount() > 0) {
        list->refreshItems(rows, false);
        return;
    }
    ui::fillList(list, this, rows, ui::ListSetup().clear().animation(0));
}

// Fills in the friends part of a card when it is bound to its row. What one case shows another
// hides, so a card bound before does not keep the look of its former cup.
void MenuChampionships::onBindChampionship(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    if (row == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    engine::Node* avatars = cell->getControlByName("favatarsnode");
    engine::Node* button = cell->getControlByName("btnSelectFriends");
    const std::vector<ks::structUserBriefBase> friends =
        data->getFriendsOnChampionship(row->getGUID());
    if (avatars != nullptr) {
        avatars->setPosition(engine::Vec2(0.f, 0.f));
        avatars->setTag(static_cast<int>(friends.size()));
    }
    if (friends.empty()) {
        setShown(avatars, false);
        setShown(button, false);
        return;
    }
    if (button != nullptr) {
        button->setVisible(true);
        // The button carries the cup's Id as its tag, which is how onSelectFriends knows whose
        // friends to look up.
        button->setTag(row->getGUID());
    }
    if (avatars != nullptr) {
        avatars->setVisible(true);
        QuorvelLib::flowNode(avatars, 4.f, 1.f);
    }
    const std::string first = MenuChampionshipBase::checkedPicture(friends.front().Profile);
    if (friends.size() == 1) {
        setShown(cell->getControlByName("nodeMulti"), false);
        setShown(cell->getControlByName("favatar"), true);
        data->setAvatar(first.c_str(), cell, "favatar");
        MenuChampionshipBase::setLabelText(cell->getControlByName("fname"), friends.front().Name);
        return;
    }
    setShown(cell->getControlByName("nodeMulti"), true);
    setShown(cell->getControlByName("favatar"), false);
    // Several friends share one card entry: the first one's picture stands for all, and the name
    // label gives the number instead. With three friends the text is formatted with 3.
    data->setAvatar(first.c_str(), cell, "favatarm");
    MenuChampionshipBase::setLabelText(
        cell->getControlByName("fname"),
        ui::formatText(kFriendsText, {static_cast<int>(friends.size())}));
}

// Looks the friends up again at the press instead of keeping them from the binding, so the number
// may have changed: several open a list, one opens that user's details, none opens nothing.
void MenuChampionships::onSelectFriends(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<ks::structUserBriefBase> friends = data->getFriendsOnChampionship(node->getTag());
    if (friends.size() > 1) {
        MenuStoryFriends* screen = MenuStoryFriends::create_noinit();
        if (screen == nullptr) return;
        // Set before doinit, so the list screen has its friends when it builds itself.
        screen->setFriends(friends);
        if (!screen->doinit()) return;
        ui::setTouch(false);
        QuorvelLib::Director::pushScene(screen);
    } else if (friends.size() == 1) {
        // MenuUserDetail::create takes no argument, so the chosen friend is stored in GlobalData
        // before the screen is made.
        data->setCurUserBrief(friends.front());
        ui::setTouch(false);
        QuorvelLib::Director::pushScene(MenuUserDetail::create());
    }
}

// ---- Card flips --------------------------------------------------------------------------------

void MenuChampionships::setLastFlipSender(engine::Node* sender) {
    // Setting the same control again changes nothing. Otherwise the new one is retained before the
    // old one is released, and this screen holds one reference for as long as it remembers the
    // control.
    if (sender == lastFlipSender_) return;
    if (sender != nullptr) sender->retain();
    if (lastFlipSender_ != nullptr) lastFlipSender_->release();
    lastFlipSender_ = sender;
}

// False both when no flip is remembered and when the remembered card has finished turning.
bool MenuChampionships::lastFlipRuns() const {
    return lastFlipSender_ != nullptr && turning(flipNodeOf(lastFlipSender_));
}

void MenuChampionships::onFlip(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    engine::Node* flip = flipNodeOf(node);
    if (flip == nullptr) return;
    // One card turns at a time: a press is ignored while another remembered card is moving, or
    // while this one is.
    if ((lastFlipSender_ != node && lastFlipRuns()) || turning(flip)) return;
    // The faces change between the quarter turns, at 90 degrees, when the card is edge-on and the
    // change cannot be seen.
    engine::ActionInterval* turn = engine::Sequence::create(
        {halfTurn(1.f, 0.f, 90.f), engine::CallFunc::create([this, flip]() { onFlip1(flip); }),
         halfTurn(-1.f, 90.f, 90.f)});
    // The ease wraps the whole sequence, so the change of faces comes at half the eased progress,
    // not at 0.3 seconds. The tag goes on this outer action because it is the one running on the
    // node, where turning looks for it.
    engine::Action* action = engine::EaseBackOut::create(turn);
    action->setTag(kFlipTag);
    flip->runAction(action);
    setLastFlipSender(node);
}

void MenuChampionships::onFlip1(engine::Node* flip) {
    auto* cell = QuorvelLib::ZelkItem::findParentZelkItem(flip);
    if (cell == nullptr) return;
    engine::Node* front = cell->getControlByName("n0");
    engine::Node* back = cell->getControlByName("n1");
    if (front != nullptr) {
        front->setPositionY(kHiddenFaceY);
        front->setVisible(false);
    }
    if (back != nullptr) {
        // Puts the back at half its own height: a face 600 high is placed at y 300.
        back->setPositionY(back->getContentSize().height / 2.f);
        back->setVisible(true);
    }
}

void MenuChampionships::onFlipBack(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    engine::Node* flip = flipNodeOf(node);
    if (flip == nullptr) return;
    if (lastFlipRuns() || turning(flip)) return;
    // Runs onFlip's angles in reverse, 180 to 90 and then 90 to 0, with onFlip2 bringing the front
    // back at the middle.
    engine::ActionInterval* turn = engine::Sequence::create(
        {halfTurn(-1.f, 180.f, -90.f), engine::CallFunc::create([this, flip]() { onFlip2(flip); }),
         halfTurn(1.f, 90.f, -90.f)});
    engine::Action* action = engine::EaseBackOut::create(turn);
    action->setTag(kFlipTag);
    flip->runAction(action);
    // Forgets the remembered control when the turn back came from that same one; another control
    // leaves it in place.
    if (node == lastFlipSender_) setLastFlipSender(nullptr);
}

void MenuChampionships::onFlip2(engine::Node* flip) {
    auto* cell = QuorvelLib::ZelkItem::findParentZelkItem(flip);
    if (cell == nullptr) return;
    engine::Node* front = cell->getControlByName("n0");
    engine::Node* back = cell->getControlByName("n1");
    if (back != nullptr) {
        back->setPositionY(kHiddenFaceY);
        back->setVisible(false);
    }
    if (front != nullptr) {
        // The front takes its height from the back face, just as onFlip1 places the back, and
        // falls to 0 when the card has none.
        front->setPositionY(back != nullptr ? back->getContentSize().height / 2.f : 0.f);
        front->setVisible(true);
    }
}

// ---- Choosing a cup ------------------------------------------------------------------------------

void MenuChampionships::sendStateTime(int32_t cupId) {
    tr::getChampionshipStateTime::Request request;
    fillEnvelope(request);
    request.__set_ChampionshipInstanceId(cupId);
    sendStandardCall(kGetStateTime, request);
}

// Remembers the choice before asking, since the state reply comes later and enterChampionship
// looks the cup up by selected_. Presses during a flip are ignored.
void MenuChampionships::onSelect(engine::Ref* sender, unsigned) {
    if (lastFlipRuns()) return;
    QuorvelLib::ZelkItemData* row = rowOf(sender);
    if (row == nullptr) return;
    selected_ = row->getGUID();
    selectedSigned_ = boolOf(row, "signuped.Visible");
    // Goes straight on when there is no sign-up or it is for this very cup. With signedUp_ 7 and
    // cup 9 chosen, the user is asked first whether to leave cup 7.
    if (signedUp_ == -1 || signedUp_ == selected_) {
        sendStateTime(selected_);
        return;
    }
    auto signedUp = championships_.find(signedUp_);
    const std::string name = signedUp != championships_.end() ? signedUp->second.Name : "";
    ConfirmDialog::confirm(ui::textOf(kSignOutTitleText).c_str(),
                           ui::formatText(kSignOutMessageText, {name}).c_str(),
                           ConfirmDialog::kClose, kSignOutCode, this, kSignOutGuid, 0);
}

void MenuChampionships::SolveConfirmDialogResult(int guid, int buttonCode, int param) {
    // Both the dialog's guid and the button must match; closing the dialog or answering another
    // one goes to the base and signs nobody out.
    if (guid != kSignOutGuid || buttonCode != kSignOutCode) {
        MenuCommon::SolveConfirmDialogResult(guid, buttonCode, param);
        return;
    }
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
    tr::signOutChampion::Request request;
    fillEnvelope(request);
    // Signs out of the cup the user is in, not the one just chosen; selected_ is kept for
    // onSignOutReply.
    request.__set_CpInstanceId(signedUp_);
    sendStandardCall(kSignOut, request);
}

void MenuChampionships::enterChampionship(int state, int startTime, int endTime, int serverTime) {
    using Cup = ks::Chshp_State;
    if (state == Cup::CHSHPS_INVALID) {
        ConfirmDialog::confirm(ui::textOf(kInvalidTitleText).c_str(),
                               ui::textOf(kInvalidMessageText).c_str(), ConfirmDialog::kClose, this,
                               0, 0);
        return;
    }
    // Checked before the cast to the enum further down, so a number outside sign-up to closed
    // opens nothing.
    if (state < Cup::CHSHPS_SIGNUP || state > Cup::CHSHPS_CLOSED) return;
    // The list can be reloaded between the request and its reply, so the chosen cup may be gone by
    // now.
    auto cup = championships_.find(selected_);
    if (cup == championships_.end()) {
        engine::log("cup list: cup %d is no longer listed; nothing opened", selected_);
        return;
    }
    MenuChampionshipBase* screen = nullptr;
    if (state == Cup::CHSHPS_SIGNUP)
        screen = MenuAChampionship::create_noinit();
    else
        screen = MenuChampionshipFlow::create_noinit();
    if (screen == nullptr) return;
    // Everything is set between create_noinit and doinit, so the screen can build itself from the
    // cup, phase and times. It is pushed, which keeps this list underneath.
    screen->setIsSignUp(selectedSigned_);
    screen->setChampionship(cup->second);
    screen->setChampionshipState(static_cast<Cup::type>(state));
    screen->setStartTime(startTime);
    screen->setEndTime(endTime);
    screen->setServerTime(serverTime);
    if (screen->doinit() == nullptr) return;
    QuorvelLib::Director::pushScene(screen);
}

// ---- Side bar and last season ---------------------------------------------------------------------

void MenuChampionships::sendHistory() {
    tr::getChampionshipHistory::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetHistory, request);
}

void MenuChampionships::onMyHistory(engine::Ref*) { sendHistory(); }

void MenuChampionships::onSideBar(engine::Ref* sender, unsigned) {
    engine::Node* node = dynamic_cast<engine::Node*>(sender);
    QuorvelLib::Actor* bar = nullptr;
    // Climbs from the pressed control to the nearest Actor above it, which is the bar whose
    // animation is played.
    for (engine::Node* at = node; at != nullptr && bar == nullptr; at = at->getParent())
        bar = dynamic_cast<QuorvelLib::Actor*>(at);
    if (node == nullptr || bar == nullptr) return;
    // The tag marks the bar as open. The first press sets it and asks for the history; the next
    // one finds it, fades the bar out and clears it to 0.
    if (node->getTag() == kFlipTag) {
        bar->playActionWithTimes("fadeout", 1);
        node->setTag(0);
        return;
    }
    node->setTag(kFlipTag);
    sendHistory();
}

void MenuChampionships::onLastSeason(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row = rowOf(sender);
    if (row == nullptr) return;
    const int season = intOf(row, "season");
    // The first season, 0, has no earlier one, so nothing is sent. Season 3 asks for 2.
    if (season <= 0) return;
    tr::getChampionshipVsMap::Request request;
    fillEnvelope(request);
    request.__set_ChampionshipId(intOf(row, "cid"));
    request.__set_Season(static_cast<int16_t>(season - 1));
    request.__set_Type(ks::Chshp_Type::CHSHPTYPE_NORMAL);
    request.__set_GuildId(-1);
    Params extras;
    // Sends the cup's Id along with the call; onVsMapReply reads it back to know which card the
    // bracket belongs to, as selected_ is not set by this button.
    extras[kExid] = std::to_string(row->getGUID());
    sendStandardCall(kGetVsMap, request, &extras);
}

// ---- Replies -------------------------------------------------------------------------------------

void MenuChampionships::onHistoryReply(HttpResponce* record) {
    tr::getChampionshipHistory::Response reply;
    if (!readReply(record, reply)) return;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    int position = 0;
    for (const tr::getChampionshipHistory::ChampionshipHistory& entry : reply.History) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kHistoryRowFile);
        // The position serves as the row's id, counting from 0 in the order of the reply.
        row->setGUID(position++);
        row->append("num.String", std::to_string(entry.Season).c_str());
        row->append("name.String", entry.Name.c_str());
        row->append("result.String", ui::formatText(kHistoryResultText, {entry.Stage}).c_str());
        rows.push_back(row);
    }
    auto* bar = getControlByName<QuorvelLib::Actor>("sbLeft");
    auto* list =
        bar != nullptr ? bar->getControlByName<QuorvelLib::ZelkList>("lstContent") : nullptr;
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    ui::fillList(list, this, rows,
                 ui::ListSetup().spaceAtEnd(kHistorySpace).clear().withClip(true).animation(-1));
    // Fades in here and not at the press, so the bar appears with its rows already filled.
    bar->playActionWithTimes("fadein", 1);
}

void MenuChampionships::onVsMapReply(HttpResponce* record) {
    tr::getChampionshipVsMap::Response reply;
    if (!readReply(record, reply)) return;
    int cupId = -1;
    // An unusable extra is treated like a cup that is no longer listed; the log then shows -1.
    auto cup = exidOf(record, &cupId) ? championships_.find(cupId) : championships_.end();
    if (cup == championships_.end()) {
        engine::log("cup list: the bracket of cup %d, no longer listed, is not shown", cupId);
        return;
    }
    MenuChampionshipBase::openBracket(false, reply, cup->second, cup->second.Season - 1);
    AnalyticsManager::sharedAnalyticsManager()->onEvent(
        "CHECK_LAST_SEASON_COUNT", {ui::textOf(kSeasonKeyText).c_str(), cup->second.Name.c_str()});
}

void MenuChampionships::onSignOutReply(HttpResponce* record) {
    tr::signOutChampion::Response reply;
    if (!readReply(record, reply)) return;
    // A refusal shows the server's message and ends the chain, so the chosen cup is not opened.
    if (reply.Result != 0) {
        ConfirmDialog::confirm(ui::textOf(kSignOutFailTitleText).c_str(), reply.Message.c_str(),
                               ConfirmDialog::kClose, this, 0, 0);
        return;
    }
    // Takes up the choice that the sign-out interrupted: the state of the selected cup is asked
    // for as if there had been no sign-up.
    selectedSigned_ = false;
    sendStateTime(selected_);
}

void MenuChampionships::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kGetChampionships)) {
        // Handled here alone: the screen base would open a second list.
        tr::getChampionships::Response reply;
        if (!readReply(record, reply)) return;
        // The map is replaced first because buildCards reads its cups from it.
        setChampionships(reply.Championships);
        buildCards();
    } else if (isReplyOf(record, kSignOut)) {
        onSignOutReply(record);
    } else if (isReplyOf(record, kGetHistory)) {
        onHistoryReply(record);
    } else if (isReplyOf(record, kGetVsMap)) {
        onVsMapReply(record);
    } else {
        // The state reply has no branch here and is left to the base, like others this screen does
        // not know.
        MenuCommon::solveFinished(record);
    }
}

}  // namespace ferv
