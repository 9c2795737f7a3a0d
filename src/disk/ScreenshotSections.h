#pragma once

#include "base/Dates.h"
#include "base/RawEnum.h"
#include "disk/DiskFileSection.h"
#include "disk/ScreenCapture.h"

#include <array>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// How old a capture is: taken within 365 days, or before (or undated).
enum class ScreenshotAgeBand { thisYear, overAYear };

template <>
struct RawNames<ScreenshotAgeBand> {
    static constexpr std::array names{"thisYear", "overAYear"};
};

// The captures in their age bands ("This year", then "Over a year ago"),
// each "<n> items · <size>", rows reading "Never opened" for the paths in
// `neverPaths`, and a band of two or more alike carrying that at its heading.
std::vector<DiskFileSection> screenshotSections(const std::vector<ScreenCapture>& captures,
                                                const std::set<std::string>& neverPaths, Date now,
                                                const std::string& home);

// "These are your files — nothing here is picked for you. In Desktop and Pictures."
std::string screenshotsSubtitle(const std::vector<std::string>& roots);

}  // namespace vantry
