/*
 * Fills a profile screen from one of two sources and draws both line-ups through the same card
 * code. onInit loads the layout, registers the formation board under a name and calls onOpened,
 * which compares the current brief with the signed-in user. A match is drawn at once from the
 * client state; anyone else costs a request, and solveFinished fills the screen when the reply
 * comes. Either way the formation name is shown first and drawCard then runs once per placed
 * player. Helpers find the board by its registered name, so it must be registered before onOpened
 * runs.
 */
#include "screens/social/MenuUserDetail.h"

#include <string>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "getUserBriefPlayers_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/NodeEffects.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// Applied to the card inside its slot, so the slot's own coordinates stay unscaled.
constexpr float kCardScale = 0.4f;

}  // namespace

bool MenuUserDetail::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    if (engine::Node* holder = getControlByName("formationHolder")) {
        if (QuorvelLib::Actor* board = QuorvelLib::Actor::create(kFormationFile, this)) {
            board->playActionWithTimes("left", 1);
            holder->addChild(board);
            // getCardLayer, showFormationName and drawCard look the board up under this name. If
            // the board can't be created they find nothing, and the labels are still filled.
            regeisterControl("formation", board);
        }
    }
    // Comes last, because one's own profile is drawn inside this call and needs the board in
    // place.
    onOpened(nullptr);
    return true;
}

void MenuUserDetail::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuUserDetail::onBack);
    registerCallFuncHandle("onOpened", &MenuUserDetail::onOpened);
}

// Null when there is no board or the board has no such layer; callers test for it before clearing
// or adding cards.
engine::Node* MenuUserDetail::getCardLayer() const {
    auto* board = getControlByName<QuorvelLib::Actor>("formation");
    return board != nullptr ? board->getControlByName("realCardLayer") : nullptr;
}

// The formation's name doubles as the name of the action played on actorPos, so label and board
// follow one string. Call it before drawCard, which takes its marker positions from the same
// actorPos.
void MenuUserDetail::showFormationName(int formationId) {
    const std::string name = GlobalData::sharedGlobalData()->getFormatioName(formationId);
    if (auto* board = getControlByName<QuorvelLib::Actor>("formation")) {
        ui::setLabel(board, "curFormation", name);
        if (auto* positions = board->getControlByName<QuorvelLib::Actor>("actorPos"))
            positions->playActionWithTimes(name, 1);
    }
}

// Runs from onInit and also under its registered name, so it must bear being called more than once
// on the same screen.
void MenuUserDetail::onOpened(engine::Node*) {
    // Every opening draws the board afresh.
    if (engine::Node* layer = getCardLayer()) layer->removeAllChildren();
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::structUserBriefBase& brief = data->getCurUserBrief();
    const ks::Userbase& user = data->getUserbase();
    // For another user nothing more is shown here: the labels, the fade-in and the cards wait for
    // solveFinished.
    if (brief.Id != user.Id) {
        tr::getUserBriefPlayers::Request request;
        fillEnvelope(request);
        request.__set_UserId(brief.Id);
        request.__set_BriefTeamType(tr::getUserBriefPlayers::BRIEF_TEAM_TYPE::BTT_CURRENT_TEAM);
        request.__set_CpInstanceId(0);
        sendStandardCall(kGetUserBriefPlayers, request);
        return;
    }
    playActionWithTimes("fadein", 1);
    ui::setLabel(this, "userName", user.Name);
    ui::setLabel(this, "level", "LV." + std::to_string(user.Level));
    ui::setLabel(this, "fans", std::to_string(user.Fans));
    ui::setLabel(this, "coin", std::to_string(user.SoftMoney));
    ks::Userteam& team = data->getUserTeam();
    showFormationName(team.CurrentFormationId);
    if (data->getIsInGuild()) {
        ui::setLabel(this, "unionName", data->getMyGuild().GuildBase.Name);
        ui::setLabel(this, "unionFans", std::to_string(data->getMyGuild().GuildBase.Fans));
    } else {
        ui::showControl(this, "guildNode", false);
    }
    // Looked up with find, since indexing would add an empty formation to the client's own team.
    // The labels above are already filled when this gives up.
    auto formation = team.Formations.find(team.CurrentFormationId);
    if (formation == team.Formations.end()) {
        engine::log("profile: the team has no current formation");
        return;
    }
    // The map goes from position code to player id. A negative id marks an empty place and is
    // passed over in silence, while zero or above without a matching player is logged: -1 is
    // skipped quietly, 57 with no card 57 in the team leaves a log line.
    for (const auto& place : formation->second.TeamPositions.position2players) {
        auto player = team.Players.find(static_cast<int32_t>(place.second));
        if (player == team.Players.end()) {
            if (place.second >= 0) engine::log("profile: a position holds a player the team lacks");
            continue;
        }
        drawCard(place.first, player->second);
    }
}

// Turns each brief into a temporary Player so that drawCard can serve both profiles. Only the
// fields set here carry data; the rest keep their defaults.
void MenuUserDetail::initCards(int formationId, std::map<int16_t, ks::structPlayerBrief>& players) {
    showFormationName(formationId);
    std::map<int32_t, ks::Player>& dictionary = GlobalData::sharedGlobalData()->getPlayersDic();
    for (auto& place : players) {
        const ks::structPlayerBrief& brief = place.second;
        ks::Player player;
        player.__set_UniqueID(brief.UniqueID);
        player.__set_Name(brief.Name);
        player.__set_Rank(brief.Rank);
        player.__set_RankMax(static_cast<int16_t>(brief.RankMax));
        player.__set_Profile(brief.Profile);
        // The brief's Property isn't used; it comes from the player dictionary by UniqueID. An id
        // the dictionary lacks gets a default Property, and find keeps the dictionary from
        // growing.
        auto entry = dictionary.find(brief.UniqueID);
        player.__set_Property(entry != dictionary.end() ? entry->second.Property
                                                        : ks::Player().Property);
        drawCard(place.first, player);
    }
}

// Places one card where the board's marker for that position stands. Markers are controls named by
// the code in decimal, so position 10 looks for "10". Without a marker or a card layer the card is
// left out and the others still go in.
void MenuUserDetail::drawCard(int positionCode, ks::Player& player) {
    auto* board = getControlByName<QuorvelLib::Actor>("formation");
    auto* positions =
        board != nullptr ? board->getControlByName<QuorvelLib::Actor>("actorPos") : nullptr;
    engine::Node* layer = getCardLayer();
    engine::Node* marker =
        positions != nullptr ? positions->getControlByName(std::to_string(positionCode)) : nullptr;
    if (marker == nullptr || layer == nullptr) {
        engine::log("profile: no marker for position %d", positionCode);
        return;
    }
    // A node's position is measured in its parent's space, so the parent does the conversion.
    // Marker and card layer can sit under different parents, which is why the point goes through
    // world space and back into the layer's.
    const engine::Vec2 world = marker->getParent() != nullptr
                                   ? marker->getParent()->convertToWorldSpace(marker->getPosition())
                                   : marker->getPosition();
    // The slot holds the place on the board and the card sits inside it, so movement of the card
    // is relative to the slot.
    engine::Node* slot = engine::Node::create();
    QuorvelLib::Actor* card =
        MenuStorage::setPlayerCard(this, slot, player, true, true, false, false);
    if (card != nullptr) {
        card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        card->setScale(kCardScale);
    }
    slot->setPosition(layer->convertToNodeSpace(world));
    layer->addChild(slot);
    if (card != nullptr) QuorvelLib::flowNode(card, 2.f, 0.5f);
}

// Labels come from the brief in the client state; the reply supplies only the formation id and the
// players. A reply of another kind, or one that can't be read, leaves the screen as it was.
void MenuUserDetail::solveFinished(HttpResponce* record) {
    if (!isReplyOf(record, kGetUserBriefPlayers)) return;
    tr::getUserBriefPlayers::Response reply;
    if (!readReply(record, reply)) return;
    const ks::structUserBriefBase& brief = GlobalData::sharedGlobalData()->getCurUserBrief();
    playActionWithTimes("fadein", 1);
    ui::setLabel(this, "userName", brief.Name);
    ui::setLabel(this, "level", "LV." + std::to_string(brief.Level));
    ui::setLabel(this, "fans", std::to_string(brief.Fans));
    ui::setLabel(this, "coin", std::to_string(brief.SoftMoney));
    // An id of zero or less means no guild. The other branch shows the node explicitly, because an
    // earlier pass may have hidden it.
    if (brief.GuildId <= 0) {
        ui::showControl(this, "guildNode", false);
    } else {
        ui::showControl(this, "guildNode", true);
        ui::setLabel(this, "unionName", brief.GuildName);
        ui::setLabel(this, "unionFans", std::to_string(brief.GuildFans));
    }
    GlobalData::sharedGlobalData()->setAvatar(brief.Profile.c_str(), this, "avatar");
    // Cleared again here because several openings can each send a request, and a second reply
    // would otherwise stack its cards on the first.
    if (engine::Node* layer = getCardLayer()) layer->removeAllChildren();
    initCards(reply.TeamFormationId, reply.PlayersBriefDict);
}

void MenuUserDetail::onBack(engine::Ref*) {
    // Touch goes off before the scene is popped, so a further tap can't reach this screen during
    // the change.
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
