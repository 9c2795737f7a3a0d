#include "processes/AppQuit.h"

#include "platform/CommandRunner.h"

#include <algorithm>
#include <thread>

namespace vantry {

AppQuitSeams AppQuitSeams::filled() && {
    if (!closeWindows) closeWindows = [](const std::vector<std::int32_t>& pids) { return closeWindowsOwnedBy(pids); };
    if (!openWindows) openWindows = [] { return clientWindows(); };
    if (!alive) alive = [](const ProcessToken& token) { return isProcessAlive(token); };
    return std::move(*this);
}

AppQuitAsk askToQuit(const std::vector<ProcessToken>& shown, const AppQuitSeams& seams) {
    AppQuitAsk ask;
    for (const auto& token : shown) {
        // The identity is proved before its windows are touched: a pid reused
        // since the look is left alone.
        // A token without its start time proves nothing: refused, never signalled.
        if (!token.identified() || isOwnPid(token.pid) || token.pid < 2) {
            ask.refused.push_back(token);
            continue;
        }
        if (!seams.alive(token)) {
            ask.goneBefore.push_back(token);
            continue;
        }
        WindowCloseRequest request = seams.closeWindows({token.pid});
        if (request.answered && !request.asked.empty()) {
            ask.windows[token.pid] = std::move(request.asked);
            ask.asked.push_back(token);
            continue;
        }
        if (auto sent = sendSignal(token, ProcessSignal::terminate)) {
            ask.asked.push_back(token);
        } else if (sent.error() == SignalRefusal::gone) {
            ask.goneBefore.push_back(token);
        } else {
            ask.refused.push_back(token);
        }
    }
    return ask;
}

AppQuitReading readBackQuit(const AppQuitAsk& ask, const AppQuitSeams& seams) {
    AppQuitReading reading;
    std::optional<std::vector<std::uint32_t>> listed;
    bool read = false;
    for (const auto& token : ask.asked) {
        if (!seams.alive(token)) continue;
        auto windows = ask.windows.find(token.pid);
        if (windows == ask.windows.end()) {
            reading.stillOpen.push_back(token);
            continue;
        }
        if (!read) {
            listed = seams.openWindows();
            read = true;
            reading.windowsUnread = !listed.has_value();
        }
        // Its windows closed: the app quit as asked, though a process may stay
        // behind for a moment while it tidies up.
        const bool open = !listed || std::any_of(windows->second.begin(), windows->second.end(), [&](std::uint32_t id) {
            return std::find(listed->begin(), listed->end(), id) != listed->end();
        });
        (open ? reading.stillOpen : reading.tidying).push_back(token);
    }
    return reading;
}

AppQuitReading waitForQuit(const AppQuitAsk& ask, const AppQuitSeams& seams, std::chrono::milliseconds limit,
                           std::chrono::milliseconds poll) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    AppQuitReading reading = readBackQuit(ask, seams);
    while (!reading.gone() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(poll);
        reading = readBackQuit(ask, seams);
    }
    return reading;
}

}  // namespace vantry
