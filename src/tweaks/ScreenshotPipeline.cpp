#include "tweaks/ScreenshotPipeline.h"

#include "base/TextCase.h"
#include "files/FileURL.h"

#include <libintl.h>

#include <chrono>

namespace vantry {

ProbeOutcome ProbeOutcome::of(const std::expected<WriteProbeMeasurement, WriteProbeFailure>& result) {
    if (result) return measured(std::chrono::duration<double, std::milli>(result->median).count());
    using Case = WriteProbeFailure::Case;
    switch (result.error().value) {
        case Case::directoryMissing: return unavailable({ProbeUnavailableReason::Case::directoryMissing, {}});
        case Case::notPermitted: return unavailable({ProbeUnavailableReason::Case::notPermitted, {}});
        case Case::writeFailed: return failed(result.error().detail);
    }
    return failed(result.error().userMessage());
}

ScreenshotVerification ScreenshotVerification::judge(const ProbeOutcome& before, ProbeOutcome after) {
    const bool improved = before.isMeasured() && after.isMeasured() && *after.milliseconds < *before.milliseconds &&
                          *after.milliseconds <= kSlowWriteMilliseconds;
    return {std::move(after), improved};
}

std::optional<std::string> knownScreenshotFormat(std::string_view stored) {
    std::string format = lowercased(std::string(stored));
    if (format == "jpeg") format = "jpg";
    if (format == "tif") format = "tiff";
    for (const char* known : kScreenshotFormats)
        if (format == known) return format;
    return std::nullopt;
}

std::string defaultScreenshotFolder(const std::string& picturesFolder) {
    // GNOME Shell names its capture folder in the user's language.
    return picturesFolder + "/" + ::dgettext("gnome-shell", "Screenshots");
}

std::string screenshotFolderOf(const ScreenshotConfiguration& configuration, const std::string& home,
                               const std::string& defaultFolder) {
    if (!configuration.location) return defaultFolder;
    const std::string& location = *configuration.location;
    if (location == "~") return home;
    if (location.starts_with("~/")) return home + location.substr(1);
    return location;
}

std::optional<std::string> screenshotFolderSetting(const std::string& value) {
    if (value.empty()) return std::nullopt;
    if (value.front() == '/' || value.front() == '~') return value;
    return localPathFromFileURL(value);
}

}  // namespace vantry
