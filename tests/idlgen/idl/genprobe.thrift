namespace cpp kickvale.genprobe

enum Shade {
  SHADE_NONE = 0,
  SHADE_DARK = 1,
}

struct Probe {
  10: i16 Id = -1,
  20: string Name,
  30: Shade Tone,
  40: map<i32, i32> Counts,
  50: i8 Flag = 3,
}
