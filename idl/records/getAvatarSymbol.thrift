namespace cpp kickvale.transport.getAvatarSymbol

include "AvatarSystem.thrift"
include "SymbolSystem.thrift"

// The request is an HTTP GET without a body; only the reply is a record.
struct Response {
  1: i8 Result,
  2: string Message,
  5: map<i32, AvatarSystem.Avatar> Avatars,
  10: map<i32, SymbolSystem.Symbol> Symbols,
}
