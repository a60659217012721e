// The login server's sign of life: the exact Message of its visit-log reply
// while it works. The client's login-host check compares the whole message
// with it, and the test servers answer with it, so both read this one value.
#pragma once

namespace kickvale {
namespace transport {
namespace userVisitLog {

// Sixteen characters, no more: the server writes it as it stands.
inline constexpr char kLivenessText[] = "kickvale-login-1";
static_assert(sizeof(kLivenessText) == 17, "the liveness text is 16 characters");

}  // namespace userVisitLog
}  // namespace transport
}  // namespace kickvale
