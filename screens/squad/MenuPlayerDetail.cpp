/*
 * Shows a private copy of one player, taken with the open mode in the constructor, so both must be
 * set before create is called. onInit sets up what is filled once: the mode's timeline, lock,
 * positions and flair. onEnterExt calls fillCard on each entry to renew the copy from the squad
 * and redraw the card, abilities and skills. Lock taps go to the server, and each outcome ends in
 * setLockState, which redraws from the stored player states. The skill and form screens are opened
 * with the squad's copy as the current player.
 */
#include "screens/squad/MenuPlayerDetail.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/TransitionScene.h"
#include "lockUnlockPlayer_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "screens/squad/MenuPlayerState.h"
#include "screens/squad/MenuPlayerUpdate.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuUpdateSkill.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// The bit of a player's state number that marks the card as locked; the other bits are ignored
// here.
constexpr int kLockedBit = 0x20;
constexpr int kClosedSlotText = 509;
constexpr int kNeverOpensText = 347;
constexpr int kOpensLaterText = 348;
// The form screen opens above this user level, so from level 10 on.
constexpr int kStateLevel = 9;
constexpr float kSkillFlipSeconds = 0.3f;
constexpr float kPropertySeconds = 0.4f;
constexpr int kPositionHolders = 4;
const engine::Color3B kGrey(128, 128, 128);
const engine::Color3B kWhite(255, 255, 255);

void playOnce(QuorvelLib::NodeContainer* screen, const char* actor, const std::string& timeline) {
    if (auto* node = screen->getControlByName<QuorvelLib::Actor>(actor))
        node->playActionWithTimes(timeline, 1);
}

// The largest base ability as a whole number, over five, mapped to 9..15.
int flairOf(const ks::Player& player) {
    const double largest =
        std::max({player.AttackBase, player.DefenceBase, player.ControlBase, player.GKAbilityBase});
    // The clamp keeps the cast within the range of int, and a negative ability counts as 0. The
    // division is a whole one: 87.6 becomes 87, then 17.
    const int q = static_cast<int>(std::max(0.0, std::min(largest, 1e9))) / 5;
    // Between the two ends the result is q - 4: 87 gives 17 and so 13. From 95 upward the result
    // is 15, below 70 it is 9.
    if (q >= 20) return 15;
    if (q < 13) return 9;
    return q - 4;
}

// One axis of the photo's way toward the tilt target: a fifth of what is left.
float tiltStep(float from, float to) { return (to - from) / MenuPlayerDetail::kTiltShare; }

}  // namespace

// Static, so a value stays until the next opener writes it; after showCard it is 0.
int MenuPlayerDetail::s_openMode = 2;

void MenuPlayerDetail::showCard(const ks::Player& card) {
    // The constructor copies the current player and the mode, so both are set before create.
    GlobalData::sharedGlobalData()->setCurPlayer(card);
    s_openMode = 0;
    MenuPlayerDetail* detail = create();
    if (detail == nullptr) return;
    // Touch goes off only once the screen exists; otherwise a failed create would leave the user
    // with touch off and no new screen.
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(detail);
}

MenuPlayerDetail::MenuPlayerDetail()
    : openMode_(s_openMode), player_(GlobalData::sharedGlobalData()->getCurPlayer()) {}

MenuPlayerDetail::~MenuPlayerDetail() {
    if (tipsPopup_ != nullptr) {
        // The popup may still be showing. It is detached while this screen's own reference holds
        // it, and that reference is given up last.
        tipsPopup_->removeFromParentAndCleanup(true);
        tipsPopup_->release();
    }
}

bool MenuPlayerDetail::inTeam() const {
    // Membership is looked up by player id at each call, so it follows the team as it is now and
    // not as it was when the screen opened.
    return GlobalData::sharedGlobalData()->getUserTeam().Players.count(player_.PlayerId) != 0;
}

bool MenuPlayerDetail::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    const bool held = inTeam();
    // The mode counts only for a card of the user's team: mode 2 with another team's card still
    // gives the view-only layout. For a held card, a mode other than 0 and 1 opens all functions.
    if (held && openMode_ == 1)
        playActionWithTimes("lockOnly", 1);
    else if (held && openMode_ != 0)
        playActionWithTimes("allFunctions", 1);
    else
        playActionWithTimes("viewOnly", 1);
    ui::showControl(this, "nodeState", held);
    setLockState();
    showPositions();
    playOnce(this, "property", QuorvelLib::string_format("property%d_big", player_.Property));
    tipsPopup_ = QuorvelLib::Actor::create(kTipsFile, this);
    // The popup is outside the node tree until a skill is tapped, so it needs a reference of its
    // own.
    if (tipsPopup_ != nullptr) tipsPopup_->retain();
    // The property info starts shrunk to nothing; onProperty grows it and onCloseProperty shrinks
    // it again.
    if (engine::Node* info = getControlByName("propertyInfoNode")) info->setScale(0.f);
    ui::setLabelText(this, "flair", std::to_string(flairOf(player_)));
    return true;
}

// Marks each position the card suits, then adds one tag per suitable line: forward, midfield,
// defence, goalkeeper. The tags are added without removing earlier ones, so this belongs in onInit
// and not in the refill on each entry.
void MenuPlayerDetail::showPositions() {
    const struct {
        const char* name;
        int8_t value;
    } markers[] = {{"GK", player_.GK},  {"DL", player_.DL},   {"DC", player_.DC},
                   {"DR", player_.DR},  {"ML", player_.ML},   {"MC", player_.MC},
                   {"MR", player_.MR},  {"LFR", player_.LFR}, {"ST", player_.ST},
                   {"RFR", player_.RFR}};
    for (const auto& marker : markers) ui::showControl(this, marker.name, marker.value == 1);
    const struct {
        const char* timeline;
        bool suits;
    } groups[] = {
        {"f", player_.LFR == 1 || player_.ST == 1 || player_.RFR == 1},
        {"m", player_.ML == 1 || player_.MC == 1 || player_.MR == 1},
        {"d", player_.DL == 1 || player_.DC == 1 || player_.DR == 1},
        {"k", player_.GK == 1},
    };
    int holder = 1;
    for (const auto& group : groups) {
        // The holder number moves on only for a line that suits, so the tags fill the holders from
        // the first without gaps: a card with MC and GK gets "m" in posTag1 and "k" in posTag2.
        if (!group.suits || holder > kPositionHolders) continue;
        engine::Node* parent = getControlByName(QuorvelLib::string_format("posTag%d", holder++));
        if (parent == nullptr) continue;
        QuorvelLib::Actor* tag = QuorvelLib::Actor::create(kPositionTagFile, this);
        if (tag == nullptr) continue;
        tag->playActionWithTimes(group.timeline, 1);
        parent->addChild(tag);
    }
}

void MenuPlayerDetail::onEnterExt() {
    MenuCommon::onEnterExt();
    setAccelerometerEnabled(true);
    // Asks for 60 readings a second. didAccelerate moves the photo by a share per reading, so
    // another interval would also change how fast it follows.
    setAccelerometerInterval(1.0 / 60.0);
    fillCard();
}

void MenuPlayerDetail::fillCard() {
    GlobalData* data = GlobalData::sharedGlobalData();
    auto& players = data->getUserTeam().Players;
    if (players.count(player_.PlayerId) != 0) {
        // The form recovers on the squad's copy, which the growth screens
        // also change: both are taken on every entry.
        data->updatePlayerState(player_.PlayerId);
        // Copied after updatePlayerState, or the screen would show the form from before the
        // recovery. A card outside the team keeps the copy made in the constructor.
        player_ = players.at(player_.PlayerId);
    }
    // May be null, which is why the photo handlers test largeCard_ before using it.
    largeCard_ = MenuStorage::setPlayerCardDetail(this, getControlByName("card"), player_);
    if (largeCard_ != nullptr) {
        // The delegate brings the end of the image download to onDownloadComplete.
        if (auto* big = largeCard_->getControlByName<QuorvelLib::ZelkWebImage>("photobig"))
            big->setDelegate(this);
    }
    ui::setLabelText(this, "level", std::to_string(player_.Level));
    // Each number picks a timeline by name: rank 4 plays "rank4", so the layout needs one for each
    // value. The shadow shows the highest rank the card can reach.
    playOnce(this, "rankbig", QuorvelLib::string_format("rank%d", player_.Rank));
    playOnce(this, "shadowbig", QuorvelLib::string_format("rank%d", player_.RankMax));
    playOnce(this, "state", QuorvelLib::string_format("state%d_mini", player_.Form));
    const struct {
        const char* label;
        PlayerAbilityTypes type;
    } abilities[] = {{"Attack", PAT_ATTACK},
                     {"Control", PAT_CONTROL},
                     {"Defence", PAT_DEFENCE},
                     {"GKAbility", PAT_KEEP}};
    for (const auto& ability : abilities) {
        // The shown value is cut to a whole number: 81.9 appears as "81".
        const double value = data->getPlayerAbility(player_, ability.type);
        ui::setLabelText(this, ability.label,
                         std::to_string(static_cast<long long>(std::trunc(value))));
    }
    fillSkills();
}

void MenuPlayerDetail::fillSkills() {
    const auto& opening = GlobalData::sharedGlobalData()->getGlobalVals().SkillRankDic;
    for (const auto& entry : opening) {
        const int slot = entry.first;
        auto* name =
            getControlByName<QuorvelLib::ZelkLabel>(QuorvelLib::string_format("skillName%d", slot));
        engine::Node* node = getControlByName(QuorvelLib::string_format("skill%d", slot));
        // A slot opens at its own rank exactly: with an opening rank of 3, rank 2 is closed and
        // rank 3 is open.
        if (player_.Rank < entry.second) {
            if (name != nullptr) name->setString(ui::textOf(kClosedSlotText));
            if (node != nullptr) node->setColor(kGrey);
            continue;
        }
        // The colour is set back because this runs again on each entry, and a slot greyed before
        // may have opened since.
        if (node != nullptr) node->setColor(kWhite);
        MenuUpdateSkill::SkillInfo info = MenuUpdateSkill::getSkillInfo(player_, slot);
        if (name == nullptr) continue;
        name->setString(info["namelevel"]);
        auto rank = info.find("rank");
        // Without a "rank" entry the colour call gets -1, which keeps that case apart from a rank
        // of 0.
        GlobalData::sharedGlobalData()->setSkillCOlor(
            name, rank == info.end() ? -1 : std::atoi(rank->second.c_str()));
    }
}

void MenuPlayerDetail::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuPlayerDetail::onBack);
    registerMenuEventHandle("onSkill", &MenuPlayerDetail::onSkill);
    registerMenuEventHandle("onHide", &MenuPlayerDetail::onHide);
    registerMenuEventHandle("onLock", &MenuPlayerDetail::onLock);
    registerMenuEventHandle("onProperty", &MenuPlayerDetail::onProperty);
    registerMenuEventHandle("onCloseProperty", &MenuPlayerDetail::onCloseProperty);
    registerMenuEventHandle("onState", &MenuPlayerDetail::onState);
    registerMenuEventHandle("onUpdateSkill", &MenuPlayerDetail::onUpdateSkill);
    // onUpdate is overloaded with the per-frame one that takes a float, so the cast has to name
    // the version meant.
    registerMenuEventHandle("onUpdate", static_cast<void (MenuPlayerDetail::*)(engine::Ref*)>(
                                            &MenuPlayerDetail::onUpdate));
}

void MenuPlayerDetail::onDownloadComplete(QuorvelLib::ZelkWebImage*) {
    if (largeCard_ == nullptr) return;
    // The first photo fades away once the downloaded one is there to take its place. It stays in
    // the tree, and didAccelerate goes on measuring from its position.
    if (engine::Node* photo = largeCard_->getControlByName("photo"))
        photo->runAction(engine::FadeOut::create(kPhotoFadeSeconds));
}

void MenuPlayerDetail::didAccelerate(const engine::Acceleration& acceleration) {
    if (largeCard_ == nullptr) return;
    engine::Node* photo = largeCard_->getControlByName("photo");
    if (photo == nullptr) return;
    engine::Node* big = largeCard_->getControlByName("photobig");
    const engine::Vec2 from = photo->getPosition();
    // At x 0, a reading of 0.5 sets the target at 7.5, so this step is 1.5. The y reading is
    // negated before it is scaled.
    const engine::Vec2 step(tiltStep(from.x, static_cast<float>(acceleration.x) * kTiltRange),
                            tiltStep(from.y, static_cast<float>(-acceleration.y) * kTiltRange));
    photo->setPosition(from + step);
    // Both photos move by the same step, measured on the first one, so their distance from each
    // other stays the same.
    if (big != nullptr) big->setPosition(big->getPosition() + step);
}

void MenuPlayerDetail::onSkill(engine::Ref* sender) {
    auto* control = dynamic_cast<engine::Node*>(sender);
    if (control == nullptr || tipsPopup_ == nullptr) return;
    const auto& opening = GlobalData::sharedGlobalData()->getGlobalVals().SkillRankDic;
    auto entry = opening.find(static_cast<int16_t>(control->getTag()));
    // The control's tag is the slot number; a tag without an opening rank shows no tip and leaves
    // the popup as it is.
    if (entry == opening.end()) return;
    const int openRank = entry->second;
    // The card's rank alone decides which tip appears. For a slot opening at rank 5, a card of
    // rank 3 gets the rank tip: "never" if its RankMax is 4, "later" if it is 5 or more.
    if (player_.Rank < openRank) {
        tipsPopup_->playActionWithTimes("rank", 1);
        MenuStorage::setCardRank(this, tipsPopup_->getControlByName("rank"), openRank, -1, false,
                                 true);
        ui::setLabelText(
            tipsPopup_, "upto",
            ui::textOf(player_.RankMax < openRank ? kNeverOpensText : kOpensLaterText));
    } else {
        MenuUpdateSkill::SkillInfo info = MenuUpdateSkill::getSkillInfo(player_, control->getTag());
        ui::setLabelText(tipsPopup_, "string", info["desc"]);
        tipsPopup_->playActionWithTimes("Default Timeline", 1);
    }
    if (engine::Node* tips = tipsPopup_->getControlByName("tips")) {
        engine::Node* parent = control->getParent();
        // The popup is not a child of the control's parent, so the control's position is converted
        // to world space first.
        tips->setPosition(parent != nullptr ? parent->convertToWorldSpace(control->getPosition())
                                            : control->getPosition());
    }
    // A popup still showing must be detached before it can be added again. There is no cleanup,
    // since that would stop the actions running on it, and its timeline was started just above.
    if (tipsPopup_->getParent() != nullptr) tipsPopup_->removeFromParentAndCleanup(false);
    addChild(tipsPopup_);
}

void MenuPlayerDetail::onHide(engine::Ref*) {
    // Only detached: the reference from onInit keeps the popup for the next tap.
    if (tipsPopup_ != nullptr && tipsPopup_->getParent() != nullptr)
        tipsPopup_->removeFromParentAndCleanup(false);
}

void MenuPlayerDetail::onProperty(engine::Ref*) {
    if (engine::Node* info = getControlByName("propertyInfoNode"))
        info->runAction(
            engine::EaseBackOut::create(engine::ScaleTo::create(kPropertySeconds, 1.f)));
}

void MenuPlayerDetail::onCloseProperty(engine::Ref*) {
    // The mirrored easing swells the info slightly before it shrinks to 0.
    if (engine::Node* info = getControlByName("propertyInfoNode"))
        info->runAction(engine::EaseBackIn::create(engine::ScaleTo::create(kPropertySeconds, 0.f)));
}

void MenuPlayerDetail::setLockState() {
    const auto& states = GlobalData::sharedGlobalData()->getPlayerStates();
    auto found = states.find(player_.PlayerId);
    // A player without a stored state counts as unlocked. A state of 0x21 is locked, one of 0x01
    // is not.
    const bool locked = found != states.end() && (found->second & kLockedBit) != 0;
    if (auto* box = getControlByName<QuorvelLib::ZelkCheckBox>("btnLock"))
        box->setCheckedNoEvent(locked);
    ui::showControl(this, "tagLock", locked);
}

void MenuPlayerDetail::onLock(engine::Ref*) {
    tr::lockUnlockPlayer::Request request;
    fillEnvelope(request);
    // The server toggles the lock.
    request.__set_PlayerId(player_.PlayerId);
    // A negative result means no reply will come to correct the box, so it is put back at once.
    if (sendStandardCall(kLockUnlock, request) < 0) setLockState();
}

void MenuPlayerDetail::solveFinished(HttpResponce* record) {
    // Replies to other calls belong to the base class; the lock reply is handled here alone.
    if (!isReplyOf(record, kLockUnlock)) {
        MenuCommon::solveFinished(record);
        return;
    }
    tr::lockUnlockPlayer::Response reply;
    // The stored states change only on a readable reply with result 0. Otherwise they stay as they
    // were, and setLockState puts the box back to them.
    if (readReply(record, reply) && reply.Result == 0)
        GlobalData::sharedGlobalData()->setPlayerStates(reply.PlayersState);
    // The box shows what the server holds, whatever became of the tap.
    setLockState();
}

void MenuPlayerDetail::solveFailed(HttpResponce* record) {
    MenuCommon::solveFailed(record);
    // The base class sees the failure first; then the box returns to the last stored state, as no
    // new one arrived.
    if (isReplyOf(record, kLockUnlock)) setLockState();
}

void MenuPlayerDetail::solveCanceled(HttpResponce* record) {
    MenuCommon::solveCanceled(record);
    if (isReplyOf(record, kLockUnlock)) setLockState();
}

void MenuPlayerDetail::onUpdate(engine::Ref*) {
    QuorvelLib::ZelkTutorial::setTutorialParam("HasBtnUpdate", 1);
    // The growth menu gets the player's id and not this screen's copy; fillCard fetches the
    // changed player on return.
    MenuPlayerUpdate::EnterPlayerUpdateMenu(this, player_.PlayerId);
}

void MenuPlayerDetail::onUpdateSkill(engine::Ref*) {
    GlobalData* data = GlobalData::sharedGlobalData();
    const auto& players = data->getUserTeam().Players;
    auto held = players.find(player_.PlayerId);
    if (held == players.end()) return;
    // The squad's record is handed on in place of player_, and before create, so that the skill
    // screen finds it from its construction on.
    data->setCurPlayer(held->second);
    MenuUpdateSkill* skills = MenuUpdateSkill::create();
    if (skills == nullptr) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(skills,
                                    engine::TransitionZoomFlipX::create(kSkillFlipSeconds, skills));
}

void MenuPlayerDetail::onState(engine::Ref*) {
    GlobalData* data = GlobalData::sharedGlobalData();
    const auto& players = data->getUserTeam().Players;
    auto held = players.find(player_.PlayerId);
    // At level 9 or below, or for a card no longer in the team, the tap does nothing.
    if (data->getUserbase().Level <= kStateLevel || held == players.end()) return;
    // The form screen works on the current player, which must be the squad's copy.
    data->setCurPlayer(held->second);
    MenuPlayerState* state = MenuPlayerState::create();
    if (state == nullptr) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(state);
}

void MenuPlayerDetail::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
