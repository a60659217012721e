namespace cpp kickvale.structs

// Grids indexed by the card's Rank, then by its Level minus 1.
struct gridCardPrice {
  1: list<list<i32>> CardPriceGrid,
}

struct gridCardExpSupply {
  1: list<list<i32>> CardExpSupplyGrid,
}

struct gridCardSoftMoneyNeed {
  1: list<list<i32>> CardSoftMoneyNeedGrid,
}

struct gridCardExpNeed {
  1: list<list<i32>> CardExpNeedGrid,
}
