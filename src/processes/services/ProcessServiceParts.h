#pragma once

#include "base/Dates.h"
#include "model/BentoWidget.h"
#include "model/ToastMessage.h"
#include "platform/WindowServer.h"
#include "processes/AppUsageGathering.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

struct ActReceipt;
class AuditLog;
class CommandRunner;
class MemoryState;
class PauseOverlayPresenting;
class ProcessState;
class SuspensionManager;
class VitalsState;

// What the process service is built from. The app delegate fills it from its
// model and services. The two readings default to the machine's; an action
// left empty is simply not taken (no overlay, no toast...).
struct ProcessServiceParts {
    ProcessState* process = nullptr;  // required
    MemoryState* memory = nullptr;    // its hogs tell which quit was a memory hog
    VitalsState* vitals = nullptr;    // minutes of battery left, for the receipt
    std::shared_ptr<SuspensionManager> suspension;  // required
    PauseOverlayPresenting* pausedOverlay = nullptr;
    std::shared_ptr<AuditLog> audit;
    std::shared_ptr<CommandRunner> commands;  // the system runner when empty

    // VantryModel.showToast.
    std::function<void(const std::string& text, ToastStyle style, std::optional<std::string> icon)> showToast;
    // Free memory in GB now (readMemoryCounters by default); called off the
    // main thread.
    std::function<double()> freeMemoryGB;
    // The battery's power draw in watts now, absent without a battery or a
    // reading (BatteryInfo.read by default); called on and off the main thread.
    std::function<std::optional<double>()> batteryPowerW;
    // Asks the window manager to close the windows these processes own, as
    // their close buttons would (EWMH, closeWindowsOwnedBy by default): the
    // windows asked, and whether the display answered. Background lane.
    std::function<WindowCloseRequest(const std::vector<std::int32_t>& pids)> closeWindows;
    // The windows the window manager lists now, nothing when the display
    // cannot be read (clientWindows by default). Background lane.
    std::function<std::optional<std::vector<std::uint32_t>>()> openWindows;
    // The desktop app a process outside any ".app" bundle belongs to, so a
    // resume from the overlay thaws the whole app; none when empty.
    ProcessAppLookup desktopApp;
    // Fresh memory readings after a relaunch (MemoryService.refresh(false)).
    std::function<void()> refreshAfterQuit;
    // Keeps a receipt for an overview widget (OverviewCardsState.setReceipt).
    std::function<void(const ActReceipt&, BentoWidget, Date)> setReceipt;

    struct Timings {
        std::chrono::milliseconds batteryReceiptDelay{25'000};
        std::chrono::milliseconds relaunchRefreshDelay{1'000};
        std::chrono::milliseconds quitReceiptDelay{6'000};
        double quitGraceSeconds = 0.4;
        // How long a quit's read-back waits before it says "Asked … to
        // quit", and how much longer before it says the app is still open.
        std::chrono::milliseconds quitReadBack{1'500};
        std::chrono::milliseconds quitFollowUp{6'000};
        double closeProjectGraceSeconds = 0.5;
    } timings;
};

}  // namespace vantry
