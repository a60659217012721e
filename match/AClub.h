// A club during a match: a copy of its squad record and one in-match player
// per card of the squad, keyed by card id.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "match/APlayer.h"
#include "userteam_types.h"

namespace ferv {

class AClub {
public:
    explicit AClub(const kickvale::structs::Userteam& team);
    // The players point back at their club, so a club is never copied.
    AClub(const AClub&) = delete;
    AClub& operator=(const AClub&) = delete;

    virtual kickvale::structs::Userteam& getTeamData() { return TeamData_; }
    virtual void setTeamData(const kickvale::structs::Userteam& team) { TeamData_ = team; }
    virtual ~AClub();

    // The player stored under the card id, or null.
    std::shared_ptr<APlayer> getPlayer(int id) const;

private:
    kickvale::structs::Userteam TeamData_;
    std::map<int32_t, std::shared_ptr<APlayer>> players_;
};

}  // namespace ferv
