/*
 * Finds the players of club 0 who lost their duels in the last match and lists them with a
 * sentence, a bar and ways to improve the team. findWeakPoints() condenses the round records into
 * one entry per player and role, analysisRows() joins these with the cards of the current club 0,
 * and refreshAnalysisList() shows them. The rows carry the player id as guid and as button tag,
 * and the tap handlers use it to find the player again. Match record and club are both read from
 * GlobalData, so they must belong to the same match.
 */
#include "match/MenuMatchAnalysis.h"

#include <algorithm>
#include <map>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Director.h"
#include "match/AClub.h"
#include "match/APlayer.h"
#include "match/BattleNodeHelpers.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"
#include "screens/shop/MenuGachaNew.h"
#include "screens/shop/MenuShopPlayerPack.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuPlayerUpdate.h"

namespace ferv {

// Text ids by goal difference, from -5 at index 0 to +5 at index 10; a draw is index 5.
const int resultname[11] = {327, 328, 329, 330, 331, 252, 332, 333, 334, 335, 336};
// Two runs of six text ids: indexes 0 to 5 for the goals of club 0, 6 to 11 for those of club 1.
const int appraise[12] = {315, 316, 317, 318, 319, 320, 321, 322, 323, 324, 325, 326};

namespace {

namespace ks = kickvale::structs;

struct Duel {
    int attacker;
    double attack;
    int defender;
    double defence;
};

// Each step adds double-precision powers to a single-precision sum.
// A power that is not a number adds nothing; the sum stays within the float range.
void add(float& sum, double value) { sum = ferv::finiteFloat(sum + ferv::finiteOr(value)); }

// Books one lost duel. Deficit and own power are summed over the same duels, so that shortfall()
// can set one against the other.
void lose(MenuMatchAnalysis::WeakPoint& point, double deficit, double own) {
    ++point.count;
    add(point.deficit, deficit);
    add(point.ownPower, own);
}

}  // namespace

std::vector<MenuMatchAnalysis::WeakPoint> MenuMatchAnalysis::findWeakPoints(
    const ks::GameResult& result) {
    // Kept apart by role, so a player who lost both as defender and as attacker gets two entries.
    // The maps also order the result: defenders first, each group by ascending id.
    std::map<int, WeakPoint> defenders;
    std::map<int, WeakPoint> attackers;
    for (const ks::RoundRecord& r : result.RoundRecords) {
        const Duel duels[3] = {{r.AttackPlayer0, r.AttackPower0, r.DefendPlayer0, r.DefendPower0},
                               {r.AttackPlayer1, r.AttackPower1, r.DefendPlayer1, r.DefendPower1},
                               {r.AttackPlayer2, r.AttackPower2, r.DefendPlayer2, r.DefendPower2}};
        // Club 1 attacks, so the defenders belong to club 0 and are the ones judged; in the other
        // branch its attackers are.
        if (r.AttackClub != 0) {
            for (const Duel& d : duels) {
                if (d.defender <= 0) continue;
                // Ties go to the attacker.
                if (d.defence > d.attack) break;
                WeakPoint& point = defenders[d.defender];
                point.playerId = d.defender;
                point.defending = true;
                lose(point, d.attack - d.defence, d.defence);
            }
        } else {
            for (const Duel& d : duels) {
                // Skips empty slots and won duels, ties included. Only the first attacker who is
                // stopped gets booked, hence the break below.
                if (d.attacker <= 0 || d.defence <= d.attack) continue;
                WeakPoint& point = attackers[d.attacker];
                point.playerId = d.attacker;
                lose(point, d.defence - d.attack, d.attack);
                break;
            }
        }
    }
    std::vector<WeakPoint> points;
    for (const auto& [id, point] : defenders) points.push_back(point);
    for (const auto& [id, point] : attackers) points.push_back(point);
    return points;
}

float MenuMatchAnalysis::shortfall(const WeakPoint& point) {
    // A player without any power of his own counts as the full 100, which also avoids dividing by
    // zero.
    if (point.ownPower == 0.f) return 100.f;
    // A deficit of 30 against an own power of 120 gives 25; 200 against 150 would give 133 and is
    // cut to 100.
    return std::min(100.f, point.deficit * 100.f / point.ownPower);
}

// A 3:1 result gives resultname[7] = 333, appraise[3] = 318 and appraise[7] = 322.
void MenuMatchAnalysis::overallTexts(int score0, int score1, int ids[3]) {
    // The tables end at five goals each way; larger results read as five.
    ids[0] = resultname[std::clamp(score0 - score1, -5, 5) + 5];
    ids[1] = appraise[std::clamp(score0, 0, 5)];
    ids[2] = appraise[6 + std::clamp(score1, 0, 5)];
}

bool MenuMatchAnalysis::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(false);
    const ks::GameResult& result = GlobalData::sharedGlobalData()->getGameResult();
    int ids[3];
    overallTexts(result.Score0, result.Score1, ids);
    battlenodes::setText(
        this, "overall",
        QuorvelLib::string_format("%s,%s。%s", ui::textOf(ids[0]).c_str(),
                                  ui::textOf(ids[1]).c_str(), ui::textOf(ids[2]).c_str()));
    refreshAnalysisList();
    return true;
}

std::vector<QuorvelLib::ZelkItemDataPtr> MenuMatchAnalysis::analysisRows() {
    GlobalData* data = GlobalData::sharedGlobalData();
    std::shared_ptr<AClub> club = data->getCurrentClub0();
    // Stays -1 when there is no club, formation or keeper entry. findWeakPoints() yields only
    // positive ids, so -1 matches nobody and each defender gets the ordinary defender text.
    int keeper = -1;
    if (club != nullptr) {
        ks::Userteam& team = club->getTeamData();
        auto formation = team.Formations.find(team.CurrentFormationId);
        if (formation != team.Formations.end()) {
            const auto& positions = formation->second.TeamPositions.position2players;
            // The player id is the low 32 bits of the stored value: 0x200000007 gives 7.
            auto at = positions.find(kKeeperPosition);
            if (at != positions.end()) keeper = static_cast<int32_t>(at->second & 0xffffffff);
        }
    }
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (const WeakPoint& point : findWeakPoints(data->getGameResult())) {
        std::shared_ptr<APlayer> player =
            club != nullptr ? club->getPlayer(point.playerId) : nullptr;
        // A player the club does not hold still gets a row, built from a default card.
        ks::Player card = player != nullptr ? player->getPlayerData() : ks::Player();
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        row->setGUID(point.playerId);
        QuorvelLib::ZelkItemData face;
        face.setCCBFile(kCardFile);
        data->setPlayerCardData(card, &face, "");
        // onCardPlayer() gets the tapped button and reads the id from this tag, while
        // onUpdatePlayer() goes by the row's guid.
        face.append<int>("btnCardPlayer.Tag", point.playerId);
        row->append<QuorvelLib::ZelkItemData>("player.Item", face);
        const int format = !point.defending           ? kAttackerText
                           : point.playerId == keeper ? kKeeperText
                                                      : kDefenderText;
        // The format is a table entry: only a name and a count can be read.
        const std::string sentence = ui::formatText(format, {card.Name, point.count});
        row->append<const char*>("analysis.String", sentence.c_str());
        row->append<float>("pb.Length", shortfall(point));
        rows.push_back(row);
    }
    return rows;
}

void MenuMatchAnalysis::refreshAnalysisList() {
    std::vector<QuorvelLib::ZelkItemDataPtr> rows = analysisRows();
    // Done before the list is looked up, so the hint is right even in a layout without the list.
    battlenodes::showNode(getControlByName("noweakpoint"), rows.empty());
    auto* list = getControlByName<QuorvelLib::ZelkList>("lstDetail");
    if (list == nullptr) return;
    ui::fillList(list, this, rows, ui::ListSetup().clear().animation(-1));
}

void MenuMatchAnalysis::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerControlEventHandle("onCardPlayer", &MenuMatchAnalysis::onCardPlayer);
    // The event name differs from the method: "onUpdate" here is a tap on a row's button, not the
    // frame update.
    registerMenuEventHandle("onUpdate", &MenuMatchAnalysis::onUpdatePlayer);
    registerMenuEventHandle("onGacha", &MenuMatchAnalysis::onGacha);
    registerMenuEventHandle("onBuy", &MenuMatchAnalysis::onBuy);
}

void MenuMatchAnalysis::onCardPlayer(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    std::shared_ptr<AClub> club = GlobalData::sharedGlobalData()->getCurrentClub0();
    if (node == nullptr || club == nullptr) return;
    std::shared_ptr<APlayer> player = club->getPlayer(node->getTag());
    if (player == nullptr) return;
    // The detail screen is created without arguments, so the card and the open mode are set before
    // create().
    GlobalData::sharedGlobalData()->setCurPlayer(player->getPlayerData());
    MenuPlayerDetail::s_openMode = 2;
    ui::setTouch(false);
    if (MenuPlayerDetail* detail = MenuPlayerDetail::create())
        QuorvelLib::Director::pushScene(detail);
}

void MenuMatchAnalysis::onUpdatePlayer(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    std::shared_ptr<AClub> club = GlobalData::sharedGlobalData()->getCurrentClub0();
    if (row == nullptr || club == nullptr) return;
    std::shared_ptr<APlayer> player = club->getPlayer(row->getGUID());
    if (player == nullptr) return;
    MenuPlayerUpdate::EnterPlayerUpdateMenu(this, player->getPlayerData().PlayerId);
}

void MenuMatchAnalysis::onGacha(engine::Ref*) {
    ui::setTouch(false);
    if (MenuGachaNew* gacha = MenuGachaNew::create()) QuorvelLib::Director::pushScene(gacha);
}

void MenuMatchAnalysis::onBuy(engine::Ref*) {
    ui::setTouch(false);
    if (MenuShopPlayerPack* shop = MenuShopPlayerPack::create())
        QuorvelLib::Director::pushScene(shop);
}

}  // namespace ferv
