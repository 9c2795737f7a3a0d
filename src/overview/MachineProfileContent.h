#pragma once

#include "model/MachineProfile.h"
#include "overview/MetricSheetContent.h"
#include "system/SystemVitals.h"
#include "ui/ValueFormatting.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The short, read-only profile of this computer: what it is, what is
// inside it, and the two identifiers support asks for. Made from the latest
// vitals sample and the identity read once per run. The serial number is
// shown here and nowhere else: it is never logged or stored.
struct MachineProfileContent {
    std::string eyebrow;
    std::string title;    // the product name, else "This Computer"
    std::string summary;  // chip and memory, or that it is still being read
    std::string insideLabel;
    // A section with no rows is not drawn: never an empty card.
    std::vector<MetricSheetContent::Row> inside;
    std::string identityLabel;
    std::vector<MetricSheetContent::Row> identity;
    // On the serial number: only while the identity shows a serial row,
    // so it never speaks of a row that is not there.
    std::optional<std::string> noteLabel;
    std::optional<std::string> note;
    std::string provenance;

    static MachineProfileContent of(const VitalsSnapshot& vitals, const MachineIdentity& identity,
                                    const std::string& locale = currentLocale());

    friend bool operator==(const MachineProfileContent&, const MachineProfileContent&) = default;
};

}  // namespace vantry
