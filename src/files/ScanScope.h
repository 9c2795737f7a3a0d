#pragma once

#include <string_view>

namespace vantry {

// Whether a walk may read the data other apps keep in the home's Library.
struct ScanScope {
    bool readsOtherAppData = false;

    friend bool operator==(const ScanScope&, const ScanScope&) = default;

    // The one process-wide scope walks read before they start; it begins as
    // unprotected-only.
    static ScanScope current();
    // Logs "scan scope now full" / "unprotected-only" on a change only.
    static void setCurrent(bool readsOtherAppData);

    // True when the path lies in another app's data folder of the home's
    // Library (or is one of those folders); the app's own folders are not.
    static bool isOtherAppData(std::string_view path, std::string_view home);
};

}  // namespace vantry
