namespace cpp kickvale.genconst

// A file that declares constants keeps thrift's own constants class.
const i32 Answer = 42
const string Greeting = "hello"

struct Holder {
  10: i32 Value = Answer,
}
