// The club's own choice of an attack's tactic and players. The server sends
// the tactic of every round, so no screen asks for this; it is kept with the
// club for scripted and offline play.
#include <set>
#include <string>
#include <vector>

#include "core/state/GlobalData.h"
#include "match/AClub.h"
#include "match/ScriptContext.h"
#include "quorvel/util/Random.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
using PlayerPtr = std::shared_ptr<APlayer>;
using Script = std::string ks::TacticsInfo::*;

// The scripts of one side, slot by slot, as pointers to members of TacticsInfo. This lets the same
// picking code run for attackers and defenders: it is handed a table and reads the strings from
// whatever tactic is being tried.
struct SideScripts {
    Script filter[3];
    Script sorter[3];
    Script tecFilter[3];
};

const SideScripts kAttack = {
    {&ks::TacticsInfo::Filter0, &ks::TacticsInfo::Filter1, &ks::TacticsInfo::Filter2},
    {&ks::TacticsInfo::Sorter0, &ks::TacticsInfo::Sorter1, &ks::TacticsInfo::Sorter2},
    {&ks::TacticsInfo::TecFilter0, &ks::TacticsInfo::TecFilter1, &ks::TacticsInfo::TecFilter2}};
const SideScripts kDefend = {
    {&ks::TacticsInfo::OFilter0, &ks::TacticsInfo::OFilter1, &ks::TacticsInfo::OFilter2},
    {&ks::TacticsInfo::OSorter0, &ks::TacticsInfo::OSorter1, &ks::TacticsInfo::OSorter2},
    {&ks::TacticsInfo::OTecFilter0, &ks::TacticsInfo::OTecFilter1, &ks::TacticsInfo::OTecFilter2}};

// Slot 2 picks first, then 0, then 1.
constexpr int kSlotOrder[3] = {2, 0, 1};

PlayerPtr nullPlayer() {
    auto player = std::make_shared<APlayer>(ks::Player());
    player->setIsNullPlayer(true);
    player->setInstantId(-1);
    return player;
}

bool isReal(const PlayerPtr& player) { return player && !player->getIsNullPlayer(); }

// The players on the pitch.
std::vector<PlayerPtr> onPitch(const AClub& club) {
    // Players come in ascending card id, because the club keeps them in a map. getPlayerBy relies
    // on nothing else to settle equal sorter values.
    std::vector<PlayerPtr> out;
    for (const auto& entry : club.getPlayers())
        if (entry.second->getCurrentPosition() >= 0) out.push_back(entry.second);
    return out;
}

// The HP a player needs for each slot a side's filters use.
double hpCostPerSlot(const ks::TacticsInfo& info, const SideScripts& scripts) {
    // The cost is split over the slots that have a filter: a CostHp of 6 with two filters asks 3
    // of each player. Without any filter the whole cost is returned, which also avoids dividing by
    // zero.
    int used = 0;
    for (int slot = 0; slot < 3; ++slot)
        if (!(info.*scripts.filter[slot]).empty()) ++used;
    return used > 0 ? info.CostHp / used : info.CostHp;
}

double getAttackHpCost2(const ks::TacticsInfo& info) { return hpCostPerSlot(info, kAttack); }

// The free player with enough HP who passes the slot's filter and has the
// highest sorter value, with that value; null when nobody passes.
PlayerPtr getPlayerBy(const ks::TacticsInfo& info, const SideScripts& scripts, int slot,
                      const std::vector<PlayerPtr>& pool, const std::set<const APlayer*>& taken,
                      double cost, float& bestValue) {
    const std::string& filter = info.*scripts.filter[slot];
    PlayerPtr best;
    bestValue = 0;
    for (const PlayerPtr& candidate : pool) {
        // A player picked for an earlier slot of this side is passed over, and HP equal to the
        // cost is enough.
        if (taken.count(candidate.get()) || candidate->getHP() < cost) continue;
        // The script calls take only the script text, so the candidate has to be made the working
        // player before either of them runs.
        setWorkingPlayer(candidate.get());
        if (!runFilterScript(filter)) continue;
        setActiveSkillFilter((info.*scripts.tecFilter[slot]).c_str());
        const float value = runSorterScript(info.*scripts.sorter[slot]);
        // The first player to pass is taken whatever the value, even a negative one. After that
        // only a strictly higher value wins, so of 5, 8 and 8 the second player stays.
        if (!best || value > bestValue) {
            best = candidate;
            bestValue = value;
        }
    }
    return best;
}

// Fills the three slots of one side. A slot with a filter takes the player
// getPlayerBy finds; an empty filter leaves a stand-in. False when a slot
// with a filter finds nobody.
bool get3Player(const ks::TacticsInfo& info, const SideScripts& scripts,
                const std::vector<PlayerPtr>& pool, const PlayerPtr* opponents,
                PlayerPtr players[3], float values[3], int skills[3]) {
    const double costPerSlot =
        &scripts == &kAttack ? getAttackHpCost2(info) : hpCostPerSlot(info, scripts);

    bool allFound = true;
    std::set<const APlayer*> taken;
    for (int slot : kSlotOrder) {
        players[slot] = nullPlayer();
        values[slot] = 0;
        skills[slot] = -1;
        if ((info.*scripts.filter[slot]).empty()) continue;
        setWorkingOppoPlayer(opponents && isReal(opponents[slot]) ? opponents[slot].get()
                                                                  : nullptr);
        float bestValue = 0;
        PlayerPtr best = getPlayerBy(info, scripts, slot, pool, taken, costPerSlot, bestValue);
        if (!best) {
            // The remaining slots are still tried, because the defending side is used even when
            // one of its slots finds nobody.
            allFound = false;
            continue;
        }
        taken.insert(best.get());
        players[slot] = best;
        values[slot] = bestValue;
        // The skill can be one of the player's own or a random normal one from the catalogue, so
        // the id stored here need not be on the card.
        const ks::ActiveSkillInfo* skill =
            best->getActiveSkillByFilter((info.*scripts.tecFilter[slot]).c_str());
        skills[slot] = skill ? skill->ID : -1;
    }
    return allFound;
}

// An empty attacker slot facing a defender takes its neighbour's player, as
// the round records carry it.
void shareNeighbours(const ks::TacticsInfo& info, SelectTactics& choice) {
    // Only the pointer is copied, so one player then stands in two slots. distinctPlayers counts
    // that player once, while averageFightValue counts both slots.
    auto copySlot = [&choice](int to, int from) {
        choice.attackers[to] = choice.attackers[from];
        choice.attackValues[to] = choice.attackValues[from];
        choice.attackSkills[to] = choice.attackSkills[from];
    };
    // Slot 1 has to be filled before slot 0. When only slot 2 has an attacker and all three have
    // defenders, the player goes from 2 to 1 and then from 1 to 0.
    if (info.Filter1.empty() && !info.OFilter1.empty()) copySlot(1, 2);
    if (info.Filter0.empty() && !info.OFilter0.empty()) copySlot(0, 1);
}

}  // namespace

int SelectTactics::distinctPlayers() const {
    std::set<const APlayer*> seen;
    for (int slot = 0; slot < 3; ++slot) {
        if (isReal(attackers[slot])) seen.insert(attackers[slot].get());
        if (isReal(defenders[slot])) seen.insert(defenders[slot].get());
    }
    return static_cast<int>(seen.size());
}

// The mean is taken over filled slots, not over different players: one attacker in two slots with
// 10 each and a defender with 4 give 24 / 3 = 8.
float SelectTactics::averageFightValue() const {
    float sum = 0;
    int count = 0;
    for (int slot = 0; slot < 3; ++slot) {
        if (isReal(attackers[slot])) {
            sum += attackValues[slot];
            ++count;
        }
        if (isReal(defenders[slot])) {
            sum += defendValues[slot];
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.f;
}

bool CompTactics(const SelectTactics& a, const SelectTactics& b) {
    const int distinctA = a.distinctPlayers();
    const int distinctB = b.distinctPlayers();
    if (distinctA != distinctB) return distinctA > distinctB;
    if (a.costHp != b.costHp) return a.costHp < b.costHp;
    return a.averageFightValue() > b.averageFightValue();
}

bool AClub::getTeamTactics(AClub& opponent, std::vector<PlayerPtr>& attackers,
                           std::vector<PlayerPtr>& defenders, std::string& tactic) {
    // Scripts run for many players here; whoever asked gets the context back.
    WorkingPlayerScope restoreWorkingPlayer;
    // The scope above covers only the working player; the opponent and the skill filter are saved
    // by hand. The filter is kept as a string of its own, since the picking below replaces it many
    // times.
    APlayer* const previousOpponent = getWorkingOppoPlayer();
    const std::string previousFilter = getActiveSkillFilter();

    const std::vector<PlayerPtr> ours = onPitch(*this);
    const std::vector<PlayerPtr> theirs = onPitch(opponent);
    std::vector<SelectTactics> candidates;
    for (const auto& entry : GlobalData::sharedGlobalData()->getTacticsSystem().Tacticses) {
        const ks::TacticsInfo& info = entry.second;
        // emplace stores TriggerMax only the first time a tactic is met; later calls find what is
        // left. A tactic with TriggerMax 2 can be chosen twice and is then skipped.
        auto remaining = remainingTriggers_.emplace(entry.first, info.TriggerMax).first;
        if (remaining->second < 1) continue;
        SelectTactics choice;
        choice.tactic = entry.first;
        choice.costHp = info.CostHp;
        if (!get3Player(info, kAttack, ours, nullptr, choice.attackers, choice.attackValues,
                        choice.attackSkills))
            continue;
        shareNeighbours(info, choice);
        get3Player(info, kDefend, theirs, choice.attackers, choice.defenders, choice.defendValues,
                   choice.defendSkills);
        candidates.push_back(std::move(choice));
    }

    setWorkingOppoPlayer(previousOpponent);
    setActiveSkillFilter(previousFilter.c_str());
    if (candidates.empty()) return false;

    const SelectTactics* best = &candidates.front();
    for (const SelectTactics& c : candidates)
        if (CompTactics(c, *best)) best = &c;
    // Collects the candidates that neither beat the best nor lose to it. The best is always among
    // them, so the random pick below has at least one to choose from.
    std::vector<const SelectTactics*> equal;
    for (const SelectTactics& c : candidates)
        if (!CompTactics(*best, c) && !CompTactics(c, *best)) equal.push_back(&c);
    const SelectTactics& chosen =
        *equal[static_cast<size_t>(QuorvelLib::getRandom(static_cast<int>(equal.size())))];

    // Only the chosen tactic uses up one of its times; the other candidates keep theirs.
    int& remaining = remainingTriggers_[chosen.tactic];
    remaining = remaining > 0 ? remaining - 1 : 0;
    attackers.assign(chosen.attackers, chosen.attackers + 3);
    defenders.assign(chosen.defenders, chosen.defenders + 3);
    tactic = chosen.tactic;
    for (int slot = 0; slot < 3; ++slot) {
        if (isReal(chosen.attackers[slot])) {
            chosen.attackers[slot]->setFightValue(chosen.attackValues[slot]);
            chosen.attackers[slot]->setActiveSkillId(chosen.attackSkills[slot]);
        }
        if (isReal(chosen.defenders[slot])) {
            chosen.defenders[slot]->setFightValue(chosen.defendValues[slot]);
            chosen.defenders[slot]->setActiveSkillId(chosen.defendSkills[slot]);
        }
    }
    return true;
}

}  // namespace ferv
