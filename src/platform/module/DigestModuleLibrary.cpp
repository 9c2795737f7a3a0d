// libvantry_digest.so: the only code linked against libcrypto, kept out of the
// PDF module so that hashing never maps poppler. The program loads it through
// digestModule() on first use.
#include "platform/DigestModule.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>

namespace vantry {

namespace {

const EVP_MD* sha256() {
    static EVP_MD* algorithm = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return algorithm ? algorithm : EVP_sha256();
}

void* sha256Create() { return EVP_MD_CTX_new(); }

void sha256Destroy(void* context) { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context)); }

bool sha256Begin(void* context) {
    return context && EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(context), sha256(), nullptr) == 1;
}

bool sha256Add(void* context, const unsigned char* bytes, std::size_t size) {
    return EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(context), bytes, size) == 1;
}

bool sha256End(void* context, unsigned char* digest32) {
    unsigned int length = 0;
    return EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(context), digest32, &length) == 1 && length == 32;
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
