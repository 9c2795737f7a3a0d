#pragma once

#include "tweaks/PipelineStep.h"
#include "tweaks/ScreenshotConfiguration.h"
#include "tweaks/ScreenshotFinding.h"
#include "tweaks/WriteProbeFailure.h"
#include "tweaks/WriteProbeMeasurement.h"

#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The capture folder as resolved: "~" expanded, links resolved.
struct ScreenshotDestination {
    std::string path;
    bool isUbiquitous = false;
    std::optional<long long> fileCount;  // absent when the folder cannot be listed

    friend bool operator==(const ScreenshotDestination&, const ScreenshotDestination&) = default;
};

struct ProbeUnavailableReason {
    enum class Case { failed, directoryMissing, notPermitted };
    Case value = Case::failed;
    std::string text;  // failed only

    friend bool operator==(const ProbeUnavailableReason&, const ProbeUnavailableReason&) = default;
};

// A write-time measurement, or why there is none.
struct ProbeOutcome {
    std::optional<double> milliseconds;  // measured
    ProbeUnavailableReason reason;       // when not measured

    static ProbeOutcome measured(double milliseconds) { return {milliseconds, {}}; }
    static ProbeOutcome unavailable(ProbeUnavailableReason reason) { return {std::nullopt, std::move(reason)}; }
    static ProbeOutcome failed(std::string text) {
        return unavailable({ProbeUnavailableReason::Case::failed, std::move(text)});
    }
    bool isMeasured() const { return milliseconds.has_value(); }

    // The probe's answer: the median in milliseconds, or the failure's reason.
    static ProbeOutcome of(const std::expected<WriteProbeMeasurement, WriteProbeFailure>& result);

    friend bool operator==(const ProbeOutcome& a, const ProbeOutcome& b) {
        if (a.isMeasured() || b.isMeasured()) return a.milliseconds == b.milliseconds;
        return a.reason == b.reason;
    }
};

// The re-measurement after a fix.
struct ScreenshotVerification {
    ProbeOutcome after;
    bool improved = false;

    // Improved only when both were measured and after is faster and no
    // longer slow (at most 250 ms).
    static ScreenshotVerification judge(const ProbeOutcome& before, ProbeOutcome after);

    friend bool operator==(const ScreenshotVerification&, const ScreenshotVerification&) = default;
};

// What the page knows when the user asks for the fix; only `findings`
// decides anything.
struct ScreenshotFixRequest {
    ScreenshotConfiguration configuration;
    std::string path;
    bool isUbiquitous = false;
    ProbeOutcome before = ProbeOutcome::failed("not measured");
    std::optional<long long> fileCount;
    std::vector<ScreenshotFinding> findings;
};

// Which capture settings this desktop keeps; a row without one is hidden.
struct ScreenshotSettingKeys {
    bool location = false;
    bool format = false;
    bool shadow = false;
    bool thumbnail = false;
    bool namePrefix = false;
    bool includeDate = false;

    friend bool operator==(const ScreenshotSettingKeys&, const ScreenshotSettingKeys&) = default;
};

// The formats a capture can be saved in here, as the desktop tools take them.
inline constexpr const char* kScreenshotFormats[] = {"png", "jpg", "tiff"};
// A stored format in the one spelling the pages use ("JPEG" → "jpg"); none
// for a format the tools do not offer.
std::optional<std::string> knownScreenshotFormat(std::string_view stored);

// Where captures go when no folder is set: the desktop's own capture folder,
// "<pictures>/Screenshots" with the folder name as GNOME Shell translates it.
std::string defaultScreenshotFolder(const std::string& picturesFolder);

// The folder a configuration names, before links are resolved: the stored
// location with "~" expanded against `home`, or `defaultFolder`.
std::string screenshotFolderOf(const ScreenshotConfiguration& configuration, const std::string& home,
                               const std::string& defaultFolder);

// A folder setting as a path: a file URI decoded, "~" and absolute paths as
// written; other URI schemes and empty text are no setting.
std::optional<std::string> screenshotFolderSetting(const std::string& value);

}  // namespace vantry
