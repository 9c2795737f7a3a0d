#pragma once

#include "base/Dates.h"
#include "ui/ByteCountFormatter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vantry {

// The shared byte-count formatter of the disk pages: the one rule every page
// writes sizes by (ByteCountFormatter), so a file reads the same here as on
// Clean or the Overview.
const ByteCountFormatter& diskByteFormatter();

// A large readout's number and unit ("1.2", "GB"); a negative count reads as 0.
// The text is split only at a plain space; anything else comes back whole in
// the number with an empty unit.
std::pair<std::string, std::string> splitByteCount(std::int64_t bytes);

// A volume's size or free space, the one way every page writes it (Devices,
// the disk's own pages, the Overview's Space card): the disk formatter's
// decimal text, "270.55 GB". The bytes of one reading give one text.
// Gigabytes here are 10^9 bytes, as every page counts them.
std::string volumeBytesText(std::int64_t bytes);
// The same as a readout's number and unit ("48.05", "GB").
std::pair<std::string, std::string> splitVolumeBytes(std::int64_t bytes);
// Gigabytes of 10^9 bytes back to the bytes they were read as.
std::int64_t bytesOfGigabytes(double gigabytes);

// Abbreviated month and year in the user's locale ("Mar 2024" in English),
// made on first use. Safe to call from any thread.
class MonthYearStyle {
public:
    // `skeleton` is an ICU date skeleton: the fields, ordered by the locale.
    explicit MonthYearStyle(const std::string& locale = {}, const std::u16string& skeleton = u"yMMM");
    ~MonthYearStyle();
    std::string format(Date date) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
const MonthYearStyle& monthYearStyle();
// Day, abbreviated month and year in the user's locale ("15 Mar 2024" or
// "Mar 15, 2024"), made on first use. Safe from any thread.
const MonthYearStyle& dayMonthYearStyle();

// The full month name and the year in the user's current locale ("March
// 2024" in English), for sentences about a file. Safe from any thread.
std::string fullMonthYear(Date date);

// The path's extension upper-cased ("PDF"), or nothing without one.
std::optional<std::string> extensionBadge(std::string_view path);

}  // namespace vantry
