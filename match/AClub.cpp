#include "match/AClub.h"

namespace ferv {

AClub::AClub(const kickvale::structs::Userteam& team) : TeamData_(team) {
    for (const auto& entry : TeamData_.Players) {
        auto player = std::make_shared<APlayer>(entry.second);
        player->setInstantId(entry.first);
        player->setCurrentClub(this);
        players_[entry.first] = std::move(player);
    }
}

AClub::~AClub() = default;

std::shared_ptr<APlayer> AClub::getPlayer(int id) const {
    auto it = players_.find(id);
    return it == players_.end() ? nullptr : it->second;
}

}  // namespace ferv
