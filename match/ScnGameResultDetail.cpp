/*
 * Compares two matches round by round: the one shown at the previous opening of this screen and
 * the current one. resultRows() turns a result into list rows, each holding up to three duels, the
 * goalkeepers' hit points and the running score. It takes player names from the static pair
 * m_crtClub0 and m_crtClub1, so onInit() must point that pair at the right clubs before it builds
 * each list. At the end onInit() stores the current match as the last one for the next opening.
 */
#include "match/ScnGameResultDetail.h"

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Director.h"
#include "match/AClub.h"
#include "match/BattleNodeHelpers.h"
#include "match/GoalList.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"

namespace ferv {

namespace ks = kickvale::structs;

// Static, so they outlive the screen: the 0 result and the last clubs carry one opening over to
// the next. The shared pointers keep the old clubs alive for name lookups after the client state
// has moved on to others.
ks::GameResult ScnGameResultDetail::s_gameResult0;
ks::GameResult ScnGameResultDetail::s_gameResult1;
std::shared_ptr<AClub> ScnGameResultDetail::m_lastClub0;
std::shared_ptr<AClub> ScnGameResultDetail::m_lastClub1;
std::shared_ptr<AClub> ScnGameResultDetail::m_crtClub0;
std::shared_ptr<AClub> ScnGameResultDetail::m_crtClub1;

namespace {

using QuorvelLib::string_format;

std::string decimals(double value) { return string_format("%.3f", ferv::finiteFloat(value)); }

void put(QuorvelLib::ZelkItemData& row, const std::string& key, const std::string& value) {
    row.append<const char*>(key.c_str(), value.c_str());
}
// A literal would otherwise take the flag form.
void put(QuorvelLib::ZelkItemData& row, const std::string& key, const char* value) {
    row.append<const char*>(key.c_str(), value);
}
void put(QuorvelLib::ZelkItemData& row, const std::string& key, bool value) {
    row.append<bool>(key.c_str(), value);
}

// One attacker against one defender. It gathers the numbered fields of a round record so that a
// single loop can handle all three slots; an attacker id of 0 or less marks an empty slot.
struct Duel {
    int attacker;
    double attack;
    double attackHp;
    int defender;
    double defence;
    double defenceHp;
};

}  // namespace

std::vector<QuorvelLib::ZelkItemDataPtr> ScnGameResultDetail::resultRows(
    const ks::GameResult& result) {
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    std::map<std::string, ks::TacticsInfo>& tactics =
        GlobalData::sharedGlobalData()->getTacticsSystem().Tacticses;
    int goals[2] = {0, 0};
    // Stands in as the round before the first one. It lives outside the loop because before refers
    // to it without copying.
    const ks::RoundRecord none;
    for (size_t r = 0; r < result.RoundRecords.size(); ++r) {
        const ks::RoundRecord& round = result.RoundRecords[r];
        const ks::RoundRecord& before = r > 0 ? result.RoundRecords[r - 1] : none;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        row->setGUID(static_cast<int>(r));
        put(*row, "round.String", string_format("Round %d", static_cast<int>(r)));
        // Looked up with find(), since indexing the map would insert an empty tactic for an
        // unknown id.
        auto tactic = tactics.find(round.TacticsID);
        put(*row, "tacticsName.String", tactic != tactics.end() ? tactic->second.Name : "");
        // Row keys start with S for club 0 and O for club 1, whichever attacks. When club 1
        // attacks, slot 2 writes its attacker to "O2Name.String" and its defender to
        // "S2Name.String".
        const bool ownAttack = round.AttackClub == 0;
        const char a = ownAttack ? 'S' : 'O';
        const char d = ownAttack ? 'O' : 'S';
        const AClub* attacking = (ownAttack ? m_crtClub0 : m_crtClub1).get();
        const AClub* defending = (ownAttack ? m_crtClub1 : m_crtClub0).get();
        const Duel duels[3] = {{round.AttackPlayer0, round.AttackPower0, round.AttackHp0,
                                round.DefendPlayer0, round.DefendPower0, round.DefendHp0},
                               {round.AttackPlayer1, round.AttackPower1, round.AttackHp1,
                                round.DefendPlayer1, round.DefendPower1, round.DefendHp1},
                               {round.AttackPlayer2, round.AttackPower2, round.AttackHp2,
                                round.DefendPlayer2, round.DefendPower2, round.DefendHp2}};
        for (int i = 0; i < 3; ++i) {
            const Duel& duel = duels[i];
            put(*row, string_format("vs%d.String", i), ownAttack ? "-->" : "<--");
            if (duel.attacker <= 0) {
                put(*row, string_format("bar%d.Visible", i), false);
                continue;
            }
            // The first round has no earlier hit points to show. These keys belong to the whole
            // row, so each filled slot writes the same value again.
            put(*row, "SHpLast.Visible", r > 0);
            put(*row, "OHpLast.Visible", r > 0);
            const float attack = ferv::finiteFloat(duel.attack);
            const float defence = ferv::finiteFloat(duel.defence);
            // An attacker the club lacks keeps an empty name; the rest shows.
            const std::string ap = string_format("%c%d", a, i);
            put(*row, ap + "Name.String", goallist::playerName(attacking, duel.attacker));
            put(*row, ap + "Power.String", decimals(attack));
            // A tie goes to the defender: 50 against 50 gives "lose" here and "win" below. Both
            // tests use the same converted floats and must stay complementary.
            put(*row, ap + "Result.String", attack > defence ? "win" : "lose");
            put(*row, ap + "Hp.String", decimals(duel.attackHp));
            // Without a known defender only that half of the bar is hidden, for example
            // "bar1O.Visible" when club 0 attacks in slot 1. The attacker's values are already in
            // the row by then.
            if (defending == nullptr || defending->getPlayer(duel.defender) == nullptr) {
                put(*row, string_format("bar%d%c.Visible", i, d), false);
                continue;
            }
            const std::string dp = string_format("%c%d", d, i);
            put(*row, dp + "Name.String", goallist::playerName(defending, duel.defender));
            put(*row, dp + "Power.String", decimals(defence));
            put(*row, dp + "Result.String", attack <= defence ? "win" : "lose");
            put(*row, dp + "Hp.String", decimals(duel.defenceHp));
            put(*row, "SHp.String", decimals(ownAttack ? round.AttackGkHp : round.DefendGkHp));
            put(*row, "OHp.String", decimals(ownAttack ? round.DefendGkHp : round.AttackGkHp));
            // The field is picked by this round's attacker, not the previous one's, which relies
            // on the clubs attacking in turn. If club 0 attacks now, it defended before, so its
            // earlier value is before.DefendGkHp.
            put(*row, "SHpLast.String",
                decimals(round.AttackClub == 1 ? before.AttackGkHp : before.DefendGkHp));
            put(*row, "OHpLast.String",
                decimals(round.AttackClub == 0 ? before.AttackGkHp : before.DefendGkHp));
        }
        // Counted before the score is written, so a row shows the score after its round. If club 0
        // scores in rounds 0 and 2 and nobody in round 1, the rows read 1:0, 1:0 and 2:0.
        if (round.IsAttackWin) ++goals[ownAttack ? 0 : 1];
        put(*row, "SScore.String", QuorvelLib::i2string(goals[0]));
        put(*row, "OScore.String", QuorvelLib::i2string(goals[1]));
        rows.push_back(row);
    }
    return rows;
}

// A list the layout lacks is skipped before any rows are built. The rows depend on the clubs set
// at the time of the call.
void ScnGameResultDetail::initResult(QuorvelLib::ZelkList* list, const ks::GameResult& result) {
    if (list == nullptr) return;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows = resultRows(result);
    ui::fillList(list, this, rows, ui::ListSetup().animation(2));
}

bool ScnGameResultDetail::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(false);
    GlobalData* data = GlobalData::sharedGlobalData();
    s_gameResult1 = GlobalData::s_initResult;
    m_crtClub0 = m_lastClub0;
    m_crtClub1 = m_lastClub1;
    // Nothing is stored at the first opening, so the left list and its score are left as the
    // layout has them.
    if (m_crtClub0 != nullptr) {
        initResult(getControlByName<QuorvelLib::ZelkList>("lstDetail0"), s_gameResult0);
        battlenodes::setText(this, "scorelast",
                             string_format("%d:%d", s_gameResult0.Score0, s_gameResult0.Score1));
    }
    // Switched only after the first list is built; any earlier and the old rounds would look up
    // their players in the current clubs.
    m_crtClub0 = data->getCurrentClub0();
    m_crtClub1 = data->getCurrentClub1();
    initResult(getControlByName<QuorvelLib::ZelkList>("lstDetail1"), s_gameResult1);
    battlenodes::setText(this, "score",
                         string_format("%d:%d", s_gameResult1.Score0, s_gameResult1.Score1));
    // Must come after both lists are filled, or the old result would be overwritten before it was
    // shown. The store follows openings, not matches: opening the screen twice after one match
    // shows that match on both sides.
    s_gameResult0 = s_gameResult1;
    m_lastClub0 = data->getCurrentClub0();
    m_lastClub1 = data->getCurrentClub1();
    return true;
}

void ScnGameResultDetail::registerCallBackFuncs() {
    registerMenuEventHandle("onClose", &ScnGameResultDetail::onClose);
}

void ScnGameResultDetail::onClose(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
