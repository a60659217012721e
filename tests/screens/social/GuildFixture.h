// Guild records for the guild page tests: a guild of members given as
// (user id, role, confirmed) in list order, and a guild team whose line-up
// is given as (position code, player id) with its captain.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "guild_types.h"

namespace guildtest {

namespace ks = kickvale::structs;

struct Entry {
    int32_t user;
    int role;
    bool confirmed;
};

inline ks::structGuildDetail guildOf(int32_t id, const std::vector<Entry>& entries) {
    ks::structGuildDetail guild;
    guild.GuildBase.__set_Id(id);
    guild.GuildBase.__set_Name("guild " + std::to_string(id));
    guild.GuildBase.__set_Brief("about " + std::to_string(id));
    guild.GuildBase.__set_Ranking(3);
    guild.GuildBase.__set_Fans(4500);
    guild.GuildBase.__set_MinFans(200);
    guild.GuildBase.__set_MaxMembers(30);
    guild.GuildBase.__set_CurMembers(static_cast<int8_t>(entries.size()));
    guild.GuildBase.__set_Symbol(100);
    for (const Entry& entry : entries) {
        ks::structGuildMember member;
        member.__set_MemberId(entry.user + 5000);
        member.GuildUserBase.__set_Id(entry.user);
        member.GuildUserBase.__set_Name("user " + std::to_string(entry.user));
        member.GuildUserBase.__set_Level(static_cast<int16_t>(entry.user % 100));
        member.GuildUserBase.__set_Fans(entry.user);
        member.__set_Role(static_cast<ks::GUILD_ROLE::type>(entry.role));
        member.__set_Confirmed(entry.confirmed ? 1 : 0);
        guild.GuildMembers.push_back(member);
    }
    return guild;
}

// A guild team: its players by key, and formation formationId as the current
// one with the given places and captain.
inline ks::Userteam guildTeam(const std::vector<std::pair<int32_t, ks::Player>>& players,
                              int32_t formationId,
                              const std::vector<std::pair<int16_t, int64_t>>& places,
                              int32_t captain) {
    ks::Userteam team;
    for (const auto& player : players) team.Players[player.first] = player.second;
    ks::TeamFormation formation;
    formation.__set_FormationId(formationId);
    for (const auto& place : places)
        formation.TeamPositions.position2players[place.first] = place.second;
    formation.__set_Captain(captain);
    team.Formations[formationId] = formation;
    team.__set_CurrentFormationId(formationId);
    return team;
}

}  // namespace guildtest
