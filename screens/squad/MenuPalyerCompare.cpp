/*
 * Builds one panel for the client state's new player and one for its current player, both through
 * setPlayerDetail, so both records must be set before onInit runs. Each panel carries a tag, which
 * onSkill later reads to tell whose skill was tapped. One tips popup is created up front, retained
 * for the life of the screen and moved in and out of the node tree by onSkill and onHide.
 * onReplace changes nothing itself: it calls the player list that is this screen's parent scene.
 */
#include "screens/squad/MenuPalyerCompare.h"

#include <cstdlib>
#include <string>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/StringUtils.h"
#include "screens/squad/MenuReplacePlayer.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuUpdateSkill.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
using QuorvelLib::string_format;

constexpr int kClosedSlotText = 509;
constexpr int kNeverOpensText = 347;
constexpr int kOpensLaterText = 348;
constexpr int kSlotCount = 5;

// The fraction is cut off, not rounded: 87.9 becomes "87".
std::string whole(double value) { return std::to_string(static_cast<long long>(value)); }

// The skill a slot holds, or null: the first passive, the first or second
// active, the first lead and the first legend skill.
const ks::Skill* slotSkill(const ks::Player& player, int slot) {
    // The pointer leads into the player's own list, so it must not outlive a change to that list.
    // A list too short gives null: with one active skill, slot 2 is empty.
    auto at = [](const std::vector<ks::Skill>& list, size_t index) -> const ks::Skill* {
        return index < list.size() ? &list[index] : nullptr;
    };
    switch (slot) {
        case 0:
            return at(player.PassiveSkills, 0);
        case 1:
            return at(player.ActiveSkills, 0);
        case 2:
            return at(player.ActiveSkills, 1);
        case 3:
            return at(player.LeadSkills, 0);
        case 4:
            return at(player.LegendSkills, 0);
        default:
            return nullptr;
    }
}

bool catalogueKnows(const ks::Skill& skill, int slot) {
    const ks::SkillSystem& skills = ui::data()->getSkillSystem();
    const auto id = static_cast<int16_t>(MenuUpdateSkill::catalogueSkillId(skill.Id));
    // Slots 1 and 2 hold active skills; the lead and legend slots are looked up among the passive
    // ones, like slot 0.
    if (slot == 1 || slot == 2) return skills.ActiveSkills.count(id) != 0;
    return skills.PassiveSkills.count(id) != 0;
}

engine::Vec2 worldPosition(engine::Node* node) {
    engine::Node* parent = node ? node->getParent() : nullptr;
    // A node's position is relative to its parent, so the parent converts it. Without a parent the
    // position is taken as it stands.
    return parent ? parent->convertToWorldSpace(node->getPosition())
                  : (node ? node->getPosition() : engine::Vec2());
}

}  // namespace

MenuPalyerCompare::~MenuPalyerCompare() {
    // Gives back the reference taken in onInit.
    if (tipsPopup_) tipsPopup_->release();
}

bool MenuPalyerCompare::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    setPlayerDetail(getControlByName("newPlayer"), ui::data()->getNewPlayer(), true);
    setPlayerDetail(getControlByName("curPlayer"), ui::data()->getCurPlayer(), false);
    tipsPopup_ = QuorvelLib::Actor::create(kTipsFile, this);
    // Between taps the popup has no parent to hold it, so this reference is what keeps it alive.
    if (tipsPopup_) tipsPopup_->retain();
    return true;
}

void MenuPalyerCompare::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuPalyerCompare::onBack);
    registerMenuEventHandle("onReplace", &MenuPalyerCompare::onReplace);
    registerControlEventHandle("onSkill", &MenuPalyerCompare::onSkill);
    registerControlEventHandle("onHide", &MenuPalyerCompare::onHide);
}

void MenuPalyerCompare::setPlayerDetail(engine::Node* holder, ks::Player& player, bool isNew) {
    if (!holder) return;
    QuorvelLib::ZelkItem* panel = QuorvelLib::ZelkItem::create();
    panel->loadCCB(kPanelFile, this);
    panel->setTag(isNew ? kNewPanel : kCurrentPanel);
    holder->addChild(panel);
    GlobalData* state = ui::data();
    ui::setLabelText(panel, "playerName", player.Name);
    ui::setLabelText(panel, "level", std::to_string(player.Level));
    ui::setLabelText(panel, "flair", std::to_string(state->getPlayerFlair(player)));
    MenuStorage::setCardRank(this, panel->getControlByName("rank"), player.Rank, player.RankMax,
                             false, false);
    // The index is cast to PlayerAbilityTypes below, so these names must stay in the order of that
    // enum's values.
    const char* abilities[] = {"Attack", "Control", "Defence", "GKAbility"};
    for (int type = 0; type < 4; ++type)
        ui::setLabelText(
            panel, abilities[type],
            whole(state->getPlayerAbility(player, static_cast<PlayerAbilityTypes>(type))));
    state->setAvatar(player.Profile.c_str(), panel, nullptr);
    for (const auto& entry : state->getGlobalVals().SkillRankDic) {
        const int slot = entry.first;
        auto* name =
            panel->getControlByName<QuorvelLib::ZelkLabel>(string_format("skillName%d", slot));
        engine::Node* node = panel->getControlByName(string_format("skill%d", slot));
        // The map gives each slot's opening rank. With an opening rank of 4, a player of rank 3
        // sees the slot closed and one of rank 4 sees its skill.
        if (player.Rank < entry.second) {
            ui::setLabelText(name, ui::textOf(kClosedSlotText));
            if (node) QuorvelLib::shaderGray(node);
            continue;
        }
        MenuUpdateSkill::SkillInfo info = MenuUpdateSkill::getSkillInfo(player, slot);
        ui::setLabelText(name, info["namelevel"]);
        // Looked up with find, as a missing rank must become -1 rather than an empty text that
        // reads as 0.
        auto rank = info.find("rank");
        if (name)
            state->setSkillCOlor(name, rank == info.end() ? -1 : std::atoi(rank->second.c_str()));
    }
}

void MenuPalyerCompare::onSkill(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || !tipsPopup_) return;
    const int slot = node->getTag();
    QuorvelLib::ZelkItem* panel = QuorvelLib::ZelkItem::findParentZelkItem(node);
    // A control outside a panel counts as the current player's.
    ks::Player& player = panel && panel->getTag() == kNewPanel ? ui::data()->getNewPlayer()
                                                               : ui::data()->getCurPlayer();
    const ks::Skill* skill = slotSkill(player, slot);
    // The rank tip is meant for a known slot without a skill, so a tag outside 0..4 takes this
    // branch too.
    if (skill || slot < 0 || slot >= kSlotCount) {
        if (skill && catalogueKnows(*skill, slot))
            ui::setLabelText(tipsPopup_, "string",
                             MenuUpdateSkill::getSkillEffectString(
                                 player, slot, MenuUpdateSkill::catalogueSkillId(skill->Id),
                                 skill->Level, nullptr));
        tipsPopup_->playActionWithTimes("Default Timeline", 1);
    } else {
        tipsPopup_->playActionWithTimes("rank", 1);
        const auto& opening = ui::data()->getGlobalVals().SkillRankDic;
        auto at = opening.find(static_cast<int16_t>(slot));
        const int rank = at == opening.end() ? 0 : at->second;
        MenuStorage::setCardRank(this, tipsPopup_->getControlByName("rank"), rank, -1, false, true);
        // The highest rank the player can reach decides the text: for a slot opening at rank 5, a
        // RankMax of 4 means never and a RankMax of 5 means later.
        ui::setLabelText(tipsPopup_, "upto",
                         ui::textOf(player.RankMax < rank ? kNeverOpensText : kOpensLaterText));
    }
    if (engine::Node* tips = tipsPopup_->getControlByName("tips"))
        tips->setPosition(worldPosition(node));
    // A node can have only one parent, so a popup still showing from an earlier tap must be
    // detached before it is added again.
    if (tipsPopup_->getParent()) tipsPopup_->removeFromParent();
    addChild(tipsPopup_);
}

void MenuPalyerCompare::onHide(engine::Ref*, unsigned) {
    if (tipsPopup_ && tipsPopup_->getParent()) tipsPopup_->removeFromParent();
}

void MenuPalyerCompare::onReplace(engine::Ref*) {
    // Works only when the scene below is the player list; under another scene the tap does
    // nothing.
    auto* list = dynamic_cast<MenuReplacePlayer*>(getParentScene());
    if (!list) return;
    QuorvelLib::ZelkTutorial::setTutorialParam("HasReplacePlayerDetail", 1);
    list->replacePlayer(true);
}

void MenuPalyerCompare::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
