/*
 * Turns an app's identity into the folded words that folder names are compared with. The
 * constructor fills the vendor sets first, because some product tokens are cut out of them and the
 * initials are taken from them. Minimum lengths keep out short words that would match too many
 * names.
 */
#include "apps/FootprintMatchKeys.h"

#include "base/TextCase.h"

namespace vantry {

std::string normalizedToken(std::string_view text) {
    std::string token;
    for (char c : lowercased(text)) {
        // Bytes of multi-byte UTF-8 characters fall outside both ranges and are dropped, so "Café
        // 2" becomes "caf2".
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) token.push_back(c);
    }
    return token;
}

std::vector<std::string> vendorTokens(std::string_view identifier) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The last piece sets start to one past the size, which ends the loop. Empty pieces are not
    // stored, so "com..app" has two pieces and yields no tokens.
    while (start <= identifier.size()) {
        std::size_t dot = identifier.find('.', start);
        if (dot == std::string_view::npos) dot = identifier.size();
        if (dot > start) pieces.emplace_back(identifier.substr(start, dot - start));
        start = dot + 1;
    }
    std::vector<std::string> tokens;
    if (pieces.size() < 3) return tokens;
    // Skips the first and last piece: "com.acme.tools.app" gives "acme" and "tools", while
    // "com.abc.app" gives nothing because "abc" is too short.
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        std::string token = normalizedToken(pieces[i]);
        if (token.size() >= 4) tokens.push_back(std::move(token));
    }
    return tokens;
}

FootprintMatchKeys::FootprintMatchKeys(const FootprintIdentity& identity) {
    auto declare = [&](const std::string& identifier) {
        for (auto& token : vendorTokens(lowercased(identifier))) declaredVendorTokens.insert(std::move(token));
    };
    if (identity.bundleID) declare(*identity.bundleID);
    for (const auto& group : identity.appGroupIDs) declare(group);
    for (const auto& container : identity.iCloudContainerIDs) declare(container);

    const std::string product = normalizedToken(identity.displayName);
    if (product.size() >= 4) resemblingVendorTokens.insert(product);
    if (identity.publisher) {
        for (const auto& word : splitIntoWords(*identity.publisher)) {
            std::string token = normalizedToken(word);
            if (token.size() >= 4) resemblingVendorTokens.insert(std::move(token));
        }
    }

    if (product.size() >= 3) productTokens.insert(product);
    if (identity.bundleID) {
        std::string_view id = *identity.bundleID;
        const auto dot = id.rfind('.');
        std::string last = normalizedToken(dot == std::string_view::npos ? id : id.substr(dot + 1));
        // The last piece counts only if the product name contains it: "com.acme.paint" adds
        // "paint" for the product "acmepaint", but not for "sketcher". An identifier without a dot
        // is used whole.
        if (last.size() >= 3 && product.find(last) != std::string::npos) productTokens.insert(std::move(last));
    }
    for (const auto* vendors : {&declaredVendorTokens, &resemblingVendorTokens}) {
        for (const auto& vendor : *vendors) {
            // Strips a leading vendor word from the product: "acmepaint" minus "acme" adds
            // "paint", while "acmepad" leaves "pad", which is too short. The size test also passes
            // over the product's own name, which may be among the resembling tokens.
            if (vendor.size() < product.size() && product.starts_with(vendor)) {
                std::string rest = product.substr(vendor.size());
                if (rest.size() >= 4) productTokens.insert(std::move(rest));
            }
        }
    }

    for (const auto& name : identity.embeddedNames) {
        std::string token = normalizedToken(name);
        if (token.size() >= 5) embeddedNames.insert(std::move(token));
    }

    for (const auto* vendors : {&declaredVendorTokens, &resemblingVendorTokens}) {
        for (const auto& vendor : *vendors) {
            if (!vendor.empty()) vendorInitials.insert(vendor.front());
        }
    }
}

}  // namespace vantry
