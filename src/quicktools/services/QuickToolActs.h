#pragma once

#include "devices/DeviceProbes.h"
#include "model/QuickToolID.h"
#include "quicktools/QuickToolOptions.h"
#include "quicktools/QuickToolWords.h"

#include <functional>
#include <string>
#include <vector>

namespace vantry {

struct AppServices;
class DevicesState;
class NetworkTabState;
class QuickToolsState;

// The states a press reads, and where the computer's name comes from
// (the platform's when not given).
struct QuickToolModel {
    QuickToolsState& quickTools;
    NetworkTabState& network;
    DevicesState& devices;
    std::function<std::string()> computerName;
};

// Told exactly once per press, on the main thread; may be empty.
using QuickToolReport = std::function<void(const QuickToolOutcome&)>;

// The acts turn a press into a service call and one outcome. They keep no
// state; without `services` (or the slot a tool needs) nothing is called,
// and the outcome tells what the press found, a switch its unchanged state.
// The eject acts report when the sweep ends, and never without the devices
// service; a press of the ports tool reads the listening sockets afresh and
// acts on what listens then. Main thread.

// One press of a tool.
void performQuickTool(QuickToolID tool, const QuickToolModel& model, const AppServices* services,
                      const QuickToolReport& report = {});

// What the option lists offer now: the Keep Awake choice, the drives that
// can be ejected, the computer's name and the development ports by port.
QuickToolSubjects quickToolSubjects(const QuickToolModel& model);

// Ends what holds these ports: every socket listening on one of them that
// still passes the development-port rule now, each closed as the exact
// process the listing saw (pid and start time). Reports the ports at once.
void endPortHolders(const std::vector<QuickToolPort>& ports, const QuickToolModel& model, const AppServices* services,
                    const QuickToolReport& report = {});

// A row of a tool's options, by the panel's tool: a row that cannot be
// chosen fails with its reason; ip, ports, eject and awake rows go to their
// own act, any other tool's to a press of the tool.
void performQuickToolRow(QuickToolID tool, const QuickToolOptionRow& row, const QuickToolModel& model,
                         const AppServices* services, const QuickToolReport& report = {});
void performPortRow(const QuickToolOptionRow& row, const QuickToolModel& model, const AppServices* services,
                    const QuickToolReport& report = {});
void performDriveRow(const QuickToolOptionRow& row, const QuickToolModel& model, const AppServices* services,
                     const QuickToolReport& report = {});
void performAddressRow(const QuickToolOptionRow& row, const QuickToolModel& model, const AppServices* services,
                       const QuickToolReport& report = {});
void performAwakeRow(const QuickToolOptionRow& row, const QuickToolModel& model, const AppServices* services,
                     const QuickToolReport& report = {});

// An eject-every-drive sweep as the acts word it: a listing failure, or
// nothing ejected and a refusal, fails; anything else names what went.
QuickToolOutcome ejectSweepOutcome(const std::vector<std::string>& ejected, const std::vector<EjectRefusal>& refused,
                                   bool listingFailed);

}  // namespace vantry
