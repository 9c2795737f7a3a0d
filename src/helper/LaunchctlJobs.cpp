#include "helper/LaunchctlJobs.h"
#include "base/Text.h"
#include "platform/AreaLogs.h"

#include "platform/CommandRunner.h"
#include "platform/Log.h"

#include <unordered_set>

namespace vantry {

namespace {

constexpr const char* kLaunchctl = "/bin/launchctl";
constexpr double kSeconds = 120;

}  // namespace

std::string LoadedJobError::userMessage() const {
    if (kind == Kind::launchdReportedNothing) return "systemd reported no loaded jobs.";
    return "launchctl failed with exit status " + std::to_string(exit) + ".";
}

LaunchctlJobs::LaunchctlJobs(std::shared_ptr<CommandRunner> commands)
    : commands_(commands ? std::move(commands) : systemCommandRunner()) {}

std::vector<std::string> LaunchctlJobs::parseList(std::string_view output) {
    std::vector<std::string> labels;
    for (auto line : splitFields(output, '\n')) {
        if (line.empty()) continue;
        const auto fields = splitFields(line, '\t');
        if (fields.size() < 3) continue;
        auto label = trimmedView(fields[2], " \t\v\f");
        if (label.empty() || label == "Label") continue;
        labels.emplace_back(label);
    }
    return labels;
}

std::vector<std::string> LaunchctlJobs::parseProgramPaths(std::string_view dump) {
    std::vector<std::string> paths;
    std::unordered_set<std::string> seen;
    auto keep = [&](std::string_view candidate) {
        if (!candidate.starts_with('/')) return;
        if (seen.emplace(candidate).second) paths.emplace_back(candidate);
    };
    bool nextIsExecutable = false;
    for (auto raw : splitFields(dump, '\n')) {
        auto line = trimmedView(raw, " \t\v\f");
        if (nextIsExecutable) {
            keep(line);
            nextIsExecutable = false;
        } else if (line.starts_with("program = ")) {
            keep(line.substr(10));
        } else if (line == "arguments = {") {
            nextIsExecutable = true;
        }
    }
    return paths;
}

std::vector<std::string> LaunchctlJobs::parseDomainLabels(std::string_view dump) {
    std::vector<std::string> labels;
    std::unordered_set<std::string> seen;
    for (auto line : splitFields(dump, '\n')) {
        if (line.empty()) continue;
        char first = line.front();
        if (first == ' ' || first == '\t' || first == '\v' || first == '\f' || first == '\r') continue;
        if (!line.ends_with(" = {")) continue;
        auto slash = line.rfind('/');
        if (slash == std::string_view::npos) continue;
        auto rest = line.substr(slash + 1);
        if (!rest.ends_with(" = {")) continue;
        rest.remove_suffix(4);
        if (rest.empty() || rest.find('.') == std::string_view::npos) continue;
        if (seen.emplace(rest).second) labels.emplace_back(rest);
    }
    return labels;
}

std::expected<std::vector<std::string>, LoadedJobError> LaunchctlJobs::loadedLabels() {
    auto result = commands_->run(kLaunchctl, {"list"}, kSeconds);
    if (result.exit != 0) {
        leftoversLog().error("launchctl list failed with {}", pub(result.exit));
        return std::unexpected(LoadedJobError{LoadedJobError::Kind::launchctlFailed, result.exit});
    }
    auto labels = parseList(result.out);
    if (labels.empty()) {
        leftoversLog().error("launchctl list answered with no labels");
        return std::unexpected(LoadedJobError{LoadedJobError::Kind::launchdReportedNothing, 0});
    }
    return labels;
}

std::expected<std::string, LoadedJobError> LaunchctlJobs::dumpstate() {
    std::lock_guard guard(lock_);
    if (cache_) return *cache_;
    auto result = commands_->run(kLaunchctl, {"dumpstate"}, kSeconds);
    if (result.exit != 0) {
        leftoversLog().error("launchctl dumpstate failed with {}", pub(result.exit));
        return std::unexpected(LoadedJobError{LoadedJobError::Kind::launchctlFailed, result.exit});
    }
    cache_ = std::move(result.out);
    return *cache_;
}

std::expected<std::vector<std::string>, LoadedJobError> LaunchctlJobs::programPaths() {
    auto dump = dumpstate();
    if (!dump) return std::unexpected(dump.error());
    auto paths = parseProgramPaths(*dump);
    if (paths.empty()) {
        leftoversLog().error("launchctl dumpstate answered with no program paths");
        return std::unexpected(LoadedJobError{LoadedJobError::Kind::launchdReportedNothing, 0});
    }
    return paths;
}

std::expected<std::vector<std::string>, LoadedJobError> LaunchctlJobs::domainLabels() {
    auto dump = dumpstate();
    if (!dump) return std::unexpected(dump.error());
    return parseDomainLabels(*dump);
}

std::expected<LoadedJobInventory, LoadedJobError> loadedJobInventory(LoadedJobReading& reader) {
    auto labels = reader.loadedLabels();
    if (!labels) return std::unexpected(labels.error());
    auto paths = reader.programPaths();
    if (!paths) return std::unexpected(paths.error());
    auto domain = reader.domainLabels();
    std::vector<std::string> everyDomain = domain ? *domain : std::vector<std::string>{};
    LoadedJobInventory inventory;
    for (const auto& path : *paths) {
        if (path.starts_with('/')) inventory.programPaths.insert(path);
    }
    leftoversLog().info("systemd: {} loaded jobs, {} across every domain, {} program paths", pub(labels->size()),
                        pub(everyDomain.size()), pub(inventory.programPaths.size()));
    inventory.labels.insert(labels->begin(), labels->end());
    inventory.labels.insert(everyDomain.begin(), everyDomain.end());
    return inventory;
}

}  // namespace vantry
