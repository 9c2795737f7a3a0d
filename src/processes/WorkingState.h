#pragma once

#include "base/Dates.h"
#include "base/Rect.h"
#include "platform/ProcessTable.h"

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace vantry {

// Facts about one app that tell whether the user works in it.
struct WorkEvidence {
    std::string bundlePath;
    bool isFrontmost = false;
    std::optional<Date> lastInFront;
    bool hasOnScreenWindow = false;
    bool hasOpenWritableFile = false;
    friend bool operator==(const WorkEvidence&, const WorkEvidence&) = default;
};

// The verdict drawn from the evidence.
struct WorkingState {
    enum class Kind { idle, inFront, working, unknown };
    Kind kind = Kind::unknown;
    std::optional<Date> since;  // only for idle: when the app was last in front

    static WorkingState idle(Date since) { return {Kind::idle, since}; }
    static WorkingState inFront() { return {Kind::inFront, std::nullopt}; }
    static WorkingState working() { return {Kind::working, std::nullopt}; }
    static WorkingState unknown() { return {Kind::unknown, std::nullopt}; }

    // In front; else a window or a file being written; else idle when last in
    // front at least two hours ago; else unknown.
    static WorkingState decide(const WorkEvidence& evidence, Date now);

    friend bool operator==(const WorkingState&, const WorkingState&) = default;
};

// What the activation log knows, for gathering the evidence of an app.
struct ActivationFacts {
    std::optional<std::string> frontmost;       // bundle path of the app in front now
    std::map<std::string, Date> lastInFront;    // bundle path -> last time in front
};

// Gathers the evidence of one app: in front and last in front from the
// activation facts; a window when any of its pids owns an on-screen window;
// a written file (probed only without a window) when any of its pids holds a
// user file open for writing.
WorkEvidence gatherWorkEvidence(const std::string& bundlePath, const std::vector<std::int32_t>& pids,
                                const ActivationFacts& activation, const std::set<std::int32_t>& windowOwnerPids,
                                Date now, const ProcessTable& table = ProcessTable::system());

// On-screen application windows, as the window server describes them.
namespace OnScreenWindows {

using Rect = vantry::Rect;

struct Window {
    std::int32_t ownerPID = 0;
    Rect bounds;  // global coordinates, origin top-left of the primary screen, y down
    friend bool operator==(const Window&, const Window&) = default;
};

// One window description as the platform lists it; any part may be missing.
struct Description {
    std::optional<std::int32_t> ownerPID;
    std::optional<int> layer;
    std::optional<Rect> bounds;
};

// Keeps normal application windows (layer 0) larger than 80 by 80 points
// with an owner and bounds, in the window server's order.
std::vector<Window> filter(const std::vector<Description>& descriptions);

// The window server's on-screen windows, filtered (empty without a display).
std::vector<Window> list(const std::optional<std::string>& display = std::nullopt);

std::set<std::int32_t> ownerPids(const std::vector<Window>& windows);
std::set<std::int32_t> ownerPids();

// A screen's frame in bottom-left coordinates.
struct Screen {
    Rect frame;
};

// The frames of one pid's windows in bottom-left coordinates: the height of
// the screen at origin (0, 0) (else of the main screen, else 0) flips y.
std::vector<Rect> frames(std::int32_t pid, const std::vector<Window>& windows, const std::vector<Screen>& screens,
                         const std::optional<Screen>& mainScreen);

}  // namespace OnScreenWindows

// The files the user's processes hold open or mapped.
class OpenFileReading {
public:
    virtual ~OpenFileReading() = default;
    // The pids of processes of the current user (the app's real user id).
    virtual std::vector<std::int32_t> sameUserPids() const = 0;
    // Adds to `sink` (under `sinkLock`) the held paths of pids[index] that
    // begin with one of the prefixes (all paths when there are none).
    virtual void collectPaths(std::size_t index, const std::vector<std::int32_t>& pids,
                              const std::vector<std::string>& prefixes, std::set<std::string>& sink,
                              std::mutex& sinkLock) const = 0;
};

// Reads open descriptors and mapped regions from /proc.
class ProcOpenFiles final : public OpenFileReading {
public:
    explicit ProcOpenFiles(ProcessTable table = ProcessTable()) : table_(std::move(table)) {}

    std::vector<std::int32_t> sameUserPids() const override;
    void collectPaths(std::size_t index, const std::vector<std::int32_t>& pids, const std::vector<std::string>& prefixes,
                      std::set<std::string>& sink, std::mutex& sinkLock) const override;

    // Paths of the open file descriptors, in descriptor order.
    std::vector<std::string> openFilePaths(std::int32_t pid) const;
    // Paths of the mapped files, region by region (duplicates kept).
    std::vector<std::string> mappedFilePaths(std::int32_t pid) const;

private:
    ProcessTable table_;
};

}  // namespace vantry
