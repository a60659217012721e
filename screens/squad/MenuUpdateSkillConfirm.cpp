/*
 * Shows one skill slot at its current and next level with the price of the step, and changes local
 * data only after the server has accepted the level-up. The slot, skill id, level index and name
 * must be set before onInit runs, because it fills the labels and the price once from them.
 * showPrice leaves the amounts in Coin_ and Drug_; onOk checks the balance against them and
 * onSkillUp later subtracts the same amounts. The reply to onOk's call arrives through
 * solveFinished, which hands it to onSkillUp and passes other replies to the base class.
 */
#include "screens/squad/MenuUpdateSkillConfirm.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "screens/squad/MenuUpdateSkill.h"
#include "screens/squad/SkillUpdateDelegate.h"
#include "screens/squad/SkillValueText.h"
#include "screens/squad/SquadControls.h"
#include "skillUp_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kRefusedTitleText = 110;

// The order a line's placeholders are looked for; clearing removes r
// before b.
constexpr char kValueOrder[] = {'a', 'd', 'c', 'k', 'b', 'r', 'p', 'v'};
constexpr char kClearOrder[] = {'a', 'd', 'c', 'k', 'r', 'b', 'p', 'v'};

float valueOf(std::map<char, float>* values, char key) {
    if (!values) return 0.f;
    auto found = values->find(key);
    return found == values->end() ? 0.f : found->second;
}

// The price list of a slot's kind of skill; null for a slot that is none.
const std::vector<ks::skillLevelCostItem>* costList(int slot) {
    const ks::skillLevelCost& costs =
        GlobalData::sharedGlobalData()->getGlobalVals().SkillLevelCostDef;
    switch (slot) {
        case 0:
            return &costs.PassiveSkill;
        case 1:
        case 2:
            return &costs.ActiveSkill;
        case 3:
            return &costs.LeadSkill;
        case 4:
            return &costs.LegendSkill;
        default:
            return nullptr;
    }
}

// The entry at index of the list, when it holds one.
ks::Skill* entryAt(std::vector<ks::Skill>& list, size_t index) {
    return index < list.size() ? &list[index] : nullptr;
}

// The sum is formed in 64 bits and narrowed through clampTo, since at level 127 the result 128 no
// longer fits an int8_t. A null skill, which entryAt gives for a list that is too short, is
// ignored.
void raise(ks::Skill* skill) {
    if (skill) skill->__set_Level(clampTo<int8_t>(static_cast<int64_t>(skill->Level) + 1));
}

}  // namespace

bool MenuUpdateSkillConfirm::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    // SkillLevel_ counts from zero while the shown level counts from one: index 4 gives "Lv.5"
    // here and "Lv.6" for the next level.
    ui::setLabelText(this, "crtName",
                     MenuUpdateSkill::getNameWithLevel(SkillName_.c_str(), SkillLevel_ + 1));
    ui::setLabelText(this, "nextName",
                     MenuUpdateSkill::getNameWithLevel(SkillName_.c_str(), SkillLevel_ + 2));
    showEffectLines();
    showPrice();
    return true;
}

void MenuUpdateSkillConfirm::showEffectLines() {
    ks::Player& player = GlobalData::sharedGlobalData()->getCurPlayer();
    const MenuUpdateSkill::SkillInfo info = MenuUpdateSkill::getSkillInfo(player, SkillType_);
    // "oridesc" is absent when the slot is locked, empty or not in the catalogue, and the template
    // is then an empty string.
    auto raw = info.find("oridesc");
    const std::string templateText = raw == info.end() ? std::string() : raw->second;
    std::shared_ptr<std::vector<std::string>> lines = QuorvelLib::split(templateText.c_str(), '|');
    // The number of lines picks the animation, so "x|y|z" plays "effect3". The labels filled below
    // share the prefix but count from 0.
    playActionWithTimes(QuorvelLib::string_format("effect%d", static_cast<int>(lines->size())), 1);

    std::map<char, float> now;
    std::map<char, float> next;
    // Both calls are made for the maps they fill; the returned texts are dropped. Past the last
    // level the values repeat: with {10, 20} and index 1, both columns show 20.
    MenuUpdateSkill::getSkillEffectString(player, SkillType_, SkillId_, SkillLevel_, &now);
    MenuUpdateSkill::getSkillEffectString(player, SkillType_, SkillId_, SkillLevel_ + 1, &next);
    for (size_t i = 0; i < lines->size(); ++i) {
        const int index = static_cast<int>(i);
        const char* line = (*lines)[i].c_str();
        ui::setLabelText(this, QuorvelLib::string_format("effect%d", index),
                         clearEffectString(line));
        ui::setLabelText(this, QuorvelLib::string_format("crtVal%d", index),
                         getEffectValueString(line, &now));
        ui::setLabelText(this, QuorvelLib::string_format("nextVal%d", index),
                         getEffectValueString(line, &next));
    }
}

void MenuUpdateSkillConfirm::showPrice() {
    const std::vector<ks::skillLevelCostItem>* list = costList(SkillType_);
    // The current level index selects the price of leaving that level, so entry 0 pays for going
    // from Lv.1 to Lv.2. With 9 entries, index 9 has no price and onOk will refuse to send.
    hasPrice_ = list && SkillLevel_ >= 0 && static_cast<size_t>(SkillLevel_) < list->size();
    if (!hasPrice_) {
        engine::log("skill level-up: no price for slot %d at level index %d", SkillType_,
                    SkillLevel_);
        ui::setLabelText(this, "costCoin", kUnknownPrice);
        ui::setLabelText(this, "costDrug", kUnknownPrice);
        return;
    }
    const ks::skillLevelCostItem& item = (*list)[static_cast<size_t>(SkillLevel_)];
    setCoin(item.SoftMoney);
    setDrug(item.SkillDrug);
    ui::setLabelText(this, "costCoin", std::to_string(Coin_));
    ui::setLabelText(this, "costDrug", std::to_string(Drug_));
}

void MenuUpdateSkillConfirm::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuUpdateSkillConfirm::onBack);
    registerMenuEventHandle("onOk", &MenuUpdateSkillConfirm::onOk);
}

void MenuUpdateSkillConfirm::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuUpdateSkillConfirm::onOk(engine::Ref* sender) {
    // Without a price showPrice has not filled Coin_ and Drug_, so the balance checks below would
    // pass or fail on amounts that mean nothing.
    if (!hasPrice_) {
        engine::log("skill level-up: not sent, the level-up has no price");
        return;
    }
    auto* node = dynamic_cast<engine::Node*>(sender);
    // Coins are checked first and a shortage returns at once, so at most one of the two shortages
    // is handled per press.
    if (!checkIsCoinEnough(node, Coin_, true)) return;
    if (!checkIsSkillDrugEnough(node, Drug_, true)) return;
    tr::skillUp::Request request;
    fillEnvelope(request);
    request.__set_TargetPlayerId(GlobalData::sharedGlobalData()->getCurPlayer().PlayerId);
    // The server names the slot, not the skill.
    request.__set_SkillId(static_cast<int8_t>(SkillType_));
    sendStandardCall(kSkillUp, request);
}

void MenuUpdateSkillConfirm::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kSkillUp)) {
        onSkillUp(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

void MenuUpdateSkillConfirm::onSkillUp(HttpResponce* record) {
    tr::skillUp::Response reply;
    if (!readReply(record, reply)) return;
    // A refusal shows the server's message and keeps this screen open; no level has been raised
    // and nothing deducted at this point.
    if (reply.Result != 0) {
        const std::string title = ui::textOf(kRefusedTitleText);
        ConfirmDialog::confirm(title.c_str(), reply.Message.c_str(), ConfirmDialog::kOk, nullptr, 0,
                               0);
        return;
    }
    // The card is raised before the delegate is told, so a delegate that rereads the current card
    // finds the new level. The scene is popped last, after this object has been passed to the
    // delegate.
    raiseSlotLevel();
    if (Delegate_) Delegate_->updateSkill(this, SkillType_);
    GlobalData* data = GlobalData::sharedGlobalData();
    data->setPlayerStates(reply.PlayersState);
    ks::Userbase& user = data->getUserbase();
    // The price is widened before it is negated, so the sign change cannot overflow an int.
    addSaturated(user.SoftMoney, -static_cast<int64_t>(Coin_));
    addSaturated(user.SkillDrug, -static_cast<int64_t>(Drug_));
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

// Raises the slot's entry in both the plain and the Max list. getSkillInfo reads the Max lists, so
// raising only the plain one would leave its texts at the old level.
void MenuUpdateSkillConfirm::raiseSlotLevel() {
    ks::Player& player = GlobalData::sharedGlobalData()->getCurPlayer();
    switch (SkillType_) {
        case 0:
            raise(entryAt(player.PassiveSkills, 0));
            raise(entryAt(player.MaxPassiveSkills, 0));
            break;
        case 1:
        case 2: {
            // Both active slots live in one list: slot 1 is entry 0 and slot 2 is entry 1.
            const size_t index = SkillType_ == 1 ? 0 : 1;
            raise(entryAt(player.ActiveSkills, index));
            raise(entryAt(player.MaxActiveSkills, index));
            break;
        }
        case 3:
            raise(entryAt(player.LeadSkills, 0));
            raise(entryAt(player.MaxLeadSkills, 0));
            break;
        case 4:
            raise(entryAt(player.LegendSkills, 0));
            raise(entryAt(player.MaxLegendSkills, 0));
            break;
        default:
            break;
    }
}

std::string MenuUpdateSkillConfirm::getEffectValueString(const char* line,
                                                         std::map<char, float>* values) {
    const std::string text = line ? line : "";
    // The whole letter order is tried with "%" before it is tried without, and the order of
    // kValueOrder decides, not the position in the line. For "$a for $b%" the result is therefore
    // b's value followed by "%".
    for (const char* suffix : {"%", ""}) {
        for (char key : kValueOrder) {
            const std::string placeholder = std::string("$") + key + suffix;
            if (text.find(placeholder) != std::string::npos)
                return skillValueText(valueOf(values, key)) + suffix;
        }
    }
    return "";
}

std::string MenuUpdateSkillConfirm::clearEffectString(const char* line) {
    std::string text = line ? line : "";
    // The "%" forms go first; removing "$a" from "$a%" beforehand would leave a stray "%" in the
    // label. "Power +$a%" becomes "Power +".
    for (const char* suffix : {"%", ""}) {
        for (char key : kClearOrder)
            text = QuorvelLib::replace(text, std::string("$") + key + suffix, "");
    }
    return text;
}

}  // namespace ferv
