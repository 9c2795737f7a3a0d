#pragma once

#include "model/InstalledApp.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Where the icon of an app is taken from when all a page knows is a bundle
// identifier, a path or a display name: the location whose desktop icon
// stands for it. Every answer is a location; the last resort is the system's
// generic bundle.
namespace AppIconSource {

inline constexpr std::string_view kGenericBundle = "/System/Library/CoreServices/CoreTypes.bundle";

// The installed application's location for an identifier, or nothing.
using ApplicationLookup = std::function<std::optional<std::string>(std::string_view identifier)>;

// A name reduced to compare with: lower-cased, letters and numbers only.
std::string nameKey(std::string_view name);

// The identifier to look up: one whose first segment is a decimal number
// ("16.com.example.App") is looked up without it and its dot.
std::string lookupIdentifier(std::string_view identifier);

// By path (its enclosing ".app", or the path when it is one), else by name
// against the installed apps in their order (the same key; or a key holding
// an app name of more than 2 characters; or an app name holding a key of at
// least 3), else the generic bundle.
std::string forName(std::string_view name, const std::optional<std::string>& path, const std::vector<InstalledApp>& apps);

// By identifier when there is one and no path (the installed application
// with that identifier), else as `forName`.
std::string forBundle(std::string_view name, const std::optional<std::string>& identifier,
                      const std::optional<std::string>& path, const std::vector<InstalledApp>& apps,
                      const ApplicationLookup& applicationFor);

}  // namespace AppIconSource

}  // namespace vantry
