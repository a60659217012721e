namespace cpp kickvale.structs

enum BC_TYPE {
  BCT_EVENT = 0,
  BCT_SYSTEM = 1,
  BCT_SERVER = 2,
  BCT_USER = 3,
}

struct ABroadcasting {
  1: i32 id,
  4: string content,
  10: BC_TYPE bctType,
}
