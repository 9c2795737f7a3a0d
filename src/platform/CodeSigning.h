#pragma once

#include <optional>
#include <string>

namespace vantry {

// What the platform's code-signing services say about the code at a path,
// before any of it is turned into a signer identity.
struct SignatureFacts {
    enum class Validity {
        valid,        // the code and its signature check out (resources are not validated)
        unsignedCode, // the code carries no signature
        invalid,      // a signature is present but fails validation
    };

    struct SigningInformation {
        std::optional<std::string> teamIdentifier;
        std::optional<std::string> identifier;
        // The common name of the leaf certificate: absent when there is no
        // certificate or its name cannot be copied; "" when it has none.
        std::optional<std::string> leafCommonName;
    };

    Validity validity = Validity::unsignedCode;
    // Absent when the signing information could not be copied.
    std::optional<SigningInformation> signingInformation;
    // The code satisfies the requirement "anchor apple"; false when the
    // requirement could not be made or checked.
    bool anchoredToApple = false;
};

// Reads the signature of the file or bundle at the path. Absent when no code
// object can be made for it. Linux has no code signatures: always absent.
std::optional<SignatureFacts> readSignatureFacts(const std::string& path);

}  // namespace vantry
