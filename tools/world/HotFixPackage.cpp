/*
 * Zips the script under one fixed entry name and signs the zip's bytes with the signer that also
 * gives out the public key.
 */
#include "tools/world/HotFixPackage.h"

#include "tools/world/ZipPack.h"

namespace world {

namespace {

constexpr const char* kScriptEntry = "res/fix.script";

}  // namespace

std::string HotFixPackage::publicKey() const { return signer_.publicKey(); }

std::string HotFixPackage::build(const std::string& script, const std::string& scratch,
                                 int32_t time, const std::string& release) const {
    const std::string body = zipBytes({{kScriptEntry, script}}, scratch);
    // A failed zip ends here, so an empty body is never signed.
    if (body.empty()) return "";
    return signer_.sign(body, testserver::PackageSigner::kHotFix, time, release);
}

}  // namespace world
