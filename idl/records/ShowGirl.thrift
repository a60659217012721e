namespace cpp kickvale.ShowGirl

// One presenter profile of the show-girl vote.
struct ShowGirl {
  10: i16 Id,
  20: string Name,
  30: string En_Name,
  40: string Alias_Name,
  50: string Nationality,
  60: string NationState,
  70: string Constellation,
  80: string BloodType,
  90: i16 Height,
  100: i16 Weight,
  110: string Birthday,
  120: string Job,
  130: string BWH,
  140: string School,
  150: string Exp,
  160: string Hobbies,
  170: string Photo,
  200: i32 Vote,
  300: string Team,
  310: string City,
  320: string Vimbo,
  330: string Color,
  340: string Food,
  350: string FansTeam,
  360: string Intro,
}

struct ShowGirlGift {
  10: i16 Id,
  20: i16 HardCost,
  30: string Name,
  170: string Picture,
}
