#pragma once

#include "base/services/OwnedWork.h"

#include "files/FileManagerDirectoryInspector.h"
#include "files/FileManagerUbiquityInspector.h"
#include "platform/Log.h"
#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/DirectoryWriteProbe.h"
#include "tweaks/ScreenshotSettingsReader.h"
#include "tweaks/services/ScreenshotPipelineServicing.h"

#include <memory>

namespace vantry {

class SystemTweakService;

// Reads the capture settings through `ScreenshotSettingsReader` on the tweak
// service's lane (ordered with its writes), writes them as the desktop keys
// `DesktopTweakKeys` names for "com.apple.screencapture" on this desktop
// through the tweak service, and measures and counts the capture folder off
// the main thread. Nothing needs restarting: the capture tools read their
// settings on each capture.
class ScreenshotPipelineService final : public ScreenshotPipelineServicing {
public:
    struct Parts {
        std::shared_ptr<ScreenshotSettingsReader> reader;
        std::shared_ptr<DirectoryWriteProbing> probe;
        std::shared_ptr<DirectoryInspecting> directory;
        std::shared_ptr<UbiquityInspecting> ubiquity;
        std::string home;           // for "~"
        std::string defaultFolder;  // defaultScreenshotFolder of the pictures folder
    };

    static constexpr const char* kDomain = "com.apple.screencapture";
    static constexpr std::size_t kPayloadBytes = 2 * 1024 * 1024;

    ScreenshotPipelineService(SystemTweakService& tweaks, DesktopFamily family, Parts parts);
    // The parts of this session: the system's runner, folders and desktop.
    static Parts currentParts(std::shared_ptr<CommandRunner> commands);

    QCoro::Task<ScreenshotSettingKeys> availableSettings() override;
    QCoro::Task<ScreenshotConfiguration> configuration() override;
    QCoro::Task<ScreenshotDestination> destination(ScreenshotConfiguration configuration) override;
    QCoro::Task<ProbeOutcome> measure(int samples) override;
    QCoro::Task<ProbeOutcome> measureFolder(std::string folder, int samples) override;
    QCoro::Task<std::vector<PipelineStep>> fix(ScreenshotFixRequest request, std::string target) override;
    QCoro::Task<ScreenshotVerification> verify(ProbeOutcome before, int samples) override;
    QCoro::Task<TweakOutcome> setLocation(std::optional<std::string> folder) override;
    QCoro::Task<TweakOutcome> setFormat(std::optional<std::string> format) override;
    std::string defaultFolder() const override { return parts_.defaultFolder; }

private:
    // Writes one page key as the desktop's; unavailable without a row here.
    QCoro::Task<TweakOutcome> write(std::string key, std::optional<PreferenceValue> value);
    std::string folderOf(const ScreenshotConfiguration& configuration) const;

    SystemTweakService& tweaks_;
    DesktopFamily family_;
    Parts parts_;
    Log log_{"screenshots"};
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
