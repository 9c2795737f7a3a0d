#pragma once

#include <cstddef>

namespace vantry {

// The state of the startup list as the Startup page names it.
struct StartupListReading {
    enum class Kind { read, reading, notLookedYet, needsHelperApproval, couldNotBeRead };

    Kind kind = Kind::notLookedYet;
    std::size_t count = 0;  // the number of entries; meaningful for `read` only

    // Reading while a scan runs; not looked yet before the first scan ended;
    // read (with the count) when the last read gave the list; otherwise
    // unreadable, by whether the helper is approved.
    static StartupListReading from(bool scanning, bool scanned, bool readable, bool helperApproved,
                                   std::size_t count);

    bool wasRead() const { return kind == Kind::read; }

    friend bool operator==(const StartupListReading& a, const StartupListReading& b) {
        return a.kind == b.kind && (a.kind != Kind::read || a.count == b.count);
    }
};

}  // namespace vantry
