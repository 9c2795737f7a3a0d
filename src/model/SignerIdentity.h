#pragma once

#include "model/RawEnum.h"

#include <functional>
#include <optional>
#include <string>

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
};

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
