namespace cpp kickvale.structs

include "userBriefInfo.thrift"
include "userteam.thrift"

enum GUILD_ROLE {
  GR_NORMAL = 0,
  GR_MANAGER = 1,
  GR_OWNER = 2,
}

struct structGuildBase {
  1: i32 Id,
  10: string Name,
  20: string Brief,
  30: i16 Symbol = 100,
  40: i8 ConfirmMethod,
  50: i32 MinFans,
  55: i8 MaxPlayersPerUser = 2,
  60: i16 Level,
  70: i32 Fans,
  80: i32 Ranking,
  90: i8 VoteLeague,
  100: i8 CurMembers,
  110: i8 MaxMembers = 30,
  120: i16 FormationId,
  130: i32 CreateTime,
  140: i8 State = -1,
  150: i32 guildChampionshipTeamId = -1,
  160: i32 guildChampionshipInstanceId = -1,
  170: i8 guildChampionshipInstanceState = -1,
}

struct structGuildMember {
  1: i32 MemberId,
  5: userBriefInfo.structUserBriefBase GuildUserBase,
  10: GUILD_ROLE Role,
  20: i8 Confirmed,
  40: i16 FavoriteFormation,
  50: i8 VoteLeague,
  60: i32 JoinTime,
}

struct structGuildDetail {
  1: structGuildBase GuildBase,
  10: list<structGuildMember> GuildMembers,
  20: userteam.Userteam GuildTeam,
}
