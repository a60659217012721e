// One implementation of an interface that a layer above fills in at start-up
// (not owned; it lives as long as the program), reachable from the layers
// below it. A class derives as `class Face : public Installable<Face>`.
#pragma once

namespace ferv {

template <class Interface>
class Installable {
public:
    // The installed implementation, or null.
    static Interface* installed() { return slot(); }
    static void install(Interface* implementation) { slot() = implementation; }

private:
    static Interface*& slot() {
        static Interface* implementation = nullptr;
        return implementation;
    }
};

}  // namespace ferv
