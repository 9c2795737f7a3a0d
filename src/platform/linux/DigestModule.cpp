/*
 * Loads the digest module on first use and hands the same pointer to every caller.
 */
#include "platform/DigestModule.h"

#include "platform/linux/LoadableModule.h"

namespace vantry {

namespace {

constexpr const char* kDigestModuleFile = "libvantry_digest.so";

}  // namespace

std::vector<std::string> digestModuleCandidates(const std::string& programFolder) {
    return moduleCandidates(programFolder, kDigestModuleFile);
}

const DigestModule* digestModule() {
    // The static is initialised once, even with several threads calling, and a null result is kept
    // as well: loading is not tried again.
    static const auto* const module = static_cast<const DigestModule*>(loadModule(
        kDigestModuleFile, "vantry_digest_module", kDigestModuleVersion,
        "file digests, and with them the duplicate search, are unavailable"));
    return module;
}

}  // namespace vantry
