namespace cpp kickvale.structs

struct ShopItem {
  10: string AppleKey,
  15: i16 Cost,
  20: i16 Count,
  25: i16 Extra,
  30: string Brief,
}
