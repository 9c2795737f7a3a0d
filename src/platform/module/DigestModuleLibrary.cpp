// libvantry_digest.so: the only code linked against libcrypto, kept out of the
// PDF module so that hashing never maps poppler. The program loads it through
// digestModule() on first use.
#include "platform/DigestModule.h"

// SHA-256 through its own functions rather than EVP: a fetch starts the
// provider machinery and reads the library's configuration, 2 MB resident
// for the rest of the process (a duplicate search's peak grew by it), for
// the same assembly underneath.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstdint>
#include <new>

namespace vantry {

namespace {

void* sha256Create() { return new (std::nothrow) SHA256_CTX; }
void sha256Destroy(void* context) { delete static_cast<SHA256_CTX*>(context); }
bool sha256Begin(void* context) { return context && SHA256_Init(static_cast<SHA256_CTX*>(context)) == 1; }
bool sha256Add(void* context, const unsigned char* bytes, std::size_t size) {
    return SHA256_Update(static_cast<SHA256_CTX*>(context), bytes, size) == 1;
}
bool sha256End(void* context, unsigned char* digest32) {
    return SHA256_Final(digest32, static_cast<SHA256_CTX*>(context)) == 1;
}

bool randomBytes(unsigned char* bytes, std::size_t size) {
    return size <= static_cast<std::size_t>(INT32_MAX) && RAND_bytes(bytes, static_cast<int>(size)) == 1;
}

constexpr DigestModule kModule{sha256Create, sha256Destroy, sha256Begin, sha256Add, sha256End, randomBytes};

}  // namespace

}  // namespace vantry

extern "C" __attribute__((visibility("default"))) const vantry::DigestModule* vantry_digest_module(int version) {
    return version == vantry::kDigestModuleVersion ? &vantry::kModule : nullptr;
}
