#include "tweaks/services/ScreenshotPipelineService.h"

#include "base/SystemErrorText.h"

#include "base/services/BackgroundLane.h"
#include "platform/PathResolution.h"
#include "platform/Places.h"
#include "platform/SystemRoot.h"
#include "platform/Trash.h"
#include "tweaks/services/SystemTweakService.h"

#include <sys/stat.h>

#include <algorithm>

namespace vantry {

namespace {

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool hasFinding(const std::vector<ScreenshotFinding>& findings, ScreenshotFindingKind kind) {
    return std::ranges::any_of(findings, [kind](const ScreenshotFinding& finding) { return finding.kind == kind; });
}

}  // namespace

ScreenshotPipelineService::ScreenshotPipelineService(SystemTweakService& tweaks, DesktopFamily family, Parts parts)
    : tweaks_(tweaks), family_(family), parts_(std::move(parts)) {}

ScreenshotPipelineService::Parts ScreenshotPipelineService::currentParts(std::shared_ptr<CommandRunner> commands) {
    Parts parts;
    parts.reader = std::make_shared<ScreenshotSettingsReader>(std::move(commands), ScreenshotSettingsReader::Sources::current());
    parts.probe = std::make_shared<DirectoryWriteProbe>(Log("write-probe"), kPayloadBytes);
    parts.directory = std::make_shared<FileManagerDirectoryInspector>();
    parts.ubiquity = std::make_shared<FileManagerUbiquityInspector>();
    parts.home = homeFolder();
    const auto pictures = Places::current().counterparts(Place::pictures);
    parts.defaultFolder = defaultScreenshotFolder(pictures.empty() ? parts.home + "/Pictures" : pictures.front());
    return parts;
}

std::string ScreenshotPipelineService::folderOf(const ScreenshotConfiguration& configuration) const {
    return screenshotFolderOf(configuration, parts_.home, parts_.defaultFolder);
}

QCoro::Task<ScreenshotSettingKeys> ScreenshotPipelineService::availableSettings() {
    const auto family = family_;
    auto pending = tweaks_.perform([family](PreferenceDomainWriting& prefs) {
        auto kept = [&](const char* key) {
            const auto* row = DesktopTweakKeys::find(kDomain, key, family);
            return row && prefs.hasKey(std::string(row->desktopKey), std::string(row->desktopDomain));
        };
        ScreenshotSettingKeys keys;
        keys.location = kept("location");
        keys.format = kept("type");
        keys.shadow = kept("disable-shadow");
        keys.thumbnail = kept("show-thumbnail");
        keys.namePrefix = kept("name");
        keys.includeDate = kept("include-date");
        return keys;
    });
    co_return co_await pending;
}

QCoro::Task<ScreenshotConfiguration> ScreenshotPipelineService::configuration() {
    auto reader = parts_.reader;
    auto pending = tweaks_.perform([reader](PreferenceDomainWriting&) {
        return reader ? reader->configuration() : ScreenshotConfiguration{};
    });
    co_return co_await pending;
}

QCoro::Task<ScreenshotDestination> ScreenshotPipelineService::destination(ScreenshotConfiguration configuration) {
    auto folder = folderOf(configuration);
    auto directory = parts_.directory;
    auto ubiquity = parts_.ubiquity;
    // Counting a crowded folder takes a while: never on the main thread.
    auto pending = offMain_.run(QualityOfService::utility, [folder, directory, ubiquity] {
        ScreenshotDestination destination;
        destination.path = resolveSymbolicLinks(folder);
        destination.isUbiquitous = ubiquity && ubiquity->isUbiquitous(destination.path);
        if (directory) {
            if (auto count = directory->fileCount(destination.path)) destination.fileCount = *count;
        }
        return destination;
    });
    co_return co_await pending;
}

QCoro::Task<ProbeOutcome> ScreenshotPipelineService::measure(int samples) {
    auto reading = configuration();
    const auto current = co_await reading;
    auto measuring = measureFolder(folderOf(current), samples);
    co_return co_await measuring;
}

QCoro::Task<ProbeOutcome> ScreenshotPipelineService::measureFolder(std::string folder, int samples) {
    auto probe = parts_.probe;
    if (!probe) co_return ProbeOutcome::failed("no write probe");
    auto pending = offMain_.run(QualityOfService::userInitiated,
                              [probe, folder, samples] { return ProbeOutcome::of(probe->measure(folder, samples)); });
    co_return co_await pending;
}

QCoro::Task<std::vector<PipelineStep>> ScreenshotPipelineService::fix(ScreenshotFixRequest request, std::string target) {
    auto directory = parts_.directory;
    const std::string expanded = screenshotFolderOf(ScreenshotConfiguration{.location = target}, parts_.home, target);
    auto preparing = offMain_.run(QualityOfService::userInitiated, [directory, expanded] {
        const std::string path = resolveSymbolicLinks(expanded);
        if (isFolder(path)) return PipelineStep{"Prepare destination", StepOutcome::skipped(path + " already exists")};
        auto made = directory ? directory->createDirectory(path)
                              : std::expected<void, std::error_code>(std::unexpected(
                                    std::make_error_code(std::errc::operation_not_supported)));
        if (!made) return PipelineStep{"Prepare destination", StepOutcome::failed(systemErrorText(made.error()))};
        return PipelineStep{"Prepare destination", StepOutcome::succeeded("Created " + path)};
    });
    PipelineStep prepared = co_await preparing;
    if (prepared.outcome.value == StepOutcome::Case::failed) co_return std::vector{prepared};
    const std::string path = resolveSymbolicLinks(expanded);

    std::vector<PipelineStep> steps{prepared};
    auto setting = setLocation(path);
    const TweakOutcome set = co_await setting;
    // A refused write is reported as such, never as a moved destination.
    steps.push_back({"Set destination", set == TweakOutcome::applied
                                            ? StepOutcome::succeeded("Screenshots now save to " + path)
                                            : StepOutcome::failed(tweakFailureMessage(set, "location"))});

    if (hasFinding(request.findings, ScreenshotFindingKind::windowShadows)) {
        auto shadow = write("disable-shadow", PreferenceValue::boolean(true));
        const TweakOutcome dropped = co_await shadow;
        steps.push_back({"Window shadows", dropped == TweakOutcome::applied
                                               ? StepOutcome::succeeded("Shadow border removed from window captures")
                                               : StepOutcome::failed(tweakFailureMessage(dropped, "disable-shadow"))});
    } else {
        steps.push_back({"Window shadows", StepOutcome::skipped("Already off \u2014 left alone")});
    }
    // The capture tools read their settings on each capture.
    steps.push_back({"Restart screenshot agent", StepOutcome::skipped("No restart needed.")});
    log_.notice("screenshot fix applied \u2014 destination {}", pub(path));
    co_return steps;
}

QCoro::Task<ScreenshotVerification> ScreenshotPipelineService::verify(ProbeOutcome before, int samples) {
    auto measuring = measure(samples);
    auto after = co_await measuring;
    co_return ScreenshotVerification::judge(before, std::move(after));
}

QCoro::Task<TweakOutcome> ScreenshotPipelineService::setLocation(std::optional<std::string> folder) {
    std::optional<PreferenceValue> value;
    // Both tools take the folder as a file URI.
    if (folder) {
        const std::string path = screenshotFolderOf(ScreenshotConfiguration{.location = folder}, parts_.home, *folder);
        value = PreferenceValue::string("file://" + Trash::percentEncoded(path));
    }
    auto writing = write("location", std::move(value));
    co_return co_await writing;
}

QCoro::Task<TweakOutcome> ScreenshotPipelineService::setFormat(std::optional<std::string> format) {
    std::optional<PreferenceValue> value;
    if (format) {
        auto known = knownScreenshotFormat(*format);
        if (!known) co_return TweakOutcome::notWritten;
        value = PreferenceValue::string(*known);
    }
    auto writing = write("type", std::move(value));
    co_return co_await writing;
}

QCoro::Task<TweakOutcome> ScreenshotPipelineService::write(std::string key, std::optional<PreferenceValue> value) {
    const auto* row = DesktopTweakKeys::find(kDomain, key, family_);
    if (!row) {
        log_.error("{} has no counterpart on this desktop", pub(key));
        co_return TweakOutcome::unavailable;
    }
    auto pending = tweaks_.apply({PreferenceChange{std::string(row->desktopKey), std::move(value)}},
                                 std::string(row->desktopDomain));
    co_return co_await pending;
}

}  // namespace vantry
