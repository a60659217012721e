// A club during a match: a copy of its squad record and one in-match player
// per card of the squad, keyed by card id, with the formation queries the
// battle asks and a client-side tactic chooser.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "match/APlayer.h"
#include "userteam_types.h"

namespace ferv {

// The club's stored fields. The captain kept here is a field for callers
// that set one; AClub::getCaptain() answers the formation's captain instead.
class AClubFields {
public:
    AClubFields() = default;
    explicit AClubFields(const kickvale::structs::Userteam& team) : TeamData_(team) {}
    AClubFields(const AClubFields&) = delete;
    AClubFields& operator=(const AClubFields&) = delete;

    virtual kickvale::structs::Userteam& getTeamData() { return TeamData_; }
    virtual void setTeamData(const kickvale::structs::Userteam& team) { TeamData_ = team; }
    virtual std::shared_ptr<APlayer> getCaptain() const { return Captain_; }
    virtual void setCaptain(std::shared_ptr<APlayer> captain) { Captain_ = std::move(captain); }
    virtual double getGkHp() const { return GkHp_; }
    virtual void setGkHp(double hp) { GkHp_ = hp; }
    virtual double getGkHpInit() const { return GkHpInit_; }
    virtual void setGkHpInit(double hp) { GkHpInit_ = hp; }
    virtual std::string getProfile() const { return Profile_; }
    virtual void setProfile(std::string profile) { Profile_ = std::move(profile); }
    virtual ~AClubFields();

protected:
    kickvale::structs::Userteam TeamData_;

private:
    std::shared_ptr<APlayer> Captain_;
    double GkHp_ = 0;
    double GkHpInit_ = 0;
    std::string Profile_;
};

// One tactic's choice for an attack: the three attackers of this club and
// the three defenders of the other, slot by slot. Empty slots hold a
// stand-in whose IsNullPlayer is set.
struct SelectTactics {
    std::string tactic;
    double costHp = 0;
    std::shared_ptr<APlayer> attackers[3];
    std::shared_ptr<APlayer> defenders[3];
    float attackValues[3] = {0, 0, 0};
    float defendValues[3] = {0, 0, 0};
    int attackSkills[3] = {-1, -1, -1};
    int defendSkills[3] = {-1, -1, -1};

    // Different real players over both sides.
    int distinctPlayers() const;
    // The mean FightValue of the real players chosen; 0 for none.
    float averageFightValue() const;
};

// True when a is the better choice: more distinct players, then the lower
// HP cost, then the higher mean FightValue.
bool CompTactics(const SelectTactics& a, const SelectTactics& b);

class AClub : public AClubFields {
public:
    // An empty club.
    AClub();
    // One player per entry of Players, keyed by card id.
    explicit AClub(const kickvale::structs::Userteam& team);
    // The players point back at their club, so a club is never copied.
    AClub(const AClub&) = delete;
    AClub& operator=(const AClub&) = delete;
    ~AClub() override;

    // The player stored under the card id, or null.
    std::shared_ptr<APlayer> getPlayer(int id) const;
    const std::map<int32_t, std::shared_ptr<APlayer>>& getPlayers() const { return players_; }
    // The formation of CurrentFormationId; null when there is none.
    kickvale::structs::TeamFormation* getCurrentFormation();
    const kickvale::structs::TeamFormation* getCurrentFormation() const;
    // The current formation's Captain among the players; null when there is
    // no formation or the club lacks that card. Not const on purpose: it
    // hides the stored field's getter instead of overriding it, which only a
    // caller holding the club as AClubFields reaches.
    std::shared_ptr<APlayer> getCaptain();
    // Filled positions of the current formation in defence (codes 20 to 49),
    // midfield (50 to 139) and attack (140 and above).
    int getDCount() const;
    int getMCount() const;
    int getFCount() const;

    // Each player starts with its card's entry of the match record's initial
    // HPs; a card the record lacks starts with 0 and is added to it with 0.
    void initHpsFromServer(std::map<int, double>& initialHps);
    void refreshPlayers();

    // The power precomputation of every player.
    void preCalcutePowers();
    // Chooses the tactic of an attack against the other club and its
    // players, slot by slot, from the tactics data. False, with nothing
    // changed, when no tactic can be played.
    bool getTeamTactics(AClub& opponent, std::vector<std::shared_ptr<APlayer>>& attackers,
                        std::vector<std::shared_ptr<APlayer>>& defenders, std::string& tactic);

private:
    int countPositions(int from, int to) const;

    std::map<int32_t, std::shared_ptr<APlayer>> players_;
    // Tactic id to the times it may still be chosen.
    std::map<std::string, int> remainingTriggers_;
};

}  // namespace ferv
