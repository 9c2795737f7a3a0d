#pragma once

#include "platform/ProcessControl.h"
#include "platform/WindowServer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vantry {

// Asking an app to quit and reading back what it did (decision 30): the act
// takes the processes the user was shown, each by its token, and nothing
// read at the press; the answer comes from the process table and the window
// manager's list, never from the request having been sent.
struct AppQuitSeams {
    // closeWindowsOwnedBy by default.
    std::function<WindowCloseRequest(const std::vector<std::int32_t>& pids)> closeWindows;
    // clientWindows by default: the windows listed now, nothing when the
    // display cannot be read.
    std::function<std::optional<std::vector<std::uint32_t>>()> openWindows;
    // isProcessAlive by default.
    std::function<bool(const ProcessToken&)> alive;

    // The defaults above for whatever is left empty.
    AppQuitSeams filled() &&;
};

// What asking did, per process shown.
struct AppQuitAsk {
    std::vector<ProcessToken> asked;       // closed by its windows or sent SIGTERM
    std::vector<ProcessToken> goneBefore;  // no longer the process shown when the act came
    std::vector<ProcessToken> refused;     // the signal was refused (not permitted)
    // The windows each asked process was asked to close (none: it was signalled).
    std::map<std::int32_t, std::vector<std::uint32_t>> windows;
};

// What a read-back found of the processes asked.
struct AppQuitReading {
    // Asked and neither gone nor rid of the windows it was asked to close.
    std::vector<ProcessToken> stillOpen;
    // Rid of its windows, so it quit as asked, but still running while it tidies up.
    std::vector<ProcessToken> tidying;
    // The window list could not be read: a windowed process counts as open
    // until it is gone.
    bool windowsUnread = false;
    bool settled() const { return stillOpen.empty(); }
    bool gone() const { return stillOpen.empty() && tidying.empty(); }
};

// Asks each process politely, in order: one with windows is asked to close
// them, as their close buttons would, so it can offer to save; one without
// a window (or without a display) is sent SIGTERM by its identity. A token
// that no longer names its process, or names this app, is left alone.
// Never SIGKILL.
AppQuitAsk askToQuit(const std::vector<ProcessToken>& shown, const AppQuitSeams& seams);

// One read of the process table and the window list.
AppQuitReading readBackQuit(const AppQuitAsk& ask, const AppQuitSeams& seams);

// Reads back every `poll` until everything asked is gone or `limit` passed:
// a quit is said once its processes have left, and one that only closed its
// windows within the limit still counts as settled.
AppQuitReading waitForQuit(const AppQuitAsk& ask, const AppQuitSeams& seams, std::chrono::milliseconds limit,
                           std::chrono::milliseconds poll = std::chrono::milliseconds(100));

}  // namespace vantry
