/*
 * Lets the user choose a card for one slot of a line-up, or a captain among the cards already
 * placed, for the user's own team or the guild's. Show stores the mode, slot and pointers before
 * initialisation, and the list is then built from them. A choice is kept in selectedPlayerId_ and
 * passes to replacePlayer, directly or after a comparison with the card in the slot. Own line-ups
 * are changed in place at once; guild changes are sent first and applied in onGuildReply when the
 * result is 0.
 */
#include "screens/squad/MenuReplacePlayer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "recommendGuildPlayer_types.h"
#include "screens/squad/MenuPalyerCompare.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuPlayerUpdate.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuUpdateSkill.h"
#include "screens/squad/SquadControls.h"
#include "setGuildTeamLeader_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using QuorvelLib::ZelkItemData;
using QuorvelLib::ZelkItemDataPtr;

constexpr int kCaptainRoleText = 386;
constexpr int kPlayerRoleText = 387;
constexpr int kCaptainQuestionText = 390;
constexpr int kColumns = 5;
constexpr float kRowInterval = 35.f;
constexpr int kNoAddAnimation = -1;
// With kFirstFieldCode this decides which slots have a strength: code 10 and codes from 20 up. For
// others the list shows 0 and no line text.
constexpr int kKeeperCode = 10;
constexpr int kFirstFieldCode = 20;

// The world position of a node's own position.
engine::Vec2 worldPosition(engine::Node* node) {
    // A node's position is given in its parent's space, so the parent converts it. Without a
    // parent the position is returned as it is, and a null node gives a default vector.
    engine::Node* parent = node ? node->getParent() : nullptr;
    return parent ? parent->convertToWorldSpace(node->getPosition())
                  : (node ? node->getPosition() : engine::Vec2());
}

bool catalogueHasLeadSkill(const ks::Player& player) {
    // The list must be tested before front() is called. Only the first lead skill is looked up.
    if (player.LeadSkills.empty()) return false;
    const auto& passive = ui::data()->getSkillSystem().PassiveSkills;
    return passive.count(static_cast<int16_t>(
               MenuUpdateSkill::catalogueSkillId(player.LeadSkills.front().Id))) != 0;
}

std::string leadSkillName(ks::Player& player) {
    MenuUpdateSkill::SkillInfo info = MenuUpdateSkill::getSkillInfo(player, 3);
    // Looked up with find, so a skill without this entry gives an empty name.
    auto name = info.find("namelevel");
    return name == info.end() ? std::string() : name->second;
}

// Stable, descending by sort value and then second sort value.
void sortDescending(std::vector<ZelkItemDataPtr>& rows) {
    // Rows equal in both values keep the order in which they were added, so the list does not
    // shuffle when it is rebuilt.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ZelkItemDataPtr& a, const ZelkItemDataPtr& b) {
                         if (a->getSortValue() != b->getSortValue())
                             return a->getSortValue() > b->getSortValue();
                         return a->getSecondSortValue() > b->getSecondSortValue();
                     });
}

}  // namespace

// Maps a position code to the text of its line and the ability type that measures strength there.
// The tests run from the highest bound down, so the order matters: 140 gives type 0, 60 gives type
// 1, 25 gives type 2 and 10 gives type 3.
MenuReplacePlayer::Line MenuReplacePlayer::lineOf(int code) {
    if (code >= 140) return {1015, 0};
    if (code >= 50) return {1017, 1};
    if (code >= 20) return {1016, 2};
    return {1018, 3};
}

bool MenuReplacePlayer::isOffered(const ks::Userteam& team, const ks::TeamFormation& formation,
                                  int position, const ks::Player& player) {
    for (const auto& entry : formation.TeamPositions.position2players) {
        // A card already placed is refused, including the one in the slot being filled.
        if (entry.second == player.PlayerId) return false;
        // The slot being filled is left out of the footballer test because its card would leave.
        // If it holds a card with UniqueID 500, another card with 500 is offered for this slot but
        // for no other. An id of 0 or less means an empty slot.
        if (entry.first == position || entry.second <= 0) continue;
        // A line-up never holds two cards of one footballer.
        auto other = team.Players.find(static_cast<int32_t>(entry.second));
        if (other != team.Players.end() && other->second.UniqueID == player.UniqueID) return false;
    }
    return true;
}

void MenuReplacePlayer::Show(ks::Userteam* team, ks::TeamFormation* formation,
                             ks::Player* slotPlayer, int position, bool captainMode,
                             bool guildMode) {
    // The formation is the one argument the screen cannot work without; the team and the slot's
    // card may be null. The pointers are stored as given, so what they point to must outlive the
    // screen.
    if (formation == nullptr) return;
    MenuReplacePlayer* screen = create_noinit();
    if (screen == nullptr) return;
    // These fields are set before doinit, because onInit refuses a null formation and builds its
    // list from the mode, slot and team.
    screen->team_ = team;
    screen->formation_ = formation;
    screen->slotPlayer_ = slotPlayer;
    screen->position_ = position;
    screen->captainMode_ = captainMode;
    screen->guildMode_ = guildMode;
    if (screen->doinit() == nullptr) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(screen);
}

MenuReplacePlayer::~MenuReplacePlayer() {
    // Balances the retain in onInit.
    if (tipsPopup_) tipsPopup_->release();
}

bool MenuReplacePlayer::onInit() {
    if (formation_ == nullptr) return false;
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    playActionWithTimes(captainMode_ ? "caption" : "player", 1);
    ui::setLabelText(this, "role", ui::textOf(captainMode_ ? kCaptainRoleText : kPlayerRoleText));
    // The slot may hold a card that the user's own team lacks, for example in a guild line-up.
    // Such a card can be neither improved nor removed from here.
    slotPlayerOwned_ = slotPlayer_ != nullptr &&
                       ui::data()->getUserTeam().Players.count(slotPlayer_->PlayerId) != 0;
    ui::showControl(this, "btnUpdate", slotPlayerOwned_);
    ui::showControl(this, "btnRemove", guildMode_ && !captainMode_ && slotPlayerOwned_);
    initPlayerList();
    // Tells the first onEnterExt that the list is fresh, so it is not built twice in a row.
    listBuilt_ = true;
    if (!captainMode_) {
        ui::showControl(this, "btnLeadSkill", false);
        if (auto* pitch = getControlByName<QuorvelLib::Actor>("formation")) {
            const std::string name = ui::data()->getFormatioName(formation_->FormationId);
            // A name the layout has no timeline for plays nothing.
            if (!name.empty()) pitch->playActionWithTimes(name, 1);
            engine::Node* special = pitch->getControlByName("nodeSpecialPos");
            // The layout names its position controls by code, so slot 20 is the control "20". It
            // is moved under "nodeSpecialPos" to stand out from the other positions.
            engine::Node* dock = pitch->getControlByName(std::to_string(position_));
            if (special) special->setVisible(true);
            if (special && dock && dock->getParent() != special) {
                // Removing the node drops its parent's reference; this one keeps it alive until
                // the new parent holds it.
                dock->retain();
                dock->removeFromParent();
                // Its old coordinates belonged to the former parent, so it is set to the origin of
                // the new one.
                dock->setPosition(engine::Vec2(0.f, 0.f));
                special->addChild(dock);
                dock->release();
            }
        }
    }
    tipsPopup_ = QuorvelLib::Actor::create(kTipsFile, this);
    // The popup is not in the scene until a lead skill is pressed and leaves it again in onHide,
    // so the screen holds its own reference.
    if (tipsPopup_) tipsPopup_->retain();
    return true;
}

void MenuReplacePlayer::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuReplacePlayer::onBack);
    // The cast picks the overload that takes a sender, as onUpdate is overloaded.
    registerMenuEventHandle("onUpdate", static_cast<void (MenuReplacePlayer::*)(engine::Ref*)>(
                                            &MenuReplacePlayer::onUpdate));
    registerMenuEventHandle("onRemove", &MenuReplacePlayer::onRemove);
    registerControlEventHandle("onLeadSkill", &MenuReplacePlayer::onLeadSkill);
    registerControlEventHandle("onHide", &MenuReplacePlayer::onHide);
    registerControlEventHandle("onSelectCard", &MenuReplacePlayer::onSelectPlayer);
    registerControlEventHandle("onPlayerDetail", &MenuReplacePlayer::onPlayerDetail);
}

QuorvelLib::ZelkGrid* MenuReplacePlayer::grid() const {
    return getControlByName<QuorvelLib::ZelkGrid>("grid");
}

// Returns a pointer into the team's map, which stays valid until that entry is erased. Null stands
// for both a missing team and an unknown id.
ks::Player* MenuReplacePlayer::teamPlayer(int playerId) const {
    if (!team_) return nullptr;
    auto found = team_->Players.find(playerId);
    return found == team_->Players.end() ? nullptr : &found->second;
}

int32_t MenuReplacePlayer::guildId() { return ui::data()->getMyGuild().GuildBase.Id; }

// ---- Entering and the list ---------------------------------------------------------

void MenuReplacePlayer::onEnterExt() {
    MenuCommon::onEnterExt();
    if (slotPlayer_) {
        // The guild line-up may carry an older copy of the user's card. Pointing at the user's own
        // entry makes growth done since then show here.
        if (guildMode_ && slotPlayerOwned_) {
            auto& own = ui::data()->getUserTeam().Players;
            auto fresh = own.find(slotPlayer_->PlayerId);
            if (fresh != own.end()) slotPlayer_ = &fresh->second;
        }
        MenuStorage::setPlayerCard(this, getControlByName("nodeCurPlayer"), *slotPlayer_, false,
                                   false, false, false);
        if (captainMode_) {
            const bool hasLead = !slotPlayer_->LeadSkills.empty();
            ui::showControl(this, "btnLeadSkill", hasLead);
            if (hasLead) {
                // onLeadSkill finds the card through this tag.
                if (engine::Node* button = getControlByName("btnLeadSkill"))
                    button->setTag(slotPlayer_->PlayerId);
                // The name is written only if the catalogue has the skill; otherwise the label
                // keeps its text.
                if (catalogueHasLeadSkill(*slotPlayer_))
                    ui::setLabelText(this, "leadSkill", leadSkillName(*slotPlayer_));
            }
        } else {
            const Line line = lineOf(position_);
            ui::setLabelText(this, "type", ui::textOf(line.text));
            const auto type = static_cast<PlayerAbilityTypes>(line.abilityType);
            // The strength is measured for the line of this slot, and the cast drops any fraction.
            // The list rows use the same line and ability, so the numbers can be compared.
            ui::setLabelText(this, "strength",
                             std::to_string(static_cast<long long>(
                                 ui::data()->getPlayerAbility(*slotPlayer_, type))));
        }
    }
    ui::showControl(this, "abilityNode", slotPlayer_ != nullptr);
    // The first entry uses the list from onInit and lowers the flag. Later entries, such as a
    // return from a growth screen, rebuild it with current values.
    if (listBuilt_)
        listBuilt_ = false;
    else
        initPlayerList();
}

void MenuReplacePlayer::initPlayerList() {
    if (!team_ || !formation_) return;
    std::vector<ZelkItemDataPtr> rows;
    if (captainMode_) {
        for (const auto& entry : formation_->TeamPositions.position2players) {
            // A captain is chosen from placed cards, so empty slots are skipped, as is the present
            // captain.
            if (entry.second <= 0 || entry.second == formation_->Captain) continue;
            ks::Player* player = teamPlayer(static_cast<int32_t>(entry.second));
            if (!player) continue;
            auto row = std::make_shared<ZelkItemData>();
            row->setCCBFile(kCaptainRowFile);
            // The row carries just the card's id; binding and selection use it to find the card in
            // the team again.
            row->setGUID(player->PlayerId);
            row->setSortValue(ui::data()->getPlayerSortValue(*player));
            const bool hasLead = !player->LeadSkills.empty();
            // A key names a control of the row and the property to set on it. A row without a lead
            // skill hides the button and gets no name.
            row->append("btnLeadSkill.Visible", hasLead);
            row->append("btnLeadSkill.Tag", player->PlayerId);
            if (hasLead) row->append("leadSkill.String", leadSkillName(*player).c_str());
            rows.push_back(row);
        }
        sortDescending(rows);
    } else {
        // Cards that do not suit the slot are gathered apart, so that they follow the suited ones
        // whatever their strength.
        std::vector<ZelkItemDataPtr> unsuited;
        for (auto& entry : team_->Players) {
            ks::Player& player = entry.second;
            if (!isOffered(*team_, *formation_, position_, player)) continue;
            // The position is clamped to the range of a short; 40000 becomes 32767 instead of
            // wrapping to a negative code.
            const bool fits = ui::data()->isPlayerFitPos(
                player, static_cast<short>(std::clamp(position_, -32768, 32767)));
            auto row = std::make_shared<ZelkItemData>();
            row->setCCBFile(kPlayerRowFile);
            row->setGUID(player.PlayerId);
            row->append("#animation", fits ? "suited" : "unsuited");
            // Set before the suitability test, so the tutorial can scroll to this card in either
            // part of the list.
            if (player.UniqueID == kTutorialUniqueId)
                QuorvelLib::ZelkTutorial::s_curScrollTargetGuid = player.PlayerId;
            if (!fits) {
                unsuited.push_back(row);
                continue;
            }
            // Stays 0 for a slot such as 15, which is neither 10 nor at least 20. All suited rows
            // then tie and keep the team's order.
            int strength = 0;
            if (position_ == kKeeperCode || position_ >= kFirstFieldCode) {
                const Line line = lineOf(position_);
                strength = static_cast<int>(ui::data()->getPlayerAbility(
                    player, static_cast<PlayerAbilityTypes>(line.abilityType)));
                row->append("type.String", ui::textOf(line.text).c_str());
            }
            row->append("strength.String", std::to_string(strength).c_str());
            row->setSortValue(strength);
            rows.push_back(row);
        }
        sortDescending(rows);
        // Appended after the sort, so the unsuited rows stay at the end in the team's order.
        rows.insert(rows.end(), unsuited.begin(), unsuited.end());
    }
    QuorvelLib::ZelkGrid* cards = grid();
    // The rows are dropped if the layout has no usable grid.
    if (!cards || !cards->getItemContainer()) return;
    cards->setColsCount(kColumns);
    cards->setRowInterval(kRowInterval);
    // Registered before the list is filled, so that cells bound during the fill already get their
    // card drawn.
    cards->registerEvent(10242, this, &MenuReplacePlayer::onListDataBind);
    ui::fillList(cards, this, rows,
                 ui::ListSetup().clear().withClip(true).animation(kNoAddAnimation));
}

void MenuReplacePlayer::onListDataBind(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    // The cell leads to its row and the row's id to the card. If a link is missing, the cell is
    // left as it is.
    ZelkItemData* row = cell ? cell->getLinkItemData() : nullptr;
    ks::Player* player = row ? teamPlayer(row->getGUID()) : nullptr;
    if (!player) return;
    MenuStorage::setPlayerCard(this, cell->getControlByName("card"), *player, false, false, false,
                               false);
    // The tutorial card's select button is registered under a fixed name, as the cell that shows
    // this card is known only when it is bound.
    if (player->UniqueID == kTutorialUniqueId) {
        if (engine::Node* button = cell->getControlByName("btnSelectCard"))
            regeisterControl("BackHem", button);
    }
}

// ---- Choosing ------------------------------------------------------------------------

void MenuReplacePlayer::onSelectPlayer(engine::Ref* sender, unsigned) {
    // The pressed control lies inside a row, so the row is found by going up through its parents.
    ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    ks::Player* player = row ? teamPlayer(row->getGUID()) : nullptr;
    if (!player) return;
    // Kept in a field because the change may happen later, after the comparison, the captain
    // question or a server reply.
    selectedPlayerId_ = row->getGUID();
    ui::data()->setNewPlayer(*player);
    // A comparison needs a card to compare with: the slot must be filled and its card known, and
    // in captain mode there must also be a captain. Otherwise the choice is carried out at once.
    if (!captainMode_ || formation_->Captain > 0) {
        const auto& positions = formation_->TeamPositions.position2players;
        auto at = positions.find(static_cast<int16_t>(position_));
        if (at != positions.end() && at->second > 0 && slotPlayer_) {
            QuorvelLib::ZelkTutorial::setTutorialParam("HasReplacePlayer", 1);
            // Both cards are handed over through GlobalData, the chosen one as new and the slot's
            // as current, before the comparison is created.
            ui::data()->setCurPlayer(*slotPlayer_);
            if (MenuPalyerCompare* compare = MenuPalyerCompare::create()) {
                ui::setTouch(false);
                QuorvelLib::Director::pushScene(compare);
            }
            // Nothing in the line-up has changed at this point.
            return;
        }
    }
    replacePlayer(false);
}

void MenuReplacePlayer::popTwice() {
    ui::setTouch(false);
    // A message box that ran this may still be drawn over the comparison
    // this frame: both screens live until the frame is over.
    for (QuorvelLib::Scene* scene : QuorvelLib::Director::s_sceneStack) {
        // Only this list and the scene above it are about to be popped, so the other scenes on the
        // stack need no extra reference.
        if (scene != this && scene != getChildScene()) continue;
        scene->retain();
        scene->autorelease();
    }
    QuorvelLib::Director::s_forceTransition = true;
    QuorvelLib::Director::popScene();
    // Raised again so that the second pop also runs with it, whatever the first did to the flag.
    QuorvelLib::Director::s_forceTransition = true;
    QuorvelLib::Director::popScene();
}

// Carries out the choice in selectedPlayerId_. fromCompare tells whether the comparison lies above
// this list and has to be closed as well.
void MenuReplacePlayer::replacePlayer(bool fromCompare) {
    if (!formation_) return;
    auto& positions = formation_->TeamPositions.position2players;
    if (guildMode_) {
        // A guild id of 0 or less means there is no guild to address, so the choice is only
        // logged.
        if (guildId() <= 0) {
            engine::log("MenuReplacePlayer: no guild to recommend a player to; nothing sent");
        } else if (captainMode_) {
            tr::setGuildTeamLeader::Request request;
            fillEnvelope(request);
            request.__set_GuildId(guildId());
            request.__set_LeaderPlayerId(selectedPlayerId_);
            sendStandardCall(kSetGuildTeamLeader, request);
        } else {
            sendRecommend(true);
        }
        // This list closes on the reply.
        if (fromCompare) {
            ui::setTouch(false);
            QuorvelLib::Director::s_forceTransition = true;
            QuorvelLib::Director::popScene();
        }
        return;
    }
    if (captainMode_) {
        formation_->__set_Captain(selectedPlayerId_);
    } else if (slotPlayer_ && slotPlayer_->PlayerId == formation_->Captain) {
        const std::string question = ui::textOf(kCaptainQuestionText);
        MessageBox::showYesNo("", question.c_str(), this, &MenuReplacePlayer::removeCaption,
                              nullptr);
        return;
    } else {
        // Writes straight into the caller's formation, adding the slot if it had no entry.
        positions[static_cast<int16_t>(position_)] = selectedPlayerId_;
    }
    if (fromCompare) {
        popTwice();
        return;
    }
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuReplacePlayer::removeCaption(engine::Ref*) {
    if (!formation_) return;
    // The captain is cleared because that card leaves the line-up in the next statement; -1 stands
    // for none.
    formation_->__set_Captain(-1);
    formation_->TeamPositions.position2players[static_cast<int16_t>(position_)] = selectedPlayerId_;
    popTwice();
}

void MenuReplacePlayer::onRemove(engine::Ref*) {
    // Removal exists for guild slots alone. The conditions are tested again here and do not rely
    // on the button being hidden.
    if (!guildMode_ || captainMode_ || !formation_) return;
    const auto& positions = formation_->TeamPositions.position2players;
    auto at = positions.find(static_cast<int16_t>(position_));
    // A slot that is absent or holds 0 or less has no card to remove.
    if (at == positions.end() || at->second <= 0) return;
    if (guildId() <= 0) {
        engine::log("MenuReplacePlayer: no guild to remove a player from; nothing sent");
        return;
    }
    // The request takes its card from selectedPlayerId_, so the slot's card becomes the selected
    // one.
    selectedPlayerId_ = static_cast<int>(at->second);
    sendRecommend(false);
}

void MenuReplacePlayer::sendRecommend(bool recommend) {
    // Remembered until the reply, where onGuildReply uses it to choose between emptying the slot
    // and filling it. The slot is named by position_, which both request and reply handling use.
    removing_ = !recommend;
    tr::recommendGuildPlayer::Request request;
    fillEnvelope(request);
    request.__set_PlayerId(selectedPlayerId_);
    request.__set_PositionId(static_cast<int16_t>(position_));
    request.__set_GuildId(guildId());
    request.__set_RecommendResult(recommend ? tr::recommendGuildPlayer::RECOMMEND_RESULT::RECOMMEND
                                            : tr::recommendGuildPlayer::RECOMMEND_RESULT::REMOVE);
    sendStandardCall(kRecommendGuildPlayer, request);
}

// ---- Replies -----------------------------------------------------------------------------

void MenuReplacePlayer::solveFinished(HttpResponce* record) {
    // The two guild calls share one handler, with the flag telling which reply type to read. Other
    // replies go to the base class.
    if (isReplyOf(record, kRecommendGuildPlayer))
        onGuildReply(record, false);
    else if (isReplyOf(record, kSetGuildTeamLeader))
        onGuildReply(record, true);
    else
        MenuCommon::solveFinished(record);
}

void MenuReplacePlayer::onGuildReply(HttpResponce* record, bool leader) {
    int result = 0;
    std::string message;
    // Declared outside the branches because its player states are needed after the result check,
    // while the captain reply is finished with once its result and message are copied.
    tr::recommendGuildPlayer::Response recommended;
    if (leader) {
        tr::setGuildTeamLeader::Response reply;
        if (!readReply(record, reply)) return;
        result = reply.Result;
        message = reply.Message;
    } else {
        if (!readReply(record, recommended)) return;
        result = recommended.Result;
        message = recommended.Message;
    }
    // On a refusal the server's message is shown and the list stays open with the line-up
    // unchanged, so another card can be chosen.
    if (result != 0) {
        MessageBox::showOk("", message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    if (!formation_) return;
    auto& positions = formation_->TeamPositions.position2players;
    if (leader) {
        formation_->__set_Captain(selectedPlayerId_);
    } else {
        // An empty list is not passed on, so the states already held are kept.
        if (!recommended.PlayersState.empty())
            ui::data()->setPlayerStates(recommended.PlayersState);
        ks::Userteam& guildTeam = ui::data()->getMyGuild().GuildTeam;
        if (removing_) {
            // The id is copied before the erase, since slotPlayer_ may point at the erased entry
            // and the id is needed again for the captain test.
            const int gone = slotPlayer_ ? slotPlayer_->PlayerId : selectedPlayerId_;
            guildTeam.Players.erase(gone);
            // The slot keeps its entry with -1, which the other methods read as empty.
            positions[static_cast<int16_t>(position_)] = -1;
            // A removed card cannot stay captain.
            if (formation_->Captain == gone) formation_->__set_Captain(-1);
        } else {
            const auto& own = ui::data()->getUserTeam().Players;
            auto player = own.find(selectedPlayerId_);
            // The guild team gets a copy of the user's card, so that the id placed in the slot can
            // be found there.
            if (player != own.end()) guildTeam.Players[selectedPlayerId_] = player->second;
            positions[static_cast<int16_t>(position_)] = selectedPlayerId_;
        }
    }
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

// ---- Tips and shortcuts ----------------------------------------------------------------

void MenuReplacePlayer::onLeadSkill(engine::Ref* sender, unsigned) {
    // The button's tag holds the card's id, set in onEnterExt for the slot's card and in the rows
    // for the candidates.
    auto* node = dynamic_cast<engine::Node*>(sender);
    ks::Player* player = node ? teamPlayer(node->getTag()) : nullptr;
    if (!player || !tipsPopup_) return;
    const auto& opening = ui::data()->getGlobalVals().SkillRankDic;
    auto slot = opening.find(kLeadSkillSlot);
    // Without a required rank for this skill slot no tip is shown.
    if (slot == opening.end()) return;
    const int rank = slot->second;
    // A card below the required rank is shown that rank instead of the skill. The wording depends
    // on RankMax: with rank 5 required, a card limited to 4 gets the first text and one limited to
    // 5 or more the second.
    if (player->Rank < rank) {
        tipsPopup_->playActionWithTimes("rank", 1);
        MenuStorage::setCardRank(this, tipsPopup_->getControlByName("rank"), rank, -1, false, true);
        ui::setLabelText(tipsPopup_, "upto",
                         player->RankMax < rank ? "\xE7\xAA\x81\xE7\xA0\xB4\xE8\x87\xB3"
                                                : "\xE8\xBF\x9B\xE5\x8C\x96\xE8\x87\xB3");
    } else {
        MenuUpdateSkill::SkillInfo info = MenuUpdateSkill::getSkillInfo(*player, kLeadSkillSlot);
        // A skill without a description gives an empty text here.
        ui::setLabelText(tipsPopup_, "string", info["desc"]);
        tipsPopup_->playActionWithTimes("Default Timeline", 1);
    }
    if (engine::Node* tips = tipsPopup_->getControlByName("tips")) {
        engine::Node* frame = tipsPopup_->getControlByName("frame");
        const engine::Size size = frame ? frame->getContentSize() : engine::Size(0.f, 0.f);
        using QuorvelLib::ScreenMetrics;
        // Half the width the tip needs, with a margin of 3. For a frame 300 wide and a difference
        // of 40 between the two metrics, it is 340 / 2 + 3 = 173.
        const float hx =
            (size.width + ScreenMetrics::s_ccbFullWidth - ScreenMetrics::s_winFrameWidth) / 2.f +
            3.f;
        const engine::Vec2 at = worldPosition(node);
        // The frame stays on the screen; on a screen too small for it the
        // lower edge wins.
        const float x = std::max(hx, std::min(at.x, ScreenMetrics::s_designWidth - hx));
        // The height works the same way without a margin: a frame 200 high on a design height of
        // 640 keeps y between 100 and 540.
        const float y = std::max(size.height / 2.f,
                                 std::min(at.y, ScreenMetrics::s_designHeight - size.height / 2.f));
        tips->setPosition(engine::Vec2(x, y));
    }
    // The tip may still be up from an earlier press, and a node can have one parent at a time, so
    // it is detached before it is added again.
    if (tipsPopup_->getParent()) tipsPopup_->removeFromParent();
    addChild(tipsPopup_);
}

void MenuReplacePlayer::onHide(engine::Ref*, unsigned) {
    // Taking the popup off the screen does not destroy it, thanks to the reference from onInit;
    // the next press shows it again.
    if (tipsPopup_ && tipsPopup_->getParent()) tipsPopup_->removeFromParent();
}

void MenuReplacePlayer::onUpdate(engine::Ref*) {
    if (!slotPlayer_) return;
    QuorvelLib::ZelkTutorial::setTutorialParam("HasPlayerUpdate", 1);
    // This screen is passed as the caller so that a level message can appear on it. The growth
    // screens find the card by id in the user's own squad, which is why the button depends on
    // slotPlayerOwned_.
    MenuPlayerUpdate::EnterPlayerUpdateMenu(this, slotPlayer_->PlayerId);
}

void MenuReplacePlayer::onPlayerDetail(engine::Ref*, unsigned) {
    if (!slotPlayer_) return;
    // The card and the open mode are both set before the detail screen is created.
    ui::data()->setCurPlayer(*slotPlayer_);
    MenuPlayerDetail::s_openMode = 2;
    if (MenuPlayerDetail* detail = MenuPlayerDetail::create()) {
        ui::setTouch(false);
        QuorvelLib::Director::pushScene(detail);
    }
}

void MenuReplacePlayer::onBack(engine::Ref*) {
    // Leaves without touching the formation; a card chosen but not yet confirmed is simply
    // forgotten.
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
