// Signs update packages for the tests with a key made for the run, in the
// release host's form (see tools/testserver/PackageSigner.h): the body, a
// statement naming the package with the body's digest, and its signature.
#pragma once

#include <cstdint>
#include <string>

#include "tools/testserver/PackageSigner.h"

namespace testsupport {

class PackSigner {
public:
    // The release the client under test reports.
    static constexpr const char* kRelease = "1.0.6";

    // The 32 bytes of the public key.
    std::string publicKey() const { return signer_.publicKey(); }

    // An update pack with that number.
    std::string signPack(const std::string& body, int32_t packId,
                         const std::string& release = kRelease) const {
        return signer_.sign(body, testserver::PackageSigner::kUpdatePack, packId, release);
    }
    // A hot-fix package of that time.
    std::string signHotFix(const std::string& body, int32_t time,
                           const std::string& release = kRelease) const {
        return signer_.sign(body, testserver::PackageSigner::kHotFix, time, release);
    }
    // Any statement, signed as it stands (a forged or odd trailer).
    std::string signature(const std::string& bytes) const { return signer_.signature(bytes); }

private:
    testserver::PackageSigner signer_;
};

}  // namespace testsupport
