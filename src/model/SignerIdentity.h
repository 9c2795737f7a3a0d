#pragma once

#include "base/LRUCache.h"
#include "base/RawEnum.h"
#include "model/AgentRole.h"
#include "platform/CodeSigning.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Who signed a program on disk. On Linux there is no signer, so readings are
// `unsigned`; identities given by other means still compare, hash and cache.
struct SignerIdentity {
    enum class Trust { appleSystem, developerID, adhoc, unsignedCode, invalid };

    std::optional<std::string> publisher;
    std::optional<std::string> teamID;
    std::optional<std::string> bundleID;
    Trust trust = Trust::unsignedCode;

    friend bool operator==(const SignerIdentity&, const SignerIdentity&) = default;

    struct AIVendor {
        std::string name;
        AgentRole role = AgentRole::cli;
        friend bool operator==(const AIVendor&, const AIVendor&) = default;
    };

    // The AI vendor behind a validly signed identity (Apple or a developer),
    // recognised from the team, the publisher and the signing identifier.
    std::optional<AIVendor> aiVendor() const;
    // Every product name aiVendor can answer, in its order.
    static const std::vector<std::string>& aiProductNames();
};

// The publisher shown for a certificate's common name: the signing-role
// prefixes removed and the bracketed team identifier dropped.
std::string cleanedPublisherName(std::string_view commonName);

// Maps what the code-signing services said into an identity (absent facts:
// no code object could be made).
SignerIdentity signerIdentity(const std::optional<SignatureFacts>& facts);

// Reads the signer of the file or bundle at the path. Never fails.
SignerIdentity readSignerIdentity(const std::string& path);

// The process-wide memo of signers by exact path (2048 entries).
LRUCache<std::string, SignerIdentity>& signerCache();

// The cached identity of the path, read and stored on a miss; absent for "".
// Identities are never refreshed while they stay in the cache.
std::optional<SignerIdentity> cachedSignerIdentity(const std::string& path);
// The same with the reader given (tests count the reads).
std::optional<SignerIdentity> cachedSignerIdentity(const std::string& path,
                                                   const std::function<SignerIdentity(const std::string&)>& read);

template <>
struct RawNames<SignerIdentity::Trust> {
    static constexpr std::array names{"appleSystem", "developerID", "adhoc", "unsigned", "invalid"};
};

}  // namespace vantry

template <>
struct std::hash<vantry::SignerIdentity> {
    std::size_t operator()(const vantry::SignerIdentity& identity) const noexcept {
        std::size_t seed = std::hash<int>()(static_cast<int>(identity.trust));
        auto mix = [&seed](const std::optional<std::string>& text) {
            std::size_t value = text ? std::hash<std::string>()(*text) : 0x9e3779b9u;
            seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
        };
        mix(identity.publisher);
        mix(identity.teamID);
        mix(identity.bundleID);
        return seed;
    }
};
