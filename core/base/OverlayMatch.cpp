/*
 * Keeps one process-wide pointer to the installed match in a function-local static, null until
 * install is called.
 */
#include "core/base/OverlayMatch.h"

namespace ferv {

namespace {

OverlayMatch*& current() {
    static OverlayMatch* match = nullptr;
    return match;
}

}  // namespace

OverlayMatch* OverlayMatch::installed() { return current(); }

void OverlayMatch::install(OverlayMatch* match) { current() = match; }

}  // namespace ferv
