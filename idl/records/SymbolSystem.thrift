namespace cpp ferv

enum SymbolType {
  FREE = 0,
  ELITE = 1,
  STAR = 2,
  LENGEND = 3,
}

struct Symbol {
  10: i32 Id,
  20: string Name,
  30: i32 Prize,
  40: SymbolType SType,
  50: bool Owned,
}

struct SymbolSystem {
  1: map<i32, Symbol> Symbols,
}
