#pragma once

#include "tweaks/ScreenshotPipeline.h"
#include "tweaks/TweakOutcome.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The capture settings, the capture folder and its repair, as the pages reach them.
class ScreenshotPipelineServicing {
public:
    virtual ~ScreenshotPipelineServicing() = default;

    // The settings this desktop keeps now.
    virtual QCoro::Task<ScreenshotSettingKeys> availableSettings() = 0;
    // Never fails: what cannot be read is absent.
    virtual QCoro::Task<ScreenshotConfiguration> configuration() = 0;
    // Resolves and counts the folder off the main thread. Never fails.
    virtual QCoro::Task<ScreenshotDestination> destination(ScreenshotConfiguration configuration) = 0;
    virtual QCoro::Task<ProbeOutcome> measure(int samples) = 0;
    virtual QCoro::Task<ProbeOutcome> measureFolder(std::string folder, int samples) = 0;
    // Moves captures to `target`; every step reported, never throws.
    virtual QCoro::Task<std::vector<PipelineStep>> fix(ScreenshotFixRequest request, std::string target) = 0;
    virtual QCoro::Task<ScreenshotVerification> verify(ProbeOutcome before, int samples) = 0;
    // Writes the capture folder or format through the tweak service (none: the desktop's default).
    virtual QCoro::Task<TweakOutcome> setLocation(std::optional<std::string> folder) = 0;
    virtual QCoro::Task<TweakOutcome> setFormat(std::optional<std::string> format) = 0;
    // Where captures go with no folder set, and the fix's target.
    virtual std::string defaultFolder() const = 0;
};

}  // namespace vantry
