/*
 * Shows the guild team's line-up on a formation board and opens the screens that change it.
 * initMyUnionFormation loads the board once and keeps its position nodes in markers_ under their
 * position codes; setFormationPlayers then puts a card on each marker whose player is found, fills
 * the captain's slot and updates the count of the user's own players. That second step runs on
 * every entry to the screen, so it reuses cards from the time before. The team itself is not
 * stored here but read from GlobalData on each use.
 */
#include "screens/social/MenuUnionFormation.h"

#include <limits>
#include <string>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Log.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/scene/Director.h"
#include "screens/social/MenuUnionHelpers.h"
#include "screens/squad/MenuReplacePlayer.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuUnionFormations.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

using namespace unionui;

// A reference into the shared state, not a copy, so what MenuReplacePlayer does to the team it is
// handed in onCaption shows here as well.
ks::Userteam& guildTeam() { return GlobalData::sharedGlobalData()->getMyGuild().GuildTeam; }

// The guild team's current formation; null when the team lacks it.
ks::TeamFormation* currentFormation() {
    ks::Userteam& team = guildTeam();
    // Looked up with find, because operator[] would add an empty formation to the shared team.
    auto found = team.Formations.find(team.CurrentFormationId);
    return found != team.Formations.end() ? &found->second : nullptr;
}

// The guild team's player under a line-up id. Ids are 64-bit and the team's
// keys 32-bit: an id outside that range stands for no player, never for the
// one its low bits would name.
ks::Player* guildPlayer(int64_t id) {
    // Without this test 4294967301, which is 2 to the 32nd plus 5, would be cut to 5 and name
    // another player.
    if (id < std::numeric_limits<int32_t>::min() || id > std::numeric_limits<int32_t>::max())
        return nullptr;
    auto& players = guildTeam().Players;
    auto found = players.find(static_cast<int32_t>(id));
    return found != players.end() ? &found->second : nullptr;
}

// The favourite is stored in the user's own member record, not in the team; without such a record
// the name is empty.
std::string favouriteName() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::structGuildMember* self = data->getGuildMemberSelf();
    return self != nullptr ? data->getFormatioName(self->FavoriteFormation) : std::string();
}

}  // namespace

// Matches the one retain per marker in initMyUnionFormation.
MenuUnionFormation::~MenuUnionFormation() {
    for (auto& entry : markers_) entry.second->release();
}

bool MenuUnionFormation::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    playActionWithTimes("union", 1);
    initMyUnionFormation();
    return true;
}

void MenuUnionFormation::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuUnionFormation::onBack);
    registerMenuEventHandle("onSetPlayer", &MenuUnionFormation::onSetPlayer);
    registerMenuEventHandle("onCaption", &MenuUnionFormation::onCaption);
    registerControlEventHandle("onFormations", &MenuUnionFormation::onFormations);
    // The one key here that differs from its method's name.
    registerControlEventHandle("onSelectCard", &MenuUnionFormation::onSelectPlayer);
    registerControlEventHandle("onRemove", &MenuUnionFormation::onRemove);
    registerControlEventHandle("onReset", &MenuUnionFormation::onReset);
    registerMenuEventHandle("onDetailInfo", &MenuUnionFormation::onDetailInfo);
}

void MenuUnionFormation::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

// The first fill happens here as well, since onInit builds only the board and its markers.
void MenuUnionFormation::onEnterExt() {
    MenuCommon::onEnterExt();
    // Changes made in the screens pushed over this one show on return.
    setFormationPlayers();
}

void MenuUnionFormation::initMyUnionFormation() {
    GlobalData* data = GlobalData::sharedGlobalData();
    // Looked up before the early returns below, so it is set even when the board or the catalogue
    // entry is missing.
    captionNode_ = getControlByName("captionPos");
    const int32_t formationId = guildTeam().CurrentFormationId;
    const std::string name = data->getFormatioName(formationId);
    ui::setLabel(this, "curFormation", name);
    ui::setLabel(this, "myFormation", favouriteName());
    QuorvelLib::Actor* board = QuorvelLib::Actor::create(kBoardFile, this);
    if (board == nullptr) {
        engine::log("guild line-up: no formation board");
        return;
    }
    // The formation's name is also the name of the board's animation, so both come from the same
    // lookup.
    board->playActionWithTimes(name, 1);
    if (engine::Node* holder = getControlByName("board")) holder->addChild(board);
    // Catalogue ids are 16-bit; a formation id outside them has no entry.
    if (formationId < std::numeric_limits<int16_t>::min() ||
        formationId > std::numeric_limits<int16_t>::max())
        return;
    const auto& catalogue = data->getFormationSystem().Id2DefaultFormations;
    // The cast relies on the range check above: 65541 would otherwise become 5 and find another
    // formation.
    auto entry = catalogue.find(static_cast<int16_t>(formationId));
    if (entry == catalogue.end()) {
        engine::log("guild line-up: formation %d is not in the catalogue", formationId);
        return;
    }
    // A position code names its node on the board, so code 12 looks for the control "12". Codes
    // without a node are skipped. A repeated code keeps its first marker, so that each entry is
    // retained once and released once.
    for (int16_t code : entry->second.FormPoses) {
        engine::Node* marker = board->getControlByName(std::to_string(code));
        if (marker == nullptr || markers_.count(code) != 0) continue;
        marker->retain();
        markers_[code] = marker;
    }
}

void MenuUnionFormation::setFormationPlayers() {
    ks::TeamFormation* formation = currentFormation();
    // Without a formation the captain counts as 0, which hides nodeCaption at the end.
    const int32_t captain = formation != nullptr ? formation->Captain : 0;
    if (formation != nullptr) {
        for (const auto& place : formation->TeamPositions.position2players) {
            auto marker = markers_.find(place.first);
            // Positions without a marker are passed over, which is all of them when the board did
            // not load. The captain's card is skipped along with them.
            if (marker == markers_.end()) continue;
            ks::Player* player = guildPlayer(place.second);
            if (player == nullptr) {
                // A card from an earlier entry may still be there. It is hidden and not removed,
                // so creatPlayerInFormation can use it again.
                if (engine::Node* stale = marker->second->getChildByTag(kCardTag))
                    stale->setVisible(false);
                continue;
            }
            // Compared whole, like the position's id.
            if (place.second == static_cast<int64_t>(captain) && captionNode_ != nullptr) {
                if (QuorvelLib::Actor* card = MenuStorage::setPlayerCard(
                        this, captionNode_, *player, false, false, false, false))
                    card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                ui::setLabel(this, "captionName", player->Name);
            }
            creatPlayerInFormation(*player, place.first, marker->second);
        }
    }
    ui::showControl(this, "nodeCaption", captain > 0);
    updatePlayerCount();
}

// Finds the marker's card by kCardTag and creates it only when there is none, so returning to the
// screen does not stack cards. Everything that depends on the player is set anew each time.
void MenuUnionFormation::creatPlayerInFormation(ks::Player& player, int16_t code,
                                                engine::Node* marker) {
    if (marker == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    auto* card = dynamic_cast<QuorvelLib::Actor*>(marker->getChildByTag(kCardTag));
    if (card == nullptr) {
        card = QuorvelLib::Actor::create(kCardFile, this);
        if (card == nullptr) {
            engine::log("guild line-up: no card for position %d", code);
            return;
        }
        const engine::Size size = marker->getContentSize();
        // Child positions count from the marker's lower left corner, so half its size is the
        // centre: a marker of 80 by 100 puts the card at 40, 50.
        card->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
        marker->addChild(card, 0, kCardTag);
    }
    card->playAction(data->isPlayerFitPos(player, code) ? "normal" : "cry");
    if (engine::Node* face = card->getControlByName("card"))
        MenuStorage::setPlayerCard(this, face, player, false, false, false, false);
    ui::setLabel(card, "name", player.Name);
    // setFormationPlayers may have hidden this card while its position had no player.
    card->setVisible(true);
    ui::showControl(card, "mine", data->isMyPlayer(player.PlayerId));
}

// Counts places in the line-up, not cards on the board, so a missing marker does not change the
// number. Ids that lead to no player are left out, and without a formation the count is 0. With 2
// own players placed and a limit of 3, fraction gets 2 and 3.
void MenuUnionFormation::updatePlayerCount() {
    GlobalData* data = GlobalData::sharedGlobalData();
    int mine = 0;
    if (const ks::TeamFormation* formation = currentFormation()) {
        for (const auto& place : formation->TeamPositions.position2players) {
            const ks::Player* player = guildPlayer(place.second);
            if (player != nullptr && data->isMyPlayer(player->PlayerId)) ++mine;
        }
    }
    ui::setLabel(this, "lblRCount", fraction(mine, data->getMyGuild().GuildBase.MaxPlayersPerUser));
}

void MenuUnionFormation::onSetPlayer(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr || (button->getParent() != nullptr && !button->getParent()->isVisible()))
        return;
    // The tag is the position code, the same number that keys position2players.
    selectedPosition_ = button->getTag();
    ks::TeamFormation* formation = currentFormation();
    ks::Player* current = nullptr;
    if (formation != nullptr) {
        auto& places = formation->TeamPositions.position2players;
        auto place = places.find(static_cast<int16_t>(selectedPosition_));
        // Stays null for a free position or an id without a player.
        if (place != places.end()) current = guildPlayer(place->second);
    }
    // The candidates come from the user's own team, while the formation is the guild's; onCaption
    // passes the guild team for both.
    MenuReplacePlayer::Show(&GlobalData::sharedGlobalData()->getUserTeam(), formation, current,
                            selectedPosition_, false, true);
}

void MenuUnionFormation::onCaption(engine::Ref*) {
    // Members with role 0 get a message in place of the choice of captain.
    if (ownRole() == 0) {
        MessageBox::showOk("", ui::textOf(kNoCaptainRightText).c_str(), nullptr,
                           QuorvelLib::ObjectSelector(), nullptr);
        return;
    }
    // The captain's choice has no place on the board, so 0 stands in for the position.
    selectedPosition_ = 0;
    ks::TeamFormation* formation = currentFormation();
    ks::Player* captain = formation != nullptr ? guildPlayer(formation->Captain) : nullptr;
    MenuReplacePlayer::Show(&guildTeam(), formation, captain, 0, true, true);
}

void MenuUnionFormation::onFormations(engine::Ref*, unsigned) {
    const ks::structGuildMember* self = GlobalData::sharedGlobalData()->getGuildMemberSelf();
    // Set through a static call before the screen exists, as create() takes no arguments; without
    // a member record the value is 0.
    MenuUnionFormations::setCurrentFormation(self != nullptr ? self->FavoriteFormation : 0);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuUnionFormations::create());
}

// Writes into the shared member record, so favouriteName and onFormations read the new value
// afterwards. Without a record the label stays as it was. No request is sent from here.
void MenuUnionFormation::setFavoriteFormation(int id) {
    GlobalData* data = GlobalData::sharedGlobalData();
    ks::structGuildMember* self = data->getGuildMemberSelf();
    if (self == nullptr) return;
    self->__set_FavoriteFormation(static_cast<int16_t>(id));
    ui::setLabel(this, "myFormation", data->getFormatioName(id));
}

}  // namespace ferv
