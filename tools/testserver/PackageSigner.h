// Signs packages the way the release host does, with a key made for the run:
// the package is the body followed by a 128-byte trailer, a statement that
// names the package and a signature over that statement.
//
// Statement (64 bytes): "KVPKSIG2"; the kind (1 update pack, 2 hot-fix) and
// three zero bytes; the pack number or the hot-fix time as a big-endian
// 32-bit number; the release the package applies to, NUL-padded to 16
// bytes; the SHA-256 of the body. Then the Ed25519 signature (64 bytes) of
// the statement. The client's verifier reads the same form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace testserver {

class PackageSigner {
public:
    enum Kind : uint8_t { kUpdatePack = 1, kHotFix = 2 };

    PackageSigner();
    ~PackageSigner();
    PackageSigner(const PackageSigner&) = delete;
    PackageSigner& operator=(const PackageSigner&) = delete;

    // The 32 bytes of the public key; empty when no key could be made.
    std::string publicKey() const;

    // The 64-byte statement for that body.
    static std::string statement(const std::string& body, Kind kind, int32_t number,
                                 const std::string& release);
    // The Ed25519 signature of any bytes (64 bytes), empty on failure.
    std::string signature(const std::string& bytes) const;
    // Body, statement and signature; empty on failure.
    std::string sign(const std::string& body, Kind kind, int32_t number,
                     const std::string& release) const;

private:
    struct Key;
    std::unique_ptr<Key> key_;
};

}  // namespace testserver
