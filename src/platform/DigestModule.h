#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vantry {

// The digest library (OpenSSL libcrypto) is linked into a module of its own,
// libvantry_digest.so, loaded the first time a file is hashed. It is not the
// PDF module, so that hashing, as the duplicate search does, maps libcrypto
// alone and not poppler with the many libraries it pulls in.

// What the module offers. Every entry answers failure rather than throwing.
struct DigestModule {
    // SHA-256 streamed through a context of the caller's own (one per thread).
    void* (*sha256Create)();
    void (*sha256Destroy)(void* context);
    bool (*sha256Begin)(void* context);
    bool (*sha256Add)(void* context, const unsigned char* bytes, std::size_t size);
    bool (*sha256End)(void* context, unsigned char* digest32);
    // Bytes from the library's random generator.
    bool (*randomBytes)(unsigned char* bytes, std::size_t size);
};

// Raised whenever DigestModule changes shape, so a module left from another
// build is refused rather than called wrongly.
inline constexpr int kDigestModuleVersion = 1;

// The module, loaded on the first call; nullptr when it cannot be found or
// loaded (logged once), and every caller then takes its failure path.
const DigestModule* digestModule();

// The places the module is looked for, in order: where the install puts it
// beside this program, then this program's own folder (a build tree).
std::vector<std::string> digestModuleCandidates(const std::string& programFolder);

}  // namespace vantry
