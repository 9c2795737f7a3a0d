#include "quicktools/services/QuickToolActs.h"

#include "devices/services/DevicesServicing.h"
#include "devices/services/DevicesState.h"
#include "model/services/AppServices.h"
#include "model/services/QuickToolsState.h"
#include "network/services/NetworkServicing.h"
#include "network/services/NetworkTabState.h"
#include "platform/ComputerName.h"
#include "quicktools/DevelopmentPorts.h"
#include "quicktools/services/AwakeOption.h"
#include "quicktools/services/QuickToolReadings.h"
#include "quicktools/services/QuickToolsServicing.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <chrono>
#include <set>

namespace vantry {

namespace {

using Kind = QuickToolOutcome::Kind;

QuickToolOutcome switched(QuickToolID tool, bool on, std::optional<std::string> detail = std::nullopt) {
    return {tool, Kind::switched, on, std::move(detail), {}, {}};
}
QuickToolOutcome did(QuickToolID tool, std::vector<std::string> subjects = {}) {
    return {tool, Kind::did, false, std::nullopt, std::move(subjects), {}};
}
QuickToolOutcome failed(QuickToolID tool, std::string reason) {
    return {tool, Kind::failed, false, std::nullopt, {}, std::move(reason)};
}

void tell(const QuickToolReport& report, const QuickToolOutcome& outcome) {
    if (report) report(outcome);
}

QuickToolsServicing* toolsOf(const AppServices* services) { return services ? services->quickTools : nullptr; }
NetworkServicing* networkOf(const AppServices* services) { return services ? services->network : nullptr; }
DevicesServicing* devicesOf(const AppServices* services) { return services ? services->devices : nullptr; }

// A close names the process by pid and start time; without both the
// listing cannot say which process it saw.
bool closable(const NetworkSocket& socket) { return socket.isDevPort() && socket.pid > 0 && socket.startTime != 0; }

QuickToolOutcome awakeOutcome(const QuickToolsState& state) {
    return switched(QuickToolID::awake, state.awakeEnabled(),
                    quickToolAwakeDetail(QuickToolID::awake, state, std::chrono::system_clock::now()));
}

// The development ports of the listing now, by port.
std::vector<QuickToolPort> developmentPorts(const NetworkTabState& network) {
    std::vector<QuickToolPort> ports;
    for (const NetworkSocket& socket : developmentSockets(network.sockets()))
        ports.push_back({std::to_string(socket.port), socket.port, portHolder(socket)});
    return ports;
}

// Runs `act` once the listening sockets have been read afresh: a server
// started since the last listing is among them. A listing already under way
// may have begun before it started, so one more follows that one. Without the
// network service, or where no listing runs, at once.
void afterFreshListing(NetworkTabState& state, NetworkServicing* network, std::function<void()> act, bool again = false) {
    const bool underWay = state.scanning();
    if (network) network->refreshSockets();
    if (!network || !state.scanning()) return act();
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = QObject::connect(&state, &NetworkTabState::scanChanged, &state,
                                [&state, network, act = std::move(act), waiting, again = underWay && !again] {
                                    if (state.scanning()) return;
                                    QObject::disconnect(*waiting);
                                    if (again) return afterFreshListing(state, network, act, true);
                                    act();
                                });
}

void ejectEverything(DevicesServicing& devices, const QuickToolReport& report) {
    devices.ejectAllExternal([report](const EjectSweep& sweep) {
        tell(report, ejectSweepOutcome(sweep.ejected, sweep.refused, sweep.listingFailed));
    });
}

}  // namespace

void performQuickTool(QuickToolID tool, const QuickToolModel& model, const AppServices* services,
                      const QuickToolReport& report) {
    QuickToolsServicing* tools = toolsOf(services);
    QuickToolsState& state = model.quickTools;
    switch (tool) {
        case QuickToolID::dns:
            if (tools) tools->flushDNS();
            tell(report, did(tool));
            return;
        case QuickToolID::ip:
            if (tools) tools->copyLocalIP();
            tell(report, did(tool));
            return;
        case QuickToolID::ports:
            // What listens now, not at the last look.
            afterFreshListing(model.network, networkOf(services), [model, services, report] {
                endPortHolders(developmentPorts(model.network), model, services, report);
            });
            return;
        case QuickToolID::strip:
            if (tools) tools->stripClipboard();
            tell(report, did(tool));
            return;
        case QuickToolID::mic: {
            const bool muted = state.micMuted();
            if (!tools) return tell(report, switched(tool, muted));
            tools->setMicMuted(!muted);
            // The service applies it later: the outcome is what was asked.
            tell(report, switched(tool, !muted));
            return;
        }
        case QuickToolID::files: {
            const bool shown = state.hiddenFilesShown();
            if (!tools) return tell(report, switched(tool, shown));
            tools->toggleHiddenFiles();
            tell(report, switched(tool, !shown));
            return;
        }
        case QuickToolID::present:
            if (tools) tools->setPresentationMode(!state.presentationActive());
            tell(report, switched(tool, state.presentationActive()));
            return;
        case QuickToolID::awake:
            if (tools) tools->setKeepAwake(!state.awakeEnabled());
            tell(report, awakeOutcome(state));
            return;
        case QuickToolID::eject:
            if (DevicesServicing* devices = devicesOf(services)) ejectEverything(*devices, report);
            return;
    }
}

QuickToolSubjects quickToolSubjects(const QuickToolModel& model) {
    QuickToolSubjects subjects;
    subjects.awake = model.quickTools.awakeConfig();
    subjects.awakeUntil = model.quickTools.awakeUntil();
    for (const MountedVolume& volume : model.devices.volumes()) {
        if (!volume.offeredForEjecting()) continue;
        QuickToolDrive drive{volume.id, volume.name, std::nullopt, std::nullopt};
        if (volume.totalBytes >= 1) drive.capacity = formatBytesDecimal(static_cast<double>(volume.totalBytes));
        if (!volume.blockers.empty()) drive.heldBy = volume.blockers.front().command;
        subjects.drives.push_back(std::move(drive));
    }
    const std::string name = model.computerName ? model.computerName() : computerName();
    if (!name.empty()) subjects.addresses.computerName = name;
    subjects.ports = developmentPorts(model.network);
    return subjects;
}

void endPortHolders(const std::vector<QuickToolPort>& ports, const QuickToolModel& model, const AppServices* services,
                    const QuickToolReport& report) {
    if (ports.empty()) return tell(report, failed(QuickToolID::ports, "nothing is listening on a development port"));
    std::set<int> numbers;
    std::vector<std::string> subjects;
    for (const auto& port : ports) {
        numbers.insert(port.port);
        subjects.push_back(std::to_string(port.port));
    }
    if (NetworkServicing* network = networkOf(services)) {
        // Copied first: a close may change the listing under the loop.
        std::vector<NetworkSocket> closing;
        for (const NetworkSocket& socket : model.network.sockets())
            if (numbers.contains(socket.port) && closable(socket)) closing.push_back(socket);
        for (auto& socket : closing) network->closePort(std::move(socket));
    }
    tell(report, did(QuickToolID::ports, std::move(subjects)));
}

void performQuickToolRow(QuickToolID tool, const QuickToolOptionRow& row, const QuickToolModel& model,
                         const AppServices* services, const QuickToolReport& report) {
    if (row.unavailable) return tell(report, failed(tool, *row.unavailable));
    switch (tool) {
        case QuickToolID::ip: return performAddressRow(row, model, services, report);
        case QuickToolID::ports: return performPortRow(row, model, services, report);
        case QuickToolID::awake: return performAwakeRow(row, model, services, report);
        case QuickToolID::eject: return performDriveRow(row, model, services, report);
        default: return performQuickTool(tool, model, services, report);
    }
}

void performPortRow(const QuickToolOptionRow& row, const QuickToolModel& model, const AppServices* services,
                    const QuickToolReport& report) {
    if (row.role == QuickToolOptionRow::Role::plainPress)
        return endPortHolders(developmentPorts(model.network), model, services, report);
    // The panel may be stale: the port is looked up again now.
    const auto& sockets = model.network.sockets();
    const auto found = std::find_if(sockets.begin(), sockets.end(), [&](const NetworkSocket& socket) {
        return std::to_string(socket.port) == row.id && socket.state == NetworkState::listening;
    });
    if (found == sockets.end() || !closable(*found))
        return tell(report, failed(QuickToolID::ports, "nothing is holding that port now"));
    const NetworkSocket socket = *found;
    if (NetworkServicing* network = networkOf(services)) network->closePort(socket);
    tell(report, did(QuickToolID::ports, {std::to_string(socket.port)}));
}

void performDriveRow(const QuickToolOptionRow& row, const QuickToolModel& model, const AppServices* services,
                     const QuickToolReport& report) {
    DevicesServicing* devices = devicesOf(services);
    if (row.role == QuickToolOptionRow::Role::plainPress) {
        if (devices) ejectEverything(*devices, report);
        return;
    }
    const auto& volumes = model.devices.volumes();
    const auto found = std::find_if(volumes.begin(), volumes.end(),
                                    [&](const MountedVolume& volume) { return volume.id == row.id; });
    if (found == volumes.end()) return tell(report, failed(QuickToolID::eject, "that drive is no longer connected"));
    if (!devices) return;
    const std::string name = found->name;
    devices->ejectVolume(*found, [report, name](std::optional<std::string> failure) {
        tell(report, failure ? failed(QuickToolID::eject, *failure) : did(QuickToolID::eject, {name}));
    });
}

void performAddressRow(const QuickToolOptionRow& row, const QuickToolModel& model, const AppServices* services,
                       const QuickToolReport& report) {
    QuickToolsServicing* tools = toolsOf(services);
    if (row.id == "internet") {
        if (tools) tools->copyPublicIP();
        return tell(report, did(QuickToolID::ip));
    }
    if (row.id == "name") {
        const std::string name = model.computerName ? model.computerName() : computerName();
        if (tools) tools->copyComputerName();
        return tell(report, did(QuickToolID::ip, {name}));
    }
    if (tools) tools->copyLocalIP();
    tell(report, did(QuickToolID::ip));
}

void performAwakeRow(const QuickToolOptionRow& row, const QuickToolModel& model, const AppServices* services,
                     const QuickToolReport& report) {
    applyAwakeOption(row, model.quickTools, toolsOf(services));
    tell(report, awakeOutcome(model.quickTools));
}

QuickToolOutcome ejectSweepOutcome(const std::vector<std::string>& ejected, const std::vector<EjectRefusal>& refused,
                                   bool listingFailed) {
    if (listingFailed) return failed(QuickToolID::eject, "this computer's list of drives could not be read");
    if (ejected.empty() && !refused.empty()) {
        const EjectRefusal& first = refused.front();
        if (first.blockers.empty()) return failed(QuickToolID::eject, first.name + " is in use");
        return failed(QuickToolID::eject, first.name + " is in use by " + first.blockers.front().command);
    }
    return did(QuickToolID::eject, ejected);
}

}  // namespace vantry
