/*
 * Builds the in-match players from a copy of the squad record and answers questions about the
 * formation in use. The formation lookups read that same copy, so a change made to it shows in the
 * next answer. Captain and line counts both go through the current formation and give null or 0
 * when there is none.
 */
#include "match/AClub.h"

#include <limits>

namespace ferv {

namespace ks = kickvale::structs;

AClubFields::~AClubFields() = default;

AClub::AClub() = default;

AClub::AClub(const ks::Userteam& team) : AClubFields(team) {
    for (const auto& entry : TeamData_.Players) {
        auto player = std::make_shared<APlayer>(entry.second);
        // Both the id and the club are needed for the player to find its place: it looks for this
        // id in the club's current formation.
        player->setInstantId(entry.first);
        player->setCurrentClub(this);
        players_[entry.first] = std::move(player);
    }
    refreshPlayers();
}

AClub::~AClub() = default;

std::shared_ptr<APlayer> AClub::getPlayer(int id) const {
    auto it = players_.find(id);
    return it == players_.end() ? nullptr : it->second;
}

ks::TeamFormation* AClub::getCurrentFormation() {
    auto found = TeamData_.Formations.find(TeamData_.CurrentFormationId);
    return found == TeamData_.Formations.end() ? nullptr : &found->second;
}

const ks::TeamFormation* AClub::getCurrentFormation() const {
    auto found = TeamData_.Formations.find(TeamData_.CurrentFormationId);
    return found == TeamData_.Formations.end() ? nullptr : &found->second;
}

std::shared_ptr<APlayer> AClub::getCaptain() {
    const ks::TeamFormation* formation = getCurrentFormation();
    return formation ? getPlayer(formation->Captain) : nullptr;
}

int AClub::countPositions(int from, int to) const {
    const ks::TeamFormation* formation = getCurrentFormation();
    if (!formation) return 0;
    int count = 0;
    // A negative player id is an unfilled place. With 20 held by 7, 35 by -1 and 50 by 9, the
    // range 20 to 49 counts one.
    for (const auto& position : formation->TeamPositions.position2players)
        if (position.first >= from && position.first <= to && position.second >= 0) ++count;
    return count;
}

int AClub::getDCount() const { return countPositions(20, 49); }

int AClub::getMCount() const { return countPositions(50, 139); }

int AClub::getFCount() const { return countPositions(140, std::numeric_limits<int>::max()); }

void AClub::initHpsFromServer(std::map<int, double>& initialHps) {
    for (const auto& entry : players_)
        entry.second->setInitHp(static_cast<float>(initialHps[entry.first]));
}

void AClub::refreshPlayers() {
    for (const auto& entry : players_) entry.second->refresh();
}

void AClub::preCalcutePowers() {
    for (const auto& entry : players_) entry.second->preCalculatePower();
}

}  // namespace ferv
