// The shared halves of every create() and loader() of the library: two-phase
// creation on the engine's reference counting.
#pragma once

namespace QuorvelLib {

// Ends a two-phase creation: the fresh object goes to the autorelease pool
// when its init succeeded, and is deleted when it failed. Called as
// `auto* n = new Foo(); return finishCreate(n, n->init());` from inside the
// class, so that protected constructors stay protected.
template <class T>
T* finishCreate(T* object, bool initialised) {
    if (!initialised) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// A layout loader, autoreleased; loaders keep no state of their own.
template <class L>
L* makeLoader() {
    L* loader = new L();
    loader->autorelease();
    return loader;
}

}  // namespace QuorvelLib
