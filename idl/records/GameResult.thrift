namespace cpp kickvale.structs

// Phases of a round's playback; no record carries them.
enum RoundState {
  STATE_IDLE = 16,
  STATE_ROUND_START = 32,
  STATE_PLAYER_FADE_IN = 36,
  STATE_ATTACKER_ACT_0 = 40,
  STATE_DEFENDER_ACT_0 = 50,
  STATE_ATTACKER_ACT_1 = 60,
  STATE_DEFENDER_ACT_1 = 70,
  STATE_RESULT = 80,
}

// One attack of one club against the other, in three exchanges; exchange 2
// is the finish.
struct RoundRecord {
  10: string TacticsID,
  12: string TacticsName,
  20: i16 AttackClub,
  30: i16 DefendClub,
  40: i32 AttackPlayer0,
  41: double AttackPower0,
  42: i16 AttackSkill0,
  43: double AttackHp0,
  44: i32 Atk0LegendPlayer = 0,
  45: string Atk0LegendType,
  46: bool AttackCritical0,
  50: i32 AttackPlayer1,
  51: double AttackPower1,
  52: i16 AttackSkill1,
  53: double AttackHp1,
  54: i32 Atk1LegendPlayer = 0,
  55: string Atk1LegendType,
  56: bool AttackCritical1,
  60: i32 AttackPlayer2,
  61: double AttackPower2,
  62: i16 AttackSkill2,
  63: double AttackHp2,
  64: i32 Atk2LegendPlayer = 0,
  65: string Atk2LegendType,
  66: bool AttackCritical2,
  70: i32 DefendPlayer0,
  71: double DefendPower0,
  72: i16 DefendSkill0,
  73: double DefendHp0,
  74: i32 Def0LegendPlayer = 0,
  75: string Def0LegendType,
  76: bool DefendCritical0,
  80: i32 DefendPlayer1,
  81: double DefendPower1,
  82: i16 DefendSkill1,
  83: double DefendHp1,
  84: i32 Def1LegendPlayer = 0,
  85: string Def1LegendType,
  86: bool DefendCritical1,
  90: i32 DefendPlayer2,
  91: double DefendPower2,
  92: i16 DefendSkill2,
  93: double DefendHp2,
  94: i32 Def2LegendPlayer = 0,
  95: string Def2LegendType,
  96: bool DefendCritical2,
  100: bool IsAttackWin,
  101: double AttackGkHp,
  102: double DefendGkHp,
  104: bool HasShoot,
  200: i16 Time,
}

struct PenaltyRecord {
  10: i32 PlayerId,
  20: bool Scored,
}

// One effect value per round of an interactive match; kept, never sent.
struct UserActionResult {
  1: list<double> ActionEffectValus,
}

struct GameResult {
  1: list<RoundRecord> RoundRecords,
  2: map<i32, double> InitialHps,
  10: i16 Score0,
  20: i16 Score1,
  30: i16 GameFullTime,
  40: i16 PenaltyScore0,
  41: i16 PenaltyScore1,
  50: list<PenaltyRecord> PenaltyRecords0,
  51: list<PenaltyRecord> PenaltyRecords1,
  60: double GkInitHp0,
  61: double GkInitHp1,
}
