#include "processes/OpenApplications.h"

#include "base/PathText.h"
#include "model/AppBundlePaths.h"
#include "processes/DesktopAppInventory.h"
#include "processes/AppScopeIds.h"
#include "processes/DesktopAppMatcher.h"
#include "base/TextCase.h"
#include "platform/PropertyList.h"

#include <unistd.h>

#include <cstdlib>
#include <map>

namespace vantry::OpenApplications {

namespace {

// What tells whether a process runs one of the user's apps, read through one
// opening of its folder: its program and its control group. A process with
// no program at all (a kernel thread or a zombie: most of the table) is no
// app and has no group read; one whose program may not be read (a password
// manager that made itself undumpable) is still known by its app scope.
struct AppSigns {
    std::string executable;
    std::string group;
};
std::optional<AppSigns> appSigns(const ProcessTable& table, pid_t pid) {
    const ProcessFolder folder(table, pid);
    ProcessProgram program = folder.program();
    if (program.none) return std::nullopt;
    return AppSigns{std::move(program.path), folder.controlGroup()};
}

// The bundle path a process of the table stands for, or nothing.
std::optional<std::string> appOf(const ProcessTable& table, const DesktopAppMatcher& matcher, pid_t pid) {
    const auto signs = appSigns(table, pid);
    if (!signs) return std::nullopt;
    if (auto bundle = owningAppBundlePath(signs->executable, {})) return bundle;
    if (auto entry = matcher.entryFor(signs->group, signs->executable)) return entry->path;
    return std::nullopt;
}

bool ownedBy(const ProcessTable& table, pid_t pid, uid_t user) {
    auto owner = table.readRealUid(pid);
    return owner && *owner == user;
}

// A process that may be one of the user's apps, with its start: a kernel
// thread (most of the table) never is, and is told from its stat before its
// status, program and control group are read. A stat that cannot be read
// leaves the start unknown and the process to the other tests.
struct AppProcessCandidate {
    std::optional<std::uint64_t> started;
};
std::optional<AppProcessCandidate> appProcessCandidate(const ProcessTable& table, pid_t pid, uid_t user) {
    const auto start = readProcessStart(pid, table.root());
    if (start && start->kernelThread) return std::nullopt;
    if (!ownedBy(table, pid, user)) return std::nullopt;
    return AppProcessCandidate{start ? std::optional(start->startTime) : std::nullopt};
}

}  // namespace

std::set<std::string> regularBundlePaths(const ProcessTable& table, const DesktopApplications& applications,
                                         const std::string& searchPath, std::optional<uid_t> user) {
    return runningApps(table, applications, searchPath, user).bundlePaths;
}

std::vector<ProcessToken> runningCopies(const ProcessTable& table, const DesktopApplications& applications,
                                        const std::string& searchPath, const std::string& app,
                                        std::optional<uid_t> user) {
    std::string bundlePath = app;
    if (!app.starts_with('/')) {
        auto entry = applications.entry(app);
        if (!entry) entry = applications.entry(app + ".desktop");
        if (!entry) return {};
        bundlePath = entry->path;
    }
    // A process names its program by the path the kernel resolved, so a
    // bundle reached through a link is matched by where the link leads too.
    std::string resolved = bundlePath;
    if (char* real = ::realpath(bundlePath.c_str(), nullptr)) {
        resolved = real;
        std::free(real);
    }
    const DesktopAppMatcher matcher(applications, searchPath);
    const uid_t self = user.value_or(::getuid());
    std::map<pid_t, KProc> members;
    for (pid_t pid : table.listAllPids()) {
        // The start time read before and after the match proves the match
        // was made on the process the token names.
        auto candidate = appProcessCandidate(table, pid, self);
        if (!candidate || !candidate->started || *candidate->started == 0) continue;
        const auto owner = appOf(table, matcher, pid);
        if (owner != bundlePath && owner != resolved) continue;
        if (auto record = table.readProcess(pid); record && record->startTime == *candidate->started) {
            members.emplace(pid, *record);
        }
    }
    std::vector<ProcessToken> copies;
    for (const auto& [pid, record] : members) {
        if (!members.contains(record.ppid)) copies.push_back(ProcessToken{pid, record.startTime});
    }
    return copies;
}

std::map<std::string, std::vector<ProcessToken>> runningAppIdentifiers(const ProcessTable& table,
                                                                       const DesktopApplications& applications,
                                                                       const std::string& searchPath,
                                                                       std::optional<uid_t> user) {
    return runningApps(table, applications, searchPath, user).identifiers;
}

RunningApps runningApps(const ProcessTable& table, const DesktopApplications& applications,
                        const std::string& searchPath, std::optional<uid_t> user) {
    const DesktopAppMatcher matcher(applications, searchPath);
    const uid_t self = user.value_or(::getuid());
    std::map<std::string, std::optional<std::string>> bundleIDs;  // read once per bundle
    RunningApps running;
    for (pid_t pid : table.listAllPids()) {
        // Whether a process stands for an app is told from its program and
        // control group alone, so the status (its owner) and the stat (a
        // kernel thread, the start a token needs) -- the dearest files the
        // kernel writes -- are read only for the few that do.
        const auto signs = appSigns(table, pid);
        if (!signs) continue;
        const auto bundle = owningAppBundlePath(signs->executable, {});
        const auto entry = matcher.entryFor(signs->group, signs->executable);
        const auto scopeIds = desktopIdCandidates(signs->group);
        if (!bundle && !entry && scopeIds.empty()) continue;
        if (!ownedBy(table, pid, self)) continue;
        const auto start = readProcessStart(pid, table.root());
        if (start && start->kernelThread) continue;
        if (bundle) {
            running.bundlePaths.insert(*bundle);
        } else if (entry) {
            running.bundlePaths.insert(entry->path);
        }
        // A process whose start cannot be read cannot be named by a token.
        if (!start || start->startTime == 0) continue;
        const ProcessToken token{pid, start->startTime};
        std::set<std::string> ids;
        if (bundle) {
            auto known = bundleIDs.find(*bundle);
            if (known == bundleIDs.end()) {
                std::optional<std::string> id;
                if (auto info = readPropertyListFile(*bundle + "/Contents/Info.plist")) {
                    if (const auto* value = info->find("CFBundleIdentifier"); value && value->asString()) {
                        id = *value->asString();
                    }
                }
                known = bundleIDs.emplace(*bundle, std::move(id)).first;
            }
            if (known->second) ids.insert(lowercased(*known->second));
        }
        for (const auto& id : scopeIds) ids.insert(lowercased(id));
        if (entry) {
            std::string id = entry->id;
            if (id.ends_with(".desktop")) id.resize(id.size() - 8);
            if (!id.empty()) ids.insert(lowercased(id));
        }
        for (const auto& id : ids) running.identifiers[id].push_back(token);
    }
    return running;
}

std::function<std::map<std::string, std::vector<ProcessToken>>()> liveRunningAppIdentifiers() {
    return [] {
        const DesktopApplications applications(DesktopApplications::Folders::current().withPackageExports());
        return runningAppIdentifiers(ProcessTable::system(), applications, DesktopAppSources::current().searchPath);
    };
}

std::function<std::vector<ProcessToken>(const std::string& app)> liveRunningCopies() {
    return [](const std::string& app) {
        const DesktopApplications applications(DesktopApplications::Folders::current().withPackageExports());
        return runningCopies(ProcessTable::system(), applications, DesktopAppSources::current().searchPath, app);
    };
}

}  // namespace vantry::OpenApplications
