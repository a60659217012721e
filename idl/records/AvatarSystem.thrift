namespace cpp ferv

// The avatar picker's four tabs.
enum AvatarType {
  FREE = 0,
  ELITE = 1,
  STAR = 2,
  LENGEND = 3,
}

// AType holds an AvatarType value.
struct Avatar {
  10: i32 Id,
  20: string Name,
  25: string PlayerName,
  30: i32 Prize,
  40: i32 AType,
  50: bool Owned = false,
}

// The avatar catalogue ("res/datas/avatars.dat").
struct AvatarSystem {
  1: map<i32, Avatar> Avatars,
}
