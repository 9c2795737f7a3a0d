#pragma once

#include "platform/DesktopApplications.h"
#include "processes/AppScopeIds.h"
#include "platform/ProcessControl.h"
#include "platform/ProcessTable.h"

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry::OpenApplications {

// The bundle paths of the user's running apps: the application bundle an
// executable lies in, else the desktop application the process runs as
// (DesktopAppMatcher: its app scope, else the shown entry whose Exec= starts
// its executable, found on `searchPath`), whose entry file stands for the
// bundle on Linux. A process with no program at all (a kernel thread, a
// zombie) runs no app; one whose program may not be read is judged by its
// app scope.
// `user` is the app's real user id unless a test names another.
std::set<std::string> regularBundlePaths(const ProcessTable& table, const DesktopApplications& applications,
                                         const std::string& searchPath, std::optional<uid_t> user = std::nullopt);

// The running copies of one app, each as its process with the start time
// read with it: the user's processes that belong to `app` by the rules of
// `regularBundlePaths` and whose parent does not (so an app's helpers are
// not copies of their own). `app` is a bundle path (an ".app" or a desktop
// entry file), matched as given or as its links resolve, or a desktop id
// ("org.example.App", with or without ".desktop"). A process whose start
// time cannot be read is left out.
std::vector<ProcessToken> runningCopies(const ProcessTable& table, const DesktopApplications& applications,
                                        const std::string& searchPath, const std::string& app,
                                        std::optional<uid_t> user = std::nullopt);

// `runningCopies` over the machine's process table and desktop entries (the
// package exports included) and the search path of the programs the app
// starts, read afresh on every call.
std::function<std::vector<ProcessToken>(const std::string& app)> liveRunningCopies();

// The user's running apps by identifier, lowercased, each with the
// processes (pid and start time) that stand for it: the identifier in the
// Info.plist of the application bundle an executable lies in, the desktop
// ids the process's app scope may stand for, and the id (without
// ".desktop") of the desktop entry it runs as. A scope still names an app
// whose entry is gone, so a copy of a removed desktop app is still seen.
std::map<std::string, std::vector<ProcessToken>> runningAppIdentifiers(const ProcessTable& table,
                                                                       const DesktopApplications& applications,
                                                                       const std::string& searchPath,
                                                                       std::optional<uid_t> user = std::nullopt);
// The same over the machine's process table and desktop entries, read afresh on every call.
std::function<std::map<std::string, std::vector<ProcessToken>>()> liveRunningAppIdentifiers();

// `regularBundlePaths` and `runningAppIdentifiers` from one walk of the
// table, each exactly as those give it: a survey that wants both reads each
// process once.
struct RunningApps {
    std::set<std::string> bundlePaths;
    std::map<std::string, std::vector<ProcessToken>> identifiers;
};
RunningApps runningApps(const ProcessTable& table, const DesktopApplications& applications,
                        const std::string& searchPath, std::optional<uid_t> user = std::nullopt);

}  // namespace vantry::OpenApplications
