#pragma once

#include <string_view>

namespace vantry {

// Compares two names the way the user's language orders them, ignoring
// letter case but not accents ("apple" < "Banana", "Zoe" < "zoë"): negative,
// zero or positive. Thread-safe.
int compareLocalizedCaseInsensitive(std::string_view a, std::string_view b);

// True when `a` orders strictly before `b` by the comparison above.
inline bool localizedCaseInsensitiveLess(std::string_view a, std::string_view b) {
    return compareLocalizedCaseInsensitive(a, b) < 0;
}

// The order a file manager lists names in: as above, and runs of digits
// compared by their value ("file 9" before "file 10").
int compareLocalizedStandard(std::string_view a, std::string_view b);

}  // namespace vantry
