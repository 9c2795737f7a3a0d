#include "processes/WorkingState.h"

#include "platform/WindowServer.h"
#include "processes/ProcessProbes.h"

#include <unistd.h>

#include <chrono>

namespace vantry {

namespace {

constexpr double kIdleAfterSeconds = 7200;
constexpr double kSmallestWindowSide = 80;

}  // namespace

WorkingState WorkingState::decide(const WorkEvidence& evidence, Date now) {
    if (evidence.isFrontmost) return inFront();
    if (evidence.hasOpenWritableFile || evidence.hasOnScreenWindow) return working();
    if (!evidence.lastInFront) return unknown();
    double away = std::chrono::duration<double>(now.time_since_epoch()).count() -
                  std::chrono::duration<double>(evidence.lastInFront->time_since_epoch()).count();
    if (away >= kIdleAfterSeconds) return idle(*evidence.lastInFront);
    return unknown();
}

WorkEvidence gatherWorkEvidence(const std::string& bundlePath, const std::vector<std::int32_t>& pids,
                                const ActivationFacts& activation, const std::set<std::int32_t>& windowOwnerPids,
                                Date now, const ProcessTable& table) {
    WorkEvidence evidence;
    evidence.bundlePath = bundlePath;
    evidence.isFrontmost = activation.frontmost && *activation.frontmost == bundlePath;
    if (evidence.isFrontmost) {
        evidence.lastInFront = now;
    } else if (auto found = activation.lastInFront.find(bundlePath); found != activation.lastInFront.end()) {
        evidence.lastInFront = found->second;
    }
    for (std::int32_t pid : pids) {
        if (windowOwnerPids.contains(pid)) {
            evidence.hasOnScreenWindow = true;
            break;
        }
    }
    if (!evidence.hasOnScreenWindow) {
        for (std::int32_t pid : pids) {
            if (holdsOpenUserFile(pid, table)) {
                evidence.hasOpenWritableFile = true;
                break;
            }
        }
    }
    return evidence;
}

namespace OnScreenWindows {

std::vector<Window> filter(const std::vector<Description>& descriptions) {
    std::vector<Window> windows;
    for (const auto& description : descriptions) {
        if (!description.ownerPID || !description.layer || *description.layer != 0 || !description.bounds) continue;
        if (!(description.bounds->width > kSmallestWindowSide && description.bounds->height > kSmallestWindowSide)) {
            continue;
        }
        windows.push_back(Window{*description.ownerPID, *description.bounds});
    }
    return windows;
}

std::vector<Window> list(const std::optional<std::string>& display) {
    std::vector<Description> descriptions;
    for (const auto& entry : onScreenWindowList(display)) {
        Description description{entry.ownerPid, entry.layer, std::nullopt};
        if (entry.bounds) {
            description.bounds = Rect{entry.bounds->x, entry.bounds->y, entry.bounds->width, entry.bounds->height};
        }
        descriptions.push_back(description);
    }
    return filter(descriptions);
}

std::set<std::int32_t> ownerPids() { return ownerPids(list()); }

std::set<std::int32_t> ownerPids(const std::vector<Window>& windows) {
    std::set<std::int32_t> pids;
    for (const auto& window : windows) pids.insert(window.ownerPID);
    return pids;
}

std::vector<Rect> frames(std::int32_t pid, const std::vector<Window>& windows, const std::vector<Screen>& screens,
                         const std::optional<Screen>& mainScreen) {
    double height = 0;
    bool found = false;
    for (const auto& screen : screens) {
        if (screen.frame.x == 0 && screen.frame.y == 0) {
            height = screen.frame.height;
            found = true;
            break;
        }
    }
    if (!found && mainScreen) height = mainScreen->frame.height;
    std::vector<Rect> result;
    for (const auto& window : windows) {
        if (window.ownerPID != pid) continue;
        const Rect& b = window.bounds;
        result.push_back(Rect{b.x, height - b.y - b.height, b.width, b.height});
    }
    return result;
}

}  // namespace OnScreenWindows

std::vector<std::int32_t> ProcOpenFiles::sameUserPids() const {
    std::vector<std::int32_t> pids;
    const uid_t user = ::getuid();
    for (pid_t pid : table_.listAllPids()) {
        auto owner = table_.readRealUid(pid);
        if (owner && *owner == user) pids.push_back(pid);
    }
    return pids;
}

std::vector<std::string> ProcOpenFiles::openFilePaths(std::int32_t pid) const {
    std::vector<std::string> paths;
    table_.forEachOpenDescriptor(pid, [&](const OpenDescriptor& descriptor) {
        // Files only: pipes, sockets and anonymous objects have no path.
        if (descriptor.path.starts_with('/')) paths.push_back(descriptor.path);
        return true;
    });
    return paths;
}

std::vector<std::string> ProcOpenFiles::mappedFilePaths(std::int32_t pid) const { return table_.readMappedPaths(pid); }

void ProcOpenFiles::collectPaths(std::size_t index, const std::vector<std::int32_t>& pids,
                                 const std::vector<std::string>& prefixes, std::set<std::string>& sink,
                                 std::mutex& sinkLock) const {
    if (index >= pids.size()) return;
    const std::int32_t pid = pids[index];
    std::set<std::string> kept;
    auto consider = [&](const std::string& path) {
        if (!path.starts_with('/')) return;
        if (!prefixes.empty()) {
            bool under = false;
            for (const auto& prefix : prefixes) under = under || path.starts_with(prefix);
            if (!under) return;
        }
        kept.insert(path);
    };
    for (const auto& path : openFilePaths(pid)) consider(path);
    for (const auto& path : mappedFilePaths(pid)) consider(path);
    if (kept.empty()) return;
    std::lock_guard lock(sinkLock);
    sink.insert(kept.begin(), kept.end());
}

}  // namespace vantry
