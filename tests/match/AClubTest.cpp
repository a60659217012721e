#include <gtest/gtest.h>

#include "match/AClub.h"

namespace {

namespace ks = kickvale::structs;

TEST(AClubTest, OnePlayerPerCardKeyedByCardId) {
    ks::Userteam team;
    team.Name = "Kickvale";
    team.Players[11].Name = "Keeper";
    team.Players[11].PlayerId = 11;
    team.Players[42].Name = "Striker";
    team.Players[42].PlayerId = 42;
    ferv::AClub club(team);
    team.Players.clear();  // the club keeps its own copy

    std::shared_ptr<ferv::APlayer> striker = club.getPlayer(42);
    ASSERT_NE(striker, nullptr);
    EXPECT_EQ(striker->getPlayerData().Name, "Striker");
    EXPECT_EQ(striker->getInstantId(), 42);
    EXPECT_EQ(striker->getCurrentClub(), &club);
    ASSERT_NE(club.getPlayer(11), nullptr);
    EXPECT_EQ(club.getPlayer(11)->getPlayerData().Name, "Keeper");
    EXPECT_EQ(club.getPlayer(7), nullptr);
    EXPECT_EQ(club.getTeamData().Players.size(), 2u);
}

}  // namespace
