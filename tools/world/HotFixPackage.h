// The hot-fix package a world offers: a zip holding "res/fix.script",
// signed with a key made for the run ("KVPKSIG1" and the Ed25519 signature
// follow the zip). The run's client is told to trust that key only.
#pragma once

#include <memory>
#include <string>

namespace world {

class HotFixPackage {
public:
    HotFixPackage();
    ~HotFixPackage();
    HotFixPackage(const HotFixPackage&) = delete;
    HotFixPackage& operator=(const HotFixPackage&) = delete;

    // The signed package with that script; empty when it cannot be made.
    // scratch is a file path the zip may be written to on the way.
    std::string build(const std::string& script, const std::string& scratch) const;
    // The 32 bytes of the run's public key.
    std::string publicKey() const;

private:
    struct Key;
    std::unique_ptr<Key> key_;
};

}  // namespace world
