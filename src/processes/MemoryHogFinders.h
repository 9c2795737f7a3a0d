#pragma once

#include "model/AppEntry.h"
#include "model/RunningAppInfo.h"
#include "model/Snapshot.h"
#include "platform/ProcessControl.h"
#include "platform/ProcessTable.h"
#include "processes/TrackedProcess.h"

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// A development tool left running that the app may offer to end.
struct Leftover {
    std::int64_t pid = 0;
    std::string label;
    std::int64_t ageSeconds = 0;  // 0 when unknown
    double footprintGB = 0;
    // The start time the scan recorded with the pid: the proof an ending
    // action passes on, so a reused pid is never signalled.
    std::uint64_t startTime = 0;

    ProcessToken token() const { return ProcessToken{static_cast<pid_t>(pid), startTime}; }
    friend bool operator==(const Leftover&, const Leftover&) = default;
};

// The five biggest memory users (at least 0.1 GB), largest first, named for
// the user; script runtimes carry their dev-server label and a short command.
std::vector<Hog> findHogs(const std::vector<TrackedProcess>& processes);

// The largest hog of at least 0.5 GB that has a dev-server label.
std::optional<Hog> restartableHog(const std::vector<Hog>& hogs);

// Per running app, the memory, processor and energy of every process inside
// its bundle, or that `appOf` gives to it (a desktop app's processes, which
// lie in no bundle); entries of at least 0.05 GB, largest first.
std::vector<AppEntry> appEntries(const std::vector<RunningAppInfo>& apps, const std::vector<TrackedProcess>& processes,
                                 const std::map<std::int32_t, std::string>& appOf = {});

// Development tools that lost their parent (adopted by init or by the user's
// service manager), belong to the user and write no file; in input order.
std::vector<Leftover> findIdleLeftovers(const std::vector<TrackedProcess>& processes,
                                        const ProcessTable& table = ProcessTable::system());

// The biggest development tools of any parentage (at least `smallestGB`, the
// 20 largest considered) that write no file; at most `limit`, largest first.
std::vector<Leftover> findIdleServers(const std::vector<TrackedProcess>& processes, int limit, double smallestGB,
                                      const ProcessTable& table = ProcessTable::system());

// The name of a hog: its app bundle's name, else its display name or the
// system alias for it.
std::string hogName(const TrackedProcess& process, const std::optional<std::string>& bundlePath);
// The lower-cased name contains a script runtime word (node, python...).
bool isScriptRuntime(const std::string& lowerName);
// Paths cut to their last component, options kept: "node /a/b/vite --port 1" -> "node vite --port 1".
std::string shortCommand(const std::string& args);

// Whether a process was adopted after its parent ended: its parent is init
// (pid 1) or a child subreaper that did not start it. Linux publishes the
// subreaper flag of no other process; the one that adopts a session's
// orphans is the user's own service manager (systemd --user of the same
// user), and what that manager starts itself runs in a service unit of its
// own (control group "….service"), so a child of it in a service unit is its
// own, not adopted. A program this app relaunched has such a parent by
// design and is not one either. Control groups are read from `table`.
bool isAdoptedOrphan(const TrackedProcess& process, const std::vector<TrackedProcess>& processes, uid_t user);
bool isAdoptedOrphan(const TrackedProcess& process, const std::vector<TrackedProcess>& processes, uid_t user,
                     const ProcessTable& table);

}  // namespace vantry
