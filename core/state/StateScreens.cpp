/*
 * Keeps the one installed StateScreens pointer, shared by install() and installed(), without
 * owning it.
 */
#include "core/state/StateScreens.h"

namespace ferv {

namespace {

StateScreens*& current() {
    static StateScreens* screens = nullptr;
    return screens;
}

}  // namespace

StateScreens* StateScreens::installed() { return current(); }

void StateScreens::install(StateScreens* screens) { current() = screens; }

}  // namespace ferv
