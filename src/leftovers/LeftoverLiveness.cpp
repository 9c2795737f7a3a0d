#include "leftovers/LeftoverLiveness.h"

#include "base/TextCase.h"
#include "platform/ProcessTable.h"

#include <algorithm>
#include <sstream>

namespace vantry::LeftoverLiveness {

namespace {

bool underAny(const std::string& path, const std::vector<std::string>& prefixes) {
    return std::ranges::any_of(prefixes, [&](const std::string& prefix) {
        return path == prefix || (path.starts_with(prefix) && path.size() > prefix.size() && path[prefix.size()] == '/');
    });
}

std::string baseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<std::string> unitNames(std::string_view listing) {
    std::vector<std::string> names;
    std::istringstream lines{std::string(listing)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        // Failed units carry a "●" (or "*") mark before their name.
        if (word == "\u25CF" || word == "*") {
            if (!(words >> word)) continue;
        }
        if (word.find('.') != std::string::npos) names.push_back(word);
    }
    return names;
}

std::string unitLabel(std::string_view unit) {
    const auto dot = unit.rfind('.');
    return std::string(dot == std::string_view::npos ? unit : unit.substr(0, dot));
}

std::set<std::string> execStartPrograms(std::string_view show) {
    std::set<std::string> programs;
    std::size_t at = 0;
    while ((at = show.find("path=", at)) != std::string_view::npos) {
        at += 5;
        const auto end = show.find_first_of(" ;\n}", at);
        std::string program(show.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (program.starts_with('/')) programs.insert(std::move(program));
    }
    return programs;
}

std::expected<LoadedJobs, std::string> userManagerJobs(CommandRunner& runner) {
    const auto listed = runner("systemctl", {"--user", "list-units", "--all", "--plain", "--no-legend", "--no-pager"}, 20.0);
    if (!listed.succeeded()) {
        return std::unexpected(listed.err.empty() ? "systemctl exited " + std::to_string(listed.exit) : listed.err);
    }
    LoadedJobs jobs;
    std::vector<std::string> services;
    for (const auto& unit : unitNames(listed.out)) {
        jobs.labels.insert(unitLabel(unit));
        if (unit.ends_with(".service")) services.push_back(unit);
    }
    if (!services.empty()) {
        std::vector<std::string> arguments{"--user", "show", "--property=ExecStart", "--no-pager"};
        arguments.insert(arguments.end(), services.begin(), services.end());
        const auto shown = runner("systemctl", arguments, 20.0);
        // Without the programs the labels still count; a failed show adds no paths.
        if (shown.succeeded()) jobs.programPaths = execStartPrograms(shown.out);
    }
    return jobs;
}

OpenFiles probeOpenFiles(const ProcessTable& table, uid_t uid, const std::vector<std::string>& prefixes) {
    OpenFiles found;
    for (const pid_t pid : table.listAllPids()) {
        if (table.readRealUid(pid) != uid) continue;
        bool listed = false;
        table.forEachOpenDescriptor(pid, [&](const OpenDescriptor& descriptor) {
            listed = true;
            if (descriptor.path.starts_with('/') && underAny(descriptor.path, prefixes)) found.paths.insert(descriptor.path);
            return true;
        });
        for (const auto& mapped : table.readMappedPaths(pid)) {
            if (mapped.starts_with('/') && underAny(mapped, prefixes)) found.paths.insert(mapped);
        }
        if (listed) ++found.processesRead;
        const std::string executable = table.readExecutablePath(pid);
        if (!executable.empty()) found.runningNames.insert(lowercased(baseName(executable)));
    }
    return found;
}

}  // namespace vantry::LeftoverLiveness
