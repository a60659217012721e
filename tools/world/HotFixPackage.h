// The hot-fix package a world offers: a zip holding "res/fix.script",
// signed with a key made for the run as the release host signs (see
// tools/testserver/PackageSigner.h: the statement names the hot-fix's time
// and the release beside the zip's digest). The run's client is told to
// trust that key only.
#pragma once

#include <cstdint>
#include <string>

#include "tools/testserver/PackageSigner.h"

namespace world {

class HotFixPackage {
public:
    // The signed package with that script, for a hot-fix of that time and
    // release; empty when it cannot be made. scratch is a file path the zip
    // may be written to on the way.
    std::string build(const std::string& script, const std::string& scratch, int32_t time,
                      const std::string& release) const;
    // The 32 bytes of the run's public key.
    std::string publicKey() const;

private:
    testserver::PackageSigner signer_;
};

}  // namespace world
