namespace cpp kickvale.structs

enum Chshp_Type {
  CHSHPTYPE_NORMAL = 0,
  CHSHPTYPE_GUILD = 1,
}

// The stages of a cup in order; there is no value 13.
enum Chshp_State {
  CHSHPS_SIGNUP = 0,
  CHSHPS_QUALIFIER = 1,
  CHSHPS_AD_32TO16 = 2,
  CHSHPS_32TO16 = 3,
  CHSHPS_AD_16TO8 = 4,
  CHSHPS_16TO8 = 5,
  CHSHPS_AD_8TO4 = 6,
  CHSHPS_8TO4 = 7,
  CHSHPS_AD_SEMI = 8,
  CHSHPS_SEMI = 9,
  CHSHPS_AD_FINAL = 10,
  CHSHPS_FINAL = 11,
  CHSHPS_CLOSED = 12,
  CHSHPS_INVALID = 14,
}

// One cup. CurrentState holds a Chshp_State, ChampionshipType a Chshp_Type.
struct Championship {
  1: i32 Id,
  10: string Name = "",
  15: i8 Season,
  20: i32 SignUpStartTime,
  21: i32 SignUpEndTime,
  25: i32 CurrentState,
  30: i32 ChampionshipId,
  35: i8 LevelMin,
  36: i8 LevelMax,
  37: i16 SoftCost,
  38: i16 HardCost,
  40: string SignUpBrief = "",
  43: i16 Reward1 = 0,
  44: i16 Reward2 = 0,
  45: i16 Reward3 = 0,
  46: string RuleBrief = "",
  50: i32 lastChampionId,
  51: string lastChampionName = "",
  52: string lastChampionProfile = "10000",
  53: i8 lastChampionVIP = 0,
  55: i32 myChampionTeamId,
  60: i32 ChampionshipType = 0,
  65: string Icon,
  66: string TitleImg,
}

struct ChampionshipInfo {
  10: map<i32, Championship> Championships,
}
