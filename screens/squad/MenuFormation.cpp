/*
 * Lets the player edit a line-up on a working copy, editFormation_, and saves it when another
 * screen or formation is opened. formationsInUse_ and currentIdInUse_ hold the saved state;
 * comparing the copy with them sets contentsChanged_ and idChanged_, which decide whether an
 * upload is needed and what it carries. The move the player asked for waits in afterUpload_ until
 * the reply, which updates the saved state and then runs it. If a message covers the editor at
 * that point, actOnReturn_ puts the move off until onEnterExt. Cards live in docks keyed by
 * position code and are redrawn from the working copy.
 */
#include "screens/squad/MenuFormation.h"

#include <climits>
#include <iterator>
#include <string>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkDockable.h"
#include "quorvel/controls/ZelkDraggable.h"
#include "quorvel/controls/ZelkSimpleButton.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/TextManager.h"
#include "screens/squad/MenuReplacePlayer.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuUnionFormations.h"
#include "updateFormation_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// The captions of the information button's five states.
constexpr int kInfoCaptions[] = {1470, 1471, 1472, 1473, 1532};
// What a card shows in each state of the information button.
const char* const kInfoNodes[] = {"name", "actStars", "nodeLevel", "nodePower", "nodeFlair"};
// Results after which the screen base leaves the login or asks for an update.
constexpr int kEndsSessionResults[] = {-98, -99, -100};

// The card leaves the pitch; the dock held its only reference.
void takeOut(QuorvelLib::ZelkDraggable* card) {
    // The extra retain keeps the card alive between undock and removeFromParent. After the release
    // the caller must not use the pointer again.
    card->retain();
    card->undock();
    card->removeFromParent();
    card->release();
}

bool endsSession(int result) {
    for (int code : kEndsSessionResults)
        if (result == code) return true;
    return false;
}

}  // namespace

// Read when the layout opens, when handlers are registered and when a card is built, so it has to
// be set before the screen is made; a later change would leave those already built in the old
// mode.
bool MenuFormation::s_isEnableEditing = true;

// Both members must come from the same source, the cup's line-ups or the team's. The upload reads
// the formation type again, so that type has to stay the same while the editor is open.
MenuFormation::MenuFormation()
    : formationsInUse_(GlobalData::sharedGlobalData()->getCurFormationType() ==
                               ks::FORMATION_TYPE::FT_CHAMPIONSHIP
                           ? GlobalData::sharedGlobalData()->getChampionFormation().FormationList
                           : GlobalData::sharedGlobalData()->getUserTeam().Formations),
      currentIdInUse_(
          GlobalData::sharedGlobalData()->getCurFormationType() ==
                  ks::FORMATION_TYPE::FT_CHAMPIONSHIP
              ? GlobalData::sharedGlobalData()->getChampionFormation().CurrentFormationId
              : GlobalData::sharedGlobalData()->getUserTeam().CurrentFormationId) {}

MenuFormation::~MenuFormation() {
    // Balances the retains in initFormations: one for each dock that entered the map and one for
    // the pitch.
    for (auto& entry : docks_) entry.second->release();
    if (formationsActor_ != nullptr) formationsActor_->release();
}

// ---- Opening ------------------------------------------------------------------------------

bool MenuFormation::onInit() {
    // The layout comes first because initFormations looks up the captain's node and the board in
    // it by name.
    loadCCB(kLayoutFile);
    playActionWithTimes(s_isEnableEditing ? "normal" : "viewOnly", 1);
    initFormations();
    AnalyticsManager::sharedAnalyticsManager()->onEventNP("FORMATION_ADJUST_COUNT");
    // The captions follow the order of kInfoNodes, since switchShowInfo uses the button's state as
    // an index there: state 2 has the third caption and shows "nodeLevel".
    if (auto* button = getControlByName<QuorvelLib::ZelkSimpleButton>("btnSwitchInfo")) {
        for (int id : kInfoCaptions) button->addStateCaption(ui::textOf(id));
        button->setState(0);
    }
    return true;
}

void MenuFormation::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuFormation::onBackWithCheck);
    registerMenuEventHandle("onTeam", &MenuFormation::onTeamWithCheck);
    // In view-only mode just the two ways out are registered here, on top of the base's handlers.
    if (!s_isEnableEditing) return;
    registerMenuEventHandle("onSetPlayer", &MenuFormation::onSetPlayer);
    registerMenuEventHandle("onCaption", &MenuFormation::onCaption);
    registerMenuEventHandle("onPopupTraining", &MenuFormation::onPopupTraining);
    registerControlEventHandle("onFormations", &MenuFormation::onFormations);
    registerMenuEventHandle("onAutoSetFormation", &MenuFormation::onAutoSetFormation);
    registerMenuEventHandle("onSwitchInfo", &MenuFormation::onSwitchInfo);
}

void MenuFormation::initFormations() {
    captainNode_ = getControlByName("captionPos");
    formationsActor_ = QuorvelLib::Actor::create(kPitchFile, this);
    if (formationsActor_ == nullptr) return;
    // Our own reference keeps the pitch alive even when the layout has no board to hang it on; the
    // destructor gives it back.
    formationsActor_->retain();
    formationsActor_->playActionWithTimes("allPos", 1);
    // Tutorial pointers look these two up by name on the screen.
    for (const char* name : {"80", "100"})
        if (engine::Node* node = formationsActor_->getControlByName(name))
            regeisterControl(name, node);

    const auto& templates =
        GlobalData::sharedGlobalData()->getFormationSystem().Id2DefaultFormations;
    // Every template names the same positions: the docks come from the first one.
    if (!templates.empty()) {
        for (const auto& weight : templates.begin()->second.Pos2Weights) {
            auto* dock = formationsActor_->getControlByName<QuorvelLib::ZelkDockable>(
                std::to_string(weight.first));
            if (dock == nullptr) continue;
            // The dock is retained only when its code was new to the map, so that the single
            // release in the destructor matches.
            if (docks_.emplace(weight.first, dock).second) dock->retain();
        }
    }
    if (engine::Node* board = getControlByName("board")) board->addChild(formationsActor_, -1);
    for (const auto& entry : templates) formationNames_[entry.second.UID] = entry.second.Name;

    // Without a formation in use, the editor opens on the team's current one: an id of 0 for a cup
    // falls back to the team's. setCurFormation then takes the pending id.
    pendingFormationId_ = static_cast<int16_t>(
        currentIdInUse_ > 0 ? currentIdInUse_
                            : GlobalData::sharedGlobalData()->getUserTeam().CurrentFormationId);
    setCurFormation();
}

// Turns the pending id into the current one and loads its line-up into the working copy, dropping
// whatever the copy held. Unsaved edits must therefore be uploaded before this runs, as
// onSelectFormation does.
void MenuFormation::setCurFormation() {
    // A negative id means nothing is pending, and the current id would only reload the same
    // line-up.
    if (pendingFormationId_ < 0 || pendingFormationId_ == currentFormationId_) return;
    currentFormationId_ = pendingFormationId_;
    pendingFormationId_ = -1;
    const auto& ownFormations = GlobalData::sharedGlobalData()->getUserTeam().Formations;
    // The saved line-ups in use are searched first; the team's own serve when the formation is
    // absent there or has no positions yet.
    auto inUse = formationsInUse_.find(currentFormationId_);
    auto own = ownFormations.find(currentFormationId_);
    if (inUse != formationsInUse_.end()) {
        editFormation_ = inUse->second;
        // A cup line-up that never set this formation starts from the team's.
        if (editFormation_.TeamPositions.position2players.empty()) {
            if (own == ownFormations.end()) return;
            editFormation_ = own->second;
        }
    } else {
        if (own == ownFormations.end()) return;
        editFormation_ = own->second;
    }
    // The template's name is both the label's text and the name of the action played on the pitch.
    const std::string& name = formationNames_[currentFormationId_];
    if (formationsActor_ != nullptr) formationsActor_->playActionWithTimes(name, 1);
    ui::setLabelText(this, "curFormation", name);
    setFormationPlayers();
    updateTeamStrength();
}

// ---- Drawing ------------------------------------------------------------------------------

ks::Player* MenuFormation::teamPlayer(int64_t value) {
    // Line-ups hold 64-bit ids but the team's map is keyed by 32-bit ones. Without the upper
    // bound, 4294967301 would narrow to 5 and find someone else's card. Empty positions, at -1 or
    // 0, give null here too.
    if (value <= 0 || value > INT32_MAX) return nullptr;
    auto& players = GlobalData::sharedGlobalData()->getUserTeam().Players;
    auto found = players.find(static_cast<int32_t>(value));
    // Points into the team's map, so it must not be kept once that player may have been removed.
    return found != players.end() ? &found->second : nullptr;
}

QuorvelLib::Actor* MenuFormation::infoActorOf(QuorvelLib::ZelkDraggable* card) {
    if (card == nullptr) return nullptr;
    // Follows the nesting creatDraggable builds: the card, its "cardPos" node, then the info actor
    // under tag 0.
    engine::Node* holder = card->getChildByName("cardPos");
    return holder != nullptr ? dynamic_cast<QuorvelLib::Actor*>(holder->getChildByTag(0)) : nullptr;
}

// Null means either an unknown position code or an empty dock; callers treat the two alike.
QuorvelLib::ZelkDraggable* MenuFormation::cardAt(int code) const {
    auto dock = docks_.find(static_cast<int16_t>(code));
    return dock != docks_.end() ? dock->second->getDockChild() : nullptr;
}

void MenuFormation::setFormationPlayers() {
    // Brings each dock in line with the working copy: cards without a player are taken out,
    // missing ones are created and the rest are redrawn in place, keeping their drag handlers.
    for (auto& position : editFormation_.TeamPositions.position2players) {
        auto dock = docks_.find(position.first);
        if (dock == docks_.end()) continue;
        ks::Player* player = teamPlayer(position.second);
        // An id the team does not hold is cleared in the working copy itself, so the next
        // comparison with the saved line-up sees it. From here on a positive value has a player,
        // which the dereferences below rely on.
        if (player == nullptr) position.second = -1;
        if (position.second <= 0) {
            if (QuorvelLib::ZelkDraggable* card = dock->second->getDockChild()) takeOut(card);
            continue;
        }
        // The captain's card is drawn while passing the captain's own position, so a captain
        // outside the docked positions is not redrawn.
        if (position.second == editFormation_.Captain) drawCaptain(*player);
        QuorvelLib::ZelkDraggable* card = dock->second->getDockChild();
        if (card == nullptr) {
            creatDraggable(player->PlayerId, position.first, dock->second);
        } else {
            drawCardFace(card, *player, position.first);
            switchShowInfo(infoActorOf(card), *player);
        }
    }
    if (engine::Node* caption = getControlByName("nodeCaption"))
        caption->setVisible(editFormation_.Captain > 0);
}

void MenuFormation::drawCaptain(ks::Player& player) {
    if (captainNode_ == nullptr) return;
    if (QuorvelLib::Actor* card =
            MenuStorage::setPlayerCard(this, captainNode_, player, false, false, false, false))
        card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    ui::setLabelText(this, "captionName", player.Name);
}

// Refreshes a card already on the pitch. The fit is played again as well, because it depends on
// the position and not on the player alone.
void MenuFormation::drawCardFace(QuorvelLib::ZelkDraggable* card, ks::Player& player, int code) {
    QuorvelLib::Actor* info = infoActorOf(card);
    if (info == nullptr) return;
    MenuStorage::setPlayerCard(this, info->getControlByName("card"), player, true, false, false,
                               false);
    ui::setLabelText(info, "name", player.Name);
    playFit(card, &player, code);
}

void MenuFormation::playFit(QuorvelLib::ZelkDraggable* card, ks::Player* player, int code) {
    QuorvelLib::Actor* info = infoActorOf(card);
    if (info == nullptr || player == nullptr) return;
    const bool fits =
        GlobalData::sharedGlobalData()->isPlayerFitPos(*player, static_cast<short>(code));
    info->playActionWithTimes(fits ? "normal" : "cry", -1);
}

void MenuFormation::creatDraggable(int playerId, int code, QuorvelLib::ZelkDockable* dock) {
    ks::Player* player = teamPlayer(playerId);
    // Each part is checked before docking, so a failed load or create leaves the dock empty
    // instead of holding half a card.
    if (player == nullptr || dock == nullptr) return;
    QuorvelLib::ZelkItem* item = QuorvelLib::ZelkItem::create();
    if (item == nullptr) return;
    item->loadCCB(kCardFile, this);
    auto* card = item->getControlByName<QuorvelLib::ZelkDraggable>("draggable");
    engine::Node* holder = card != nullptr ? card->getChildByName("cardPos") : nullptr;
    if (holder == nullptr) return;
    QuorvelLib::Actor* info = QuorvelLib::Actor::create(kCardInfoFile, this);
    if (info == nullptr) return;
    // The last argument is the tag; infoActorOf finds the actor by this 0, so the two must change
    // together.
    holder->addChild(info, 0, 0);
    MenuStorage::setPlayerCard(this, info->getControlByName("card"), *player, true, false, false,
                               false);
    ui::setLabelText(info, "name", player->Name);
    switchShowInfo(info, *player);
    if (s_isEnableEditing) {
        card->registerEvent(QuorvelLib::ZelkDraggable::kEventDragBegan, this,
                            &MenuFormation::onDragPlayerSelected);
        card->registerEvent(QuorvelLib::ZelkDraggable::kEventDragMoved, this,
                            &MenuFormation::onDragPlayerDragged);
        card->registerEvent(QuorvelLib::ZelkDraggable::kEventDragEnded, this,
                            &MenuFormation::onDragPlayerReleased);
    }
    card->setIsDraggable(s_isEnableEditing);
    card->dockIn(dock, true);
    playFit(card, player, code);
}

// Fills in all the values, then shows just one of the nodes, so the hidden ones are up to date
// whichever is picked next.
void MenuFormation::switchShowInfo(QuorvelLib::Actor* actor, ks::Player& player) {
    if (actor == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    if (auto* stars = actor->getControlByName<QuorvelLib::Actor>("actStars"))
        stars->playActionWithTimes(QuorvelLib::safe_format("rank%d", {int(player.Rank)}), 1);
    ui::setLabelText(actor, "level", QuorvelLib::safe_format("LV. %d", {int(player.Level)}));
    ui::setLabelText(actor, "power",
                     std::to_string(static_cast<int>(data->getPlayerMaxPower(player))));
    ui::setLabelText(actor, "flair", std::to_string(data->getPlayerFlair(player)));
    // Everything is hidden before the chosen node is shown, otherwise the one from the previous
    // state would stay visible beside it.
    for (const char* name : kInfoNodes)
        if (engine::Node* node = actor->getControlByName(name)) node->setVisible(false);
    auto* button = getControlByName<QuorvelLib::ZelkSimpleButton>("btnSwitchInfo");
    const int state = button != nullptr ? button->getState() : 0;
    // A state beyond the table shows no node at all. A screen without the button counts as state 0
    // and shows the name.
    if (state < 0 || state >= static_cast<int>(std::size(kInfoNodes))) return;
    if (engine::Node* node = actor->getControlByName(kInfoNodes[state])) node->setVisible(true);
}

// The new state is not passed on: the redraw reaches switchShowInfo, which reads it from the
// button.
void MenuFormation::onSwitchInfo(engine::Ref*) { setFormationPlayers(); }

void MenuFormation::updateTeamStrength() {
    GlobalData* data = GlobalData::sharedGlobalData();
    // Computed from the working copy, so the number reflects edits that are not saved yet.
    ui::setLabelText(this, "teamStrength",
                     std::to_string(data->getTeamStrength(data->getUserTeam(), editFormation_)));
}

void MenuFormation::onEnterExt() {
    MenuCommon::onEnterExt();
    // A player sold or used up since the last visit leaves the line-up.
    for (auto& position : editFormation_.TeamPositions.position2players) {
        if (teamPlayer(position.second) != nullptr) continue;
        // The captain is compared before the position is cleared, since the id is lost afterwards
        // and the captaincy would stay with a player who is gone.
        if (editFormation_.Captain == position.second) editFormation_.Captain = -1;
        position.second = -1;
    }
    setFormationPlayers();
    updateTeamStrength();
    if (actOnReturn_) {
        // Cleared before the move runs, so coming back to the editor later does not repeat it.
        actOnReturn_ = false;
        // Entered as the message over the editor goes, mid scene change.
        QuorvelLib::Director::s_forceTransition = true;
        runAfterUpload(nullptr);
    }
}

// ---- Saving -------------------------------------------------------------------------------

bool MenuFormation::isCurFormationChanged() const {
    // A formation with no saved entry counts as changed. So does a cup line-up filled in from the
    // team's positions, as its saved one is empty, and it is uploaded even if nobody touched it.
    auto stored = formationsInUse_.find(currentFormationId_);
    if (stored == formationsInUse_.end()) return true;
    const ks::TeamFormation& saved = stored->second;
    return saved.FormationId != editFormation_.FormationId ||
           saved.TeamPositions.position2players != editFormation_.TeamPositions.position2players ||
           saved.Captain != editFormation_.Captain;
}

bool MenuFormation::isCurFormationIdChanged() const {
    return currentFormationId_ != currentIdInUse_;
}

bool MenuFormation::anyVisibleDockEmpty() const {
    // Hidden docks are passed over: the map covers the positions of the template, not just those
    // on show for this formation.
    for (const auto& dock : docks_)
        if (dock.second->isVisible() && dock.second->getDockChild() == nullptr) return true;
    return false;
}

// Saves first and acts afterwards, without asking about gaps as the ways out do. With the id
// changed but no captain set, only the contents are sent and the formation in use stays the same.
void MenuFormation::saveThenAct(Act act) {
    contentsChanged_ = isCurFormationChanged();
    idChanged_ = isCurFormationIdChanged();
    // Only a complete line-up with a captain may become the one in use.
    if (anyVisibleDockEmpty() || editFormation_.Captain < 1) idChanged_ = false;
    if (contentsChanged_ || idChanged_) {
        // The act has to be stored before the upload starts, because the reply's handlers find it
        // there.
        afterUpload_ = act;
        uploadingFormationToServer(nullptr);
        return;
    }
    if (act == &MenuFormation::onReplacePlayerMenu)
        QuorvelLib::SoundUtils::playSfx("res/sounds/Menu_click.mp3");
    (this->*act)(nullptr);
}

void MenuFormation::onSetPlayer(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr || button->getParent() == nullptr || !button->getParent()->isVisible())
        return;
    // Kept in a member because the replacement list may open only after the upload's reply, when
    // the sender is long gone.
    selectedPosition_ = static_cast<int16_t>(button->getTag());
    saveThenAct(&MenuFormation::onReplacePlayerMenu);
}

void MenuFormation::onCaption(engine::Ref*) { saveThenAct(&MenuFormation::onReplaceCaptionMenu); }

void MenuFormation::onPopupTraining(engine::Ref*) { saveThenAct(&MenuFormation::onGotoTraining); }

void MenuFormation::onReplacePlayerMenu(engine::Ref*) {
    // An empty position gives a null player but still opens the list. The list receives the
    // address of the working copy, so a change made through it is drawn when onEnterExt runs.
    auto& positions = editFormation_.TeamPositions.position2players;
    auto at = positions.find(selectedPosition_);
    ks::Player* player = at != positions.end() ? teamPlayer(at->second) : nullptr;
    ui::setTouch(false);
    MenuReplacePlayer::Show(&GlobalData::sharedGlobalData()->getUserTeam(), &editFormation_, player,
                            selectedPosition_, false, false);
    QuorvelLib::ZelkTutorial::setTutorialParam("HasShowPlayerList", 1);
}

void MenuFormation::onReplaceCaptionMenu(engine::Ref*) {
    // Position 0 marks that the list was opened for the captaincy and not for a dock.
    selectedPosition_ = 0;
    ui::setTouch(false);
    MenuReplacePlayer::Show(&GlobalData::sharedGlobalData()->getUserTeam(), &editFormation_,
                            teamPlayer(editFormation_.Captain), 0, true, false);
}

void MenuFormation::onFormations(engine::Ref*, unsigned) {
    // Set before the catalogue is created, so that it is already in place when the catalogue
    // starts up.
    MenuUnionFormations::setCurrentFormation(editFormation_.FormationId);
    MenuUnionFormations* catalogue = MenuUnionFormations::create();
    if (catalogue == nullptr) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(catalogue);
}

void MenuFormation::onSelectFormation(int formationId) {
    if (formationId == currentFormationId_) return;
    // Only the pending id changes here. currentFormationId_ must keep the old value until the
    // reply, because solveFinished stores the edited line-up under it: going from 3 to 5, the
    // edits are saved under 3 and then 5 is loaded.
    pendingFormationId_ = static_cast<int16_t>(formationId);
    contentsChanged_ = isCurFormationChanged();
    if (contentsChanged_) {
        afterUpload_ = &MenuFormation::changeFormation;
        uploadingFormationToServer(nullptr);
        return;
    }
    changeFormation(nullptr);
}

void MenuFormation::changeFormation(engine::Ref*) {
    if (pendingFormationId_ < 0 || pendingFormationId_ == currentFormationId_) return;
    // The old cards go while the working copy still lists their positions. setFormationPlayers
    // visits just the positions of the new line-up, so a card on any other dock would be left
    // behind.
    for (const auto& position : editFormation_.TeamPositions.position2players) {
        if (position.second <= 0) continue;
        if (QuorvelLib::ZelkDraggable* card = cardAt(position.first)) takeOut(card);
    }
    setCurFormation();
}

// ---- Leaving ------------------------------------------------------------------------------

void MenuFormation::onBackWithCheck(engine::Ref*) {
    // Set before the check, which may run the move at once when there is nothing to save.
    afterUpload_ = &MenuFormation::onBack;
    checkUnfinishedFormation();
}

void MenuFormation::onTeamWithCheck(engine::Ref*) {
    afterUpload_ = &MenuFormation::onTeam;
    checkUnfinishedFormation();
}

void MenuFormation::checkUnfinishedFormation() {
    // Worked out before the docks are tested, because continueAfterBox relies on it to decide
    // whether the unfinished line-up is still worth saving.
    contentsChanged_ = isCurFormationChanged();
    const std::string title = formationNames_[currentFormationId_];
    for (const auto& dock : docks_) {
        if (!dock.second->isVisible() || dock.second->getDockChild() != nullptr) continue;
        // An unfinished line-up may be saved but not become the one in use, so the id is left out
        // whatever the player picked. The first empty visible dock is enough to ask.
        idChanged_ = false;
        MessageBox::showBackIgnore(title.c_str(), ui::textOf(kIncompleteText).c_str(), this,
                                   &MenuFormation::continueAfterBox, nullptr);
        return;
    }
    if (editFormation_.Captain < 1) {
        idChanged_ = false;
        MessageBox::showBackIgnore(title.c_str(), ui::textOf(kNoCaptainText).c_str(), this,
                                   &MenuFormation::continueAfterBox, nullptr);
        return;
    }
    // Reached only with the visible docks filled and a captain named, so the new formation may now
    // be put in use.
    idChanged_ = isCurFormationIdChanged();
    if (idChanged_ || contentsChanged_) {
        uploadingFormationToServer(nullptr);
        return;
    }
    runAfterUpload(nullptr);
}

void MenuFormation::continueAfterBox(engine::Ref*) {
    // The id flag is already false on both paths that lead here, so at most the contents are
    // uploaded.
    if (contentsChanged_) {
        uploadingFormationToServer(nullptr);
        return;
    }
    runAfterUpload(nullptr);
}

void MenuFormation::onBack(engine::Ref* sender) {
    QuorvelLib::ZelkTutorial::setTutorialParam("HasBackFromFormation", 1);
    MenuCommon::onBack(sender);
}

void MenuFormation::onTeam(engine::Ref*) {
    QuorvelLib::ZelkTutorial::setTutorialParam("HasGotoTeam", 1);
    MenuStorage* storage = MenuStorage::create();
    if (storage == nullptr) return;
    ui::setTouch(false);
    // The storage takes the editor's place on the scene stack instead of lying on top of it, so
    // nothing in the editor should be needed after this.
    QuorvelLib::Director::replaceScene(storage);
}

void MenuFormation::runAfterUpload(engine::Ref* sender) {
    // The pointer stays set after the call, so running this twice repeats the move. Each path that
    // uploads stores its own move beforehand.
    if (afterUpload_ != nullptr) (this->*afterUpload_)(sender);
}

// ---- Upload -------------------------------------------------------------------------------

void MenuFormation::uploadingFormationToServer(engine::Ref*) {
    tr::updateFormation::Request request;
    fillEnvelope(request);
    // A part that did not change goes out as 0 or as an empty formation. With edits but the same
    // formation in use, the id is 0 and the line-up is complete. Both flags must keep their values
    // until the reply, when solveFinished reads them again.
    request.__set_CurrentFormationId(idChanged_ ? currentFormationId_ : 0);
    request.__set_Formation(contentsChanged_ ? editFormation_ : ks::TeamFormation());
    request.__set_FormationType(static_cast<ks::FORMATION_TYPE::type>(
        GlobalData::sharedGlobalData()->getCurFormationType()));
    sendStandardCall(kUpdateFormation, request);
}

void MenuFormation::solveFinished(HttpResponce* record) {
    if (!isReplyOf(record, kUpdateFormation)) {
        MenuCommon::solveFinished(record);
        return;
    }
    tr::updateFormation::Response reply;
    if (!readReply(record, reply)) {
        // The base has answered the code; the pending move goes on unless the
        // session is over, once the base's message is closed.
        if (endsSession(reply.Result)) return;
        // With the editor on top there is no message to wait for and the move goes on now.
        // Otherwise onEnterExt picks it up when the screen returns.
        if (QuorvelLib::Director::getCurrentScene() == this) {
            runAfterUpload(nullptr);
        } else {
            actOnReturn_ = true;
        }
        return;
    }
    // The saved state is left alone on this path, so the working copy still differs from it and a
    // later check would upload it again.
    if (reply.Result != 0) {
        // The move follows once the box is closed and the editor is back on top.
        actOnReturn_ = true;
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    // An empty list would wipe the stored states, so it is not passed on.
    if (!reply.PlayersState.empty()) data->setPlayerStates(reply.PlayersState);
    // The saved state is updated before the move, since changeFormation reads it when loading the
    // next line-up and a later check compares against it. Only the parts that were sent are taken
    // over.
    if (contentsChanged_) formationsInUse_[currentFormationId_] = editFormation_;
    if (idChanged_) currentIdInUse_ = currentFormationId_;
    runAfterUpload(nullptr);
}

void MenuFormation::solveFailed(HttpResponce* record) {
    // The base handles the failure first, as the move may replace or close this screen. The move
    // is not held back by a failed upload, but the edits are not recorded as saved.
    MenuCommon::solveFailed(record);
    if (isReplyOf(record, kUpdateFormation)) runAfterUpload(nullptr);
}

void MenuFormation::solveCanceled(HttpResponce* record) {
    // As after a failure, the base goes first and the pending move follows without the saved state
    // being touched.
    MenuCommon::solveCanceled(record);
    runAfterUpload(nullptr);
}

}  // namespace ferv
