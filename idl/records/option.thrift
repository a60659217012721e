namespace cpp kickvale.structs

// Values a request may or may not carry: IsDefined false means absent,
// whatever Value holds.
struct OptString {
  10: string Value,
  20: bool IsDefined,
}

struct OptI32 {
  10: i32 Value,
  20: bool IsDefined,
}

struct OptI16 {
  10: i16 Value,
  20: bool IsDefined,
}

struct OptByte {
  10: i8 Value,
  20: bool IsDefined,
}

struct OptBool {
  10: bool Value,
  20: bool IsDefined,
}

struct OptDouble {
  10: double Value,
  20: bool IsDefined,
}
