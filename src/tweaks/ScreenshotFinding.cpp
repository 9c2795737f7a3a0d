#include "tweaks/ScreenshotFinding.h"

#include "ui/ValueFormatting.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

constexpr long long kCrowdedItems = 301;

}  // namespace

std::vector<ScreenshotFinding> ScreenshotFinding::diagnose(const ScreenshotFindingInput& input) {
    using enum ScreenshotFindingKind;
    const auto& [configuration, isUbiquitous, writeMilliseconds, itemCount, shadowSettingExists] = input;
    std::vector<ScreenshotFinding> findings;
    if (isUbiquitous) {
        findings.push_back({syncedDestination, FindingSeverity::high,
                            configuration.location.value_or("~/Desktop") +
                                " is in a cloud-synced folder, so every capture is queued for upload as it's "
                                "written."});
    }
    if (writeMilliseconds && *writeMilliseconds > kSlowWriteMilliseconds) {
        findings.push_back({slowWrites, FindingSeverity::high,
                            "Writing a 2 MB file here took " + formatMilliseconds(*writeMilliseconds) +
                                " \u2014 local disks land in the tens of milliseconds."});
    }
    if (itemCount && *itemCount >= kCrowdedItems) {
        findings.push_back({crowdedDestination, FindingSeverity::medium,
                            std::to_string(*itemCount) +
                                " items here. Each new file makes the file manager re-read the whole folder."});
    }
    if (shadowSettingExists && configuration.disableShadow != true) {
        findings.push_back({windowShadows, FindingSeverity::low,
                            "Window captures include a large transparent shadow border, which inflates the PNG and "
                            "lengthens the write."});
    }
    if (configuration.showThumbnail == false) {
        findings.push_back(
            {thumbnailDisabled, FindingSeverity::info, "The floating preview after a capture is switched off."});
    }
    std::ranges::stable_sort(findings, std::greater<>{}, &ScreenshotFinding::severity);
    return findings;
}

std::string formatMilliseconds(double milliseconds) {
    // The tenth in the user's number format, never the C library's locale.
    if (milliseconds < 10.0) return formatNumber(milliseconds, 1) + " ms";
    // Halves away from zero; write times are finite, far inside the range.
    const double rounded = std::round(milliseconds);
    return std::to_string(rounded < 9e18 ? static_cast<long long>(rounded) : 0LL) + " ms";
}

}  // namespace vantry
