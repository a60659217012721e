/*
 * Keeps the pointer to the current listener, which starts at a built-in one with empty handlers,
 * so callers never need a null check.
 */
#include "quorvel/base/ClientObserver.h"

namespace QuorvelLib {

namespace {
ClientObserver g_silent;
ClientObserver* g_current = &g_silent;
}  // namespace

ClientObserver::Change ClientObserver::s_lastChange = ClientObserver::Change::Push;

ClientObserver* ClientObserver::current() { return g_current; }

void ClientObserver::install(ClientObserver* observer) {
    g_current = observer != nullptr ? observer : &g_silent;
}

}  // namespace QuorvelLib
