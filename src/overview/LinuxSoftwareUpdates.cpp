#include "overview/LinuxSoftwareUpdates.h"

#include "apps/PackageManagerUpdates.h"
#include "base/Text.h"
#include "platform/AreaLogs.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"
#include "platform/PackageFolders.h"
#include "platform/SystemRoot.h"
#include "platform/ToolEnding.h"

#include <algorithm>

namespace vantry {

namespace {

std::optional<Date> listsRefreshedAt() {
    for (const std::string& place : {SystemRoot::resolve(LinuxSoftwareUpdates::kRefreshStamp), aptListsFolder()}) {
        if (auto status = FileStatus::read(place, true)) return status->modified;
    }
    return std::nullopt;
}

}  // namespace

ToolStep LinuxSoftwareUpdates::listingStep(double limitSeconds) {
    ToolStep step;
    step.tool = "apt";
    step.doing = "list the package updates";
    step.family = ToolFamily::packages;
    step.limitSeconds = limitSeconds;
    return step;
}

std::vector<std::string> LinuxSoftwareUpdates::indexTargetArguments() {
    return {"indextargets", "--no-release-info", "--format", "$(FILENAME)\t$(SITE) $(RELEASE)\t$(SOURCESENTRY)",
            "Identifier: Packages"};
}

std::vector<std::string> LinuxSoftwareUpdates::unfetchedSources(std::string_view targets,
                                                                const std::function<bool(const std::string&)>& present) {
    // By the sources entry that asks for them: a source whose lists are all
    // missing was never fetched (or its fetch failed every time).
    std::vector<std::string> entries;
    std::map<std::string, std::pair<std::string, bool>> byEntry;  // entry -> (name, a list is there)
    for (std::string_view line : splitNonEmpty(targets, '\n')) {
        const auto fields = splitNonEmpty(line, '\t');
        if (fields.size() != 3 || !fields[0].starts_with('/')) continue;
        const std::string entry(fields[2]);
        auto [found, added] = byEntry.try_emplace(entry, std::string(trimmedView(fields[1])), false);
        if (added) entries.push_back(entry);
        if (found->second.second) continue;
        const std::string file(fields[0]);
        for (const char* compressed : {"", ".lz4", ".gz", ".xz", ".zst", ".bz2", ".lzma"}) {
            if (present(file + compressed)) {
                found->second.second = true;
                break;
            }
        }
    }
    std::vector<std::string> missing;
    for (const auto& entry : entries) {
        const auto& [name, there] = byEntry.at(entry);
        if (!there && std::find(missing.begin(), missing.end(), name) == missing.end()) missing.push_back(name);
    }
    return missing;
}

LinuxSoftwareUpdates::LinuxSoftwareUpdates(Parts parts) : parts_(std::move(parts)) {}

ShellResult LinuxSoftwareUpdates::askApt(const char* program, const std::vector<std::string>& words) {
    std::vector<std::string> arguments = aptRootOptions();
    arguments.insert(arguments.end(), words.begin(), words.end());
    if (parts_.packageState) return parts_.packageState->run(*parts_.runner, program, arguments, parts_.toolTimeout);
    return (*parts_.runner)(program, arguments, parts_.toolTimeout);
}

std::map<std::string, LinuxSoftwareUpdates::PackageSize> LinuxSoftwareUpdates::parseAptCacheSizes(
    std::string_view text) {
    std::map<std::string, PackageSize> sizes;
    std::string package, version;
    // Zero until a "Size:" line gives a positive size (a plain number, as
    // g++ 12 sees an optional here as possibly read unset).
    std::int64_t bytes = 0;
    auto finish = [&] {
        if (!package.empty() && bytes > 0) sizes.try_emplace(package, PackageSize{version, bytes});
        package.clear();
        version.clear();
        bytes = 0;
    };
    while (true) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (trimmedView(line).empty()) finish();
        if (line.starts_with("Package: ")) {
            if (!package.empty()) finish();
            package = trimmed(line.substr(9));
        } else if (line.starts_with("Version: ")) {
            version = trimmed(line.substr(9));
        } else if (line.starts_with("Size: ")) {
            const std::string value = trimmed(line.substr(6));
            if (const auto parsed = wholeNumber<std::int64_t>(value); parsed && *parsed > 0) bytes = *parsed;
        }
        if (end == std::string_view::npos) break;
        text = text.substr(end + 1);
    }
    finish();
    return sizes;
}

std::optional<SoftwareUpdateReading> LinuxSoftwareUpdates::read() {
    SoftwareUpdateReading reading;
    bool answered = false;
    if (parts_.runner) {
        auto listed = askApt(kApt, {"list", "--upgradable"});
        if (listed.succeeded()) {
            answered = true;
            for (const auto& upgrade : AppUpdateFeeds::parseAptUpgradable(listed.out)) {
                reading.updates.push_back(PendingUpdate{upgrade.package,
                                                        upgrade.version.empty() ? std::nullopt
                                                                                : std::optional(upgrade.version),
                                                        "apt:" + upgrade.package, true, std::nullopt,
                                                        upgrade.from.empty() ? std::nullopt
                                                                             : std::optional(upgrade.from),
                                                        upgrade.security});
            }
            reading.checkedAt = listsRefreshedAt();
            // The sources apt expects lists of and has none for.
            const ShellResult targets = askApt(kAptGet, indexTargetArguments());
            if (targets.succeeded()) {
                reading.unfetchedSources = unfetchedSources(targets.out, [](const std::string& file) {
                    return FileStatus::read(file, true).has_value();
                });
            } else {
                updatesLog().error("apt-get indextargets stopped with code {}: {}", targets.exit,
                                   pub(trimmed(targets.err)));
            }
        } else if (listed.exit != -1) {
            // A listing that failed is said as such, never as no updates.
            answered = true;
            reading.packagesUnread = classifyEnding(listingStep(parts_.toolTimeout), listed);
            updatesLog().error("apt list --upgradable stopped with code {}: {}", listed.exit, pub(trimmed(listed.err)));
        }
    }
    if (parts_.firmware) {
        if (auto firmware = parts_.firmware()) {
            answered = true;
            for (const auto& upgrade : *firmware) {
                reading.updates.push_back(PendingUpdate{upgrade.deviceName,
                                                        upgrade.version.empty() ? std::nullopt
                                                                                : std::optional(upgrade.version),
                                                        "fwupd:" + upgrade.deviceId, false, upgrade.sizeBytes});
            }
        }
    }
    if (!answered) {
        updatesLog().debug("nothing to read: neither apt nor fwupd answered");
        return std::nullopt;
    }
    return reading;
}

std::optional<SoftwareUpdateReading> LinuxSoftwareUpdates::withSizes(const SoftwareUpdateReading& reading) {
    std::lock_guard lock(sizesMutex_);
    const auto packageOf = [](const PendingUpdate& update) -> std::optional<std::string> {
        if (!update.identifier.starts_with("apt:")) return std::nullopt;
        std::string package = update.identifier.substr(4);
        if (!AppUpdateFeeds::isDebianPackageName(package)) return std::nullopt;
        return package;
    };
    const auto known = [&](const PendingUpdate& update, const std::string& package) {
        return update.version ? knownSizes_.find({package, *update.version}) : knownSizes_.end();
    };
    std::vector<std::string> arguments{"show", "--no-all-versions"};
    for (const auto& update : reading.updates) {
        const auto package = packageOf(update);
        if (package && known(update, *package) == knownSizes_.end()) arguments.push_back(*package);
    }
    std::map<std::string, PackageSize> sizes;
    // "show --no-all-versions" and no package: every size is known, or none can be asked.
    if (arguments.size() > 2 && parts_.runner) {
        auto shown = askApt(kAptCache, arguments);
        if (shown.exit == -2) {
            updatesLog().error("no download sizes: apt-cache ran past {}s", static_cast<long>(parts_.toolTimeout));
        } else {
            // apt-cache stops with 100 when one name is unknown yet shows the others.
            sizes = parseAptCacheSizes(shown.out);
            if (sizes.empty() && shown.exit != 0)
                updatesLog().error("no download sizes: apt-cache stopped with code {}", shown.exit);
        }
    }
    SoftwareUpdateReading sized = reading;
    std::map<std::pair<std::string, std::string>, std::int64_t> kept;
    for (auto& update : sized.updates) {
        const auto package = packageOf(update);
        if (!package) continue;
        if (const auto memo = known(update, *package); memo != knownSizes_.end()) {
            update.sizeBytes = memo->second;
        } else if (const auto found = sizes.find(*package); found != sizes.end()) {
            if (update.version && !found->second.version.empty() && *update.version != found->second.version) continue;
            update.sizeBytes = found->second.bytes;
        }
        if (update.sizeBytes && update.version) kept[{*package, *update.version}] = *update.sizeBytes;
    }
    knownSizes_ = std::move(kept);
    return sized;
}

}  // namespace vantry
