#pragma once

#include <optional>
#include <set>
#include <string>

namespace vantry {

// Phrases never taken for a developer's name: "all rights reserved",
// "all rights reserved." and "tous droits réservés".
const std::set<std::string>& rightsReservedPhrases();

// The developer of an installed app from three kinds of evidence, the most
// trustworthy first: the code signature's publisher, the Info.plist's
// copyright notice and the bundle identifier. The first that gives a name
// decides; "" when none does.
std::string appDeveloperName(const std::optional<std::string>& publisher, const std::optional<std::string>& copyright,
                             const std::optional<std::string>& bundleID);

// "Software Signing" (any case) is Apple; Apple's store and beta identities
// give nothing; otherwise the text after the first ":" without a final
// parenthesised team id ("3rd Party Mac Developer Application: Acme Ltd
// (AB12CD34EF)" gives "Acme Ltd").
std::optional<std::string> developerFromSigner(const std::optional<std::string>& publisher);

// The holder a copyright notice names, its marks and leading years dropped:
// "© 2012–2024 Acme Software GmbH. All rights reserved." gives
// "Acme Software GmbH".
std::optional<std::string> developerFromCopyright(const std::optional<std::string>& notice);

// The second dot-separated part with its first letter upper-cased:
// "com.example.widget" gives "Example".
std::optional<std::string> developerFromBundleID(const std::optional<std::string>& bundleID);

}  // namespace vantry
