#pragma once

#include <string>

namespace vantry {

// The name the app calls itself: "CFBundleDisplayName", else "CFBundleName"
// (each when it is non-empty text), else the process name.
std::string appDisplayName();

// The app's marketing version ("CFBundleShortVersionString" when it is
// text), else "—".
std::string appShortVersion();

}  // namespace vantry
