#pragma once

#include "base/Dates.h"
#include "base/Outcome.h"
#include "model/PendingUpdate.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// Which updates wait, as the package system last recorded them
// (`LinuxSoftwareUpdates` reads apt and fwupd).
struct SoftwareUpdateReading {
    std::vector<PendingUpdate> updates;
    std::optional<Date> checkedAt;  // when the list was last refreshed
    // The package tool ran and could not list its updates: how it ended
    // (its own words in the detail). `updates` then holds only what the
    // other sources said, never a package list it did not give.
    std::optional<Outcome> packagesUnread;
    // Each configured package source apt has no list for ("<site> <suite>"):
    // apt expects its list (`apt-get indextargets`) and the file is not
    // there, so what it offers is not known until it is fetched.
    std::vector<std::string> unfetchedSources;

    friend bool operator==(const SoftwareUpdateReading&, const SoftwareUpdateReading&) = default;
};

// Where the overview's slow pass reads the pending updates: first the list,
// published at once, then (when the list is not empty) the list with its
// download sizes, published again. Both block; run them off the main thread.
class SoftwareUpdateSource {
public:
    virtual ~SoftwareUpdateSource() = default;
    virtual std::optional<SoftwareUpdateReading> read() = 0;
    virtual std::optional<SoftwareUpdateReading> withSizes(const SoftwareUpdateReading& reading) = 0;
};

}  // namespace vantry
