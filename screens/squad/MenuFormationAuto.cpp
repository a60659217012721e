// The automatic line-up of the formation editor: the best suited free player
// for each position by the score of its line, then the captain.
#include <algorithm>
#include <climits>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkDockable.h"
#include "quorvel/controls/ZelkDraggable.h"
#include "quorvel/util/Random.h"
#include "quorvel/util/TextManager.h"
#include "screens/squad/MenuFormation.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

// The single-precision constants, widened: the scores must match the
// server's ordering to the last bit.
const double kMajor = static_cast<double>(0.8f);
// Widening 0.2f gives about 0.20000000298, so writing 0.2 here would change the scores slightly
// and could swap two players who are almost level.
const double kMinor = static_cast<double>(0.2f);
const double kTenth = static_cast<double>(0.1f);
constexpr float kPopSeconds = 0.5f;
constexpr float kPopStepSeconds = 0.1f;
constexpr int kPopSteps = 5;
// A line-up with this many positions and no gap is replaced only after the user confirms.
constexpr size_t kFullFormation = 11;

// Ties a position code to two candidate lists by name. The names are keys of the map that
// autoSetFormation builds, so a name changed here must change there too, or the position finds an
// empty list.
struct Line {
    int code;
    const char* list;
    const char* spare;
};

// Codes may share a list: 30, 31 and 32 all draw from "DC", so a candidate taken for one of them
// is gone for the others.
const Line kLines[] = {
    {10, "GK", "GK_SPARE"},      {20, "DL", "BACK_SPARE"},    {30, "DC", "BACK_SPARE"},
    {31, "DC", "BACK_SPARE"},    {32, "DC", "BACK_SPARE"},    {40, "DR", "BACK_SPARE"},
    {50, "ML", "MIDDLE_SPARE"},  {80, "ML", "MIDDLE_SPARE"},  {110, "ML", "MIDDLE_SPARE"},
    {60, "MC", "MIDDLE_SPARE"},  {61, "MC", "MIDDLE_SPARE"},  {62, "MC", "MIDDLE_SPARE"},
    {90, "MC", "MIDDLE_SPARE"},  {91, "MC", "MIDDLE_SPARE"},  {92, "MC", "MIDDLE_SPARE"},
    {120, "MC", "MIDDLE_SPARE"}, {121, "MC", "MIDDLE_SPARE"}, {122, "MC", "MIDDLE_SPARE"},
    {70, "MR", "MIDDLE_SPARE"},  {100, "MR", "MIDDLE_SPARE"}, {130, "MR", "MIDDLE_SPARE"},
    {140, "LFR", "FRONT_SPARE"}, {150, "ST", "FRONT_SPARE"},  {151, "ST", "FRONT_SPARE"},
    {152, "ST", "FRONT_SPARE"},  {160, "RFR", "FRONT_SPARE"},
};

const Line* lineOf(int code) {
    for (const Line& line : kLines)
        if (line.code == code) return &line;
    return nullptr;
}

// Finds the team member a position value stands for, or null when the position counts as empty.
// Zero, -1 and ids no longer in the team all end up as null. The range test comes before the
// narrowing, since a large 64-bit value could otherwise wrap to the id of another player.
ks::Player* memberOf(ks::Userteam& team, int64_t value) {
    if (value <= 0 || value > INT32_MAX) return nullptr;
    auto found = team.Players.find(static_cast<int32_t>(value));
    return found != team.Players.end() ? &found->second : nullptr;
}

// The parts are added, not compared one after the other: Rank 7, BT 1 and Level 5 give 715, Rank
// 7, BT 0 and Level 20 give 720.
int captainKey(const ks::Player& player) {
    return player.Rank * 100 + player.BT * 10 + player.Level;
}

// Scale 0 at once, then a bounce to full size after a short random delay.
void popIn(engine::Node* node, float delay) {
    if (node == nullptr) return;
    node->setScale(0.f);
    node->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay),
         engine::EaseBackOut::create(engine::ScaleTo::create(kPopSeconds, 1.f))}));
}

}  // namespace

void insertPlayer(PlayerCandidates& candidates, std::pair<int, double>& entry) {
    // With scores 90, 80, 80, 70 a new 80 goes in front of the 70. When no score is lower, the
    // search returns the end and the entry is appended.
    auto at =
        std::find_if(candidates.begin(), candidates.end(),
                     [&](const std::pair<int, double>& c) { return c.second < entry.second; });
    candidates.insert(at, entry);
}

// Equal counts compare false both ways, which lets the stable sort in autoSetFormation keep the
// template's order for them.
bool posSortMothed(std::pair<int, int> a, std::pair<int, int> b) { return a.second < b.second; }

// Attack 50, Defence 80 and Control 60 give about 76 for back, 61 for middle and 52 for front; the
// keeper score is GKAbility unchanged.
LineScores lineScoresOf(const ks::Player& player) {
    const double a = player.Attack, d = player.Defence, c = player.Control;
    LineScores scores;
    scores.keeper = player.GKAbility;
    scores.back = kMajor * d + kMinor * c;
    // The grouping fixes the order of the additions. Regrouping them can change the last bit of
    // the result.
    scores.middle = (kTenth * d + kTenth * a) + kMajor * c;
    scores.front = kMajor * a + kMinor * c;
    return scores;
}

const char* lineListOf(int code) {
    const Line* line = lineOf(code);
    return line != nullptr ? line->list : "";
}

const char* spareListOf(int code) {
    const Line* line = lineOf(code);
    return line != nullptr ? line->spare : "";
}

// Fills the gaps directly, but asks first when the line-up is complete, because then the run
// replaces players the user has placed.
void MenuFormation::onAutoSetFormation(engine::Ref*) {
    ks::Userteam& team = GlobalData::sharedGlobalData()->getUserTeam();
    const auto& positions = editFormation_.TeamPositions.position2players;
    bool anyEmpty = false;
    // A position still holding the id of a player who has left the team counts as empty too.
    for (const auto& position : positions)
        if (memberOf(team, position.second) == nullptr) anyEmpty = true;
    if (!anyEmpty && positions.size() == kFullFormation) {
        const std::string title = ui::textOf(kAutoSetTitleText);
        const std::string message = ui::textOf(kAutoSetMessageText);
        MessageBox::showYesNo(title.c_str(), message.c_str(), this,
                              &MenuFormation::onAutoSetFormationConfirm, nullptr);
        return;
    }
    autoSetFormation(team, editFormation_, false);
}

void MenuFormation::onAutoSetFormationConfirm(engine::Ref*) {
    autoSetFormation(GlobalData::sharedGlobalData()->getUserTeam(), editFormation_, true);
}

void MenuFormation::autoSetFormation(ks::Userteam& userTeam, ks::TeamFormation& formation,
                                     bool reset) {
    // One sorted list per name. The lists are used up during the run: choosePlayer removes each
    // candidate it looks at.
    std::map<std::string, PlayerCandidates> lists;
    for (auto& entry : userTeam.Players) {
        const ks::Player& player = entry.second;
        const LineScores scores = lineScoresOf(player);
        // The pair needs a name of its own because insertPlayer takes it by non-const reference.
        auto add = [&](const char* list, double score) {
            std::pair<int, double> candidate(player.PlayerId, score);
            insertPlayer(lists[list], candidate);
        };
        if (player.GK == 1) add("GK", scores.keeper);
        if (player.DL == 1) add("DL", scores.back);
        if (player.DC == 1) add("DC", scores.back);
        if (player.DR == 1) add("DR", scores.back);
        if (player.ML == 1) add("ML", scores.middle);
        if (player.MC == 1) add("MC", scores.middle);
        if (player.MR == 1) add("MR", scores.middle);
        if (player.LFR == 1) add("LFR", scores.front);
        if (player.ST == 1) add("ST", scores.front);
        if (player.RFR == 1) add("RFR", scores.front);
        // The spare lists take every player whatever the position flags say, so a line short of
        // trained players can still be filled.
        add("GK_SPARE", scores.keeper);
        add("BACK_SPARE", scores.back);
        add("MIDDLE_SPARE", scores.middle);
        add("FRONT_SPARE", scores.front);
    }

    const auto& templates =
        GlobalData::sharedGlobalData()->getFormationSystem().Id2DefaultFormations;
    // A formation without a template leaves the code list empty. No template position is then
    // reset or ordered, but the captain and the strength are still updated.
    auto found = templates.find(static_cast<int16_t>(formation.FormationId));
    static const std::vector<int16_t> kNoPositions;
    const std::vector<int16_t>& codes =
        found != templates.end() ? found->second.FormPoses : kNoPositions;

    auto& positions = formation.TeamPositions.position2players;
    std::map<int, int> used;
    std::vector<std::pair<int, int>> order;
    for (int16_t code : codes) {
        if (reset) {
            // Zero marks the position as empty for memberOf, so the passes below fill it again.
            positions[code] = 0;
        } else {
            // The subscript adds a missing position with value 0, which then counts as empty.
            // Players already placed go into used, so they are not picked for a second position.
            int64_t& value = positions[code];
            if (ks::Player* player = memberOf(userTeam, value)) used[player->PlayerId] = code;
        }
        const Line* line = lineOf(code);
        // The counts are taken before any candidate is removed. A code outside the table gets 0
        // and comes first.
        order.emplace_back(code, line != nullptr ? static_cast<int>(lists[line->list].size()) : 0);
    }
    // The position with the fewest candidates chooses first. If "GK" holds one player and "DC"
    // eight, the keeper's place is settled before a defender's place could take that one player.
    std::stable_sort(order.begin(), order.end(), posSortMothed);

    bool allFilled = true;
    for (const auto& entry : order) {
        const int code = entry.first;
        const Line* line = lineOf(code);
        if (line == nullptr) {
            allFilled = false;
            continue;
        }
        // Without reset this keeps the players already placed; with reset the values are 0 at this
        // point.
        if (memberOf(userTeam, positions[static_cast<int16_t>(code)]) != nullptr) continue;
        if (!choosePlayer(code, formation, lists[line->list], used)) allFilled = false;
    }
    if (!allFilled) {
        // The second pass offers the spare lists to whatever is still empty, from the highest code
        // down, so 160 chooses before 10. It walks the positions of the formation, not the
        // template. Writing to a key that exists leaves the iterator valid.
        for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
            if (memberOf(userTeam, it->second) != nullptr) continue;
            const Line* line = lineOf(it->first);
            if (line == nullptr) continue;
            // The result is not needed: when the spare list runs out too, the position stays
            // empty.
            choosePlayer(it->first, formation, lists[line->spare], used);
        }
    }
    // The captain is chosen from the filled positions, so this has to follow both passes.
    autoSetCaption(userTeam, formation);
    updateTeamStrength();
}

// Takes candidates from the front, best first, until one fits, then records him in used and in the
// formation and updates his card. Returns false once the list is exhausted.
bool MenuFormation::choosePlayer(int code, ks::TeamFormation& formation,
                                 PlayerCandidates& candidates, std::map<int, int>& used) {
    ks::Userteam& team = GlobalData::sharedGlobalData()->getUserTeam();
    while (!candidates.empty()) {
        const std::pair<int, double> candidate = candidates.front();
        // A rejected candidate can be dropped for good: used only grows during a run, so he would
        // not fit a later position either.
        candidates.pop_front();
        if (used.count(candidate.first) != 0) continue;
        ks::Player* player = memberOf(team, candidate.first);
        if (player == nullptr) continue;
        // Two cards of one footballer never play together.
        bool sameFootballer = false;
        for (const auto& taken : used) {
            ks::Player* other = memberOf(team, taken.first);
            if (other != nullptr && other->UniqueID == player->UniqueID) sameFootballer = true;
        }
        if (sameFootballer) continue;
        used[candidate.first] = code;
        formation.TeamPositions.position2players[static_cast<int16_t>(code)] = candidate.first;

        auto dock = getDocks().find(static_cast<int16_t>(code));
        // A position without a dock on the pitch is filled in the data alone.
        if (dock == getDocks().end()) return true;
        // A card already on the dock is redrawn for the new player, so the dock never gets a
        // second one.
        if (QuorvelLib::ZelkDraggable* card = dock->second->getDockChild()) {
            drawCardFace(card, *player, code);
        } else {
            creatDraggable(candidate.first, code, dock->second);
        }
        // Random delays in steps of a tenth of a second keep the cards from popping up together.
        popIn(dock->second, QuorvelLib::getRandom(kPopSteps) * kPopStepSeconds);
        return true;
    }
    return false;
}

// Starts from the captain already set and replaces him only with a placed player of strictly
// higher key, so a tie changes nothing.
void MenuFormation::autoSetCaption(ks::Userteam& userTeam, ks::TeamFormation& formation) {
    for (const auto& position : formation.TeamPositions.position2players) {
        ks::Player* player = memberOf(userTeam, position.second);
        if (player == nullptr) continue;
        // Looked up again in each round, because the previous round may have changed Captain.
        ks::Player* captain = memberOf(userTeam, formation.Captain);
        if (captain == nullptr || captainKey(*player) > captainKey(*captain))
            formation.Captain = player->PlayerId;
    }
    ks::Player* captain = memberOf(userTeam, formation.Captain);
    // Without a captain node only the data is updated and nothing is drawn.
    if (captain == nullptr || captainNode_ == nullptr) return;
    drawCaptain(*captain);
    QuorvelLib::Actor* card = MenuStorage::getCard(captainNode_);
    if (engine::Node* caption = getControlByName("nodeCaption")) caption->setVisible(true);
    if (card != nullptr) {
        card->setScale(0.f);
        card->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kPopSeconds, 1.f)));
    }
}

}  // namespace ferv
