// This machine's overview readings as the app takes them: the monitoring
// coordinator wired with the app's own sources runs one vitals sample, one
// overview pass and one hourly pass into a fresh overview state, and the
// state is printed; then the machine profile and Do Not Disturb.
//
//   vantry_overview_probe
#include "app/services/VantryAppDelegate.h"
#include "model/MachineProfile.h"
#include "model/services/MemoryState.h"
#include "monitoring/HealthScore.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "overview/FreeSpaceProjection.h"
#include "overview/services/DoNotDisturbReader.h"
#include "overview/services/OverviewState.h"
#include "platform/PreferenceDomain.h"
#include "platform/ProcessMemory.h"
#include "processes/services/ProcessState.h"
#include "system/SystemVitals.h"
#include "system/services/VitalsState.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <nlohmann/json.hpp>

#include <cstdio>

using namespace vantry;

namespace {

std::string when(const std::optional<Date>& date) {
    if (!date) return "absent";
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(date->time_since_epoch()).count();
    return "@" + std::to_string(seconds);
}

std::string backupText(const std::optional<BackupStatus>& backup) {
    if (!backup) return "absent (no backup tool on this computer)";
    return std::visit(
        [](const auto& state) -> std::string {
            using T = std::decay_t<decltype(state)>;
            if constexpr (std::is_same_v<T, BackupStates::Running>) return "running";
            if constexpr (std::is_same_v<T, BackupStates::Idle>) return "idle since " + when(state.latest);
            if constexpr (std::is_same_v<T, BackupStates::Unknown>) return "unknown";
            return "not configured";
        },
        *backup);
}

}  // namespace

int main(int argc, char** argv) {
    vantry::keepHeapSmall();
    QCoreApplication app(argc, argv);
    MemoryState memory;
    ProcessState process;
    VitalsState vitals;
    OverviewState overview;
    MonitoringCoordinatorParts parts;
    parts.memory = &memory;
    parts.process = &process;
    parts.vitals = &vitals;
    parts.vitalsSampler = std::make_shared<SystemVitals>();
    parts.overview = &overview;
    // A domain of the probe's own: the app's baselines and history stay as they are.
    parts.defaults = PreferenceDomain::named("com.dunmarrow.vantry.overview-probe");
    parts.popoverVisible = [] { return true; };
    VantryAppDelegate::addOverviewSources(parts);
    MonitoringCoordinator coordinator(std::move(parts));

    QSignalSpy sampled(&coordinator, &MonitoringCoordinator::vitalsPublished);
    QSignalSpy read(&coordinator, &MonitoringCoordinator::overviewRead);
    QSignalSpy awake(&coordinator, &MonitoringCoordinator::awakeRead);
    QSignalSpy sized(&coordinator, &MonitoringCoordinator::updatesSized);
    QSignalSpy listed(&coordinator, &MonitoringCoordinator::updatesRead);
    QSignalSpy model(&coordinator, &MonitoringCoordinator::modelRead);
    QSignalSpy storage(&coordinator, &MonitoringCoordinator::storageHistoryRecorded);
    coordinator.vitalsTick();
    QElapsedTimer timer;
    timer.start();
    while (sampled.count() < 1 && timer.elapsed() < 20'000) sampled.wait(50);
    coordinator.overviewTick();
    coordinator.overviewSlowTick();
    while ((read.count() < 1 || awake.count() < 1 || model.count() < 1 || storage.count() < 1 || listed.count() < 1 ||
            (!overview.pendingUpdates().empty() && sized.count() < 1)) &&
           timer.elapsed() < 120'000)
        read.wait(50);

    const auto score = HealthScore::compute(vitals.now());
    std::printf("health score      %d (%s), best today %d\n", score.value, score.descriptor.c_str(),
                vitals.bestHealthToday());
    std::printf("sleep holders     %zu\n", overview.sleepHolders() ? overview.sleepHolders()->size() : 0);
    std::printf("backup            %s\n", backupText(overview.backup()).c_str());
    std::printf("NVMe SMART        %s\n", overview.hasNVMeSMART() ? (*overview.hasNVMeSMART() ? "yes" : "no") : "absent");
    std::printf("capacity          %lld bytes\n", static_cast<long long>(overview.storageCapacityBytes().value_or(-1)));
    std::printf("storage history   %zu samples\n", overview.storageHistory().size());
    if (overview.storageCapacityBytes()) {
        auto projection = FreeSpaceProjection::project(overview.storageHistory(), *overview.storageCapacityBytes(),
                                                       std::chrono::system_clock::now());
        std::printf("projection        %s\n", projection ? std::to_string(projection->daysRemaining).c_str()
                                                          : "none (too little history)");
    }
    std::printf("read at           %s\n", when(overview.readAt()).c_str());
    std::printf("awake hours       %s (read %s)\n", overview.awake() ? "known" : "unknown (no journal to read)",
                when(overview.awakeReadAt()).c_str());
    std::printf("baselines         %zu readings:", overview.baselines().size());
    for (const auto& [id, days] : overview.baselines()) std::printf(" %s=%.2f", id.c_str(), days.back().concern);
    std::printf("\nWi-Fi             %s\n", overview.wifi() ? std::to_string(overview.wifi()->rssi).c_str() : "none");
    std::printf("model             %s%s\n", overview.macModel().family.c_str(),
                overview.macModel().variant ? (" (" + *overview.macModel().variant + ")").c_str() : "");
    std::int64_t total = 0;
    bool allSized = true;
    for (const auto& update : overview.pendingUpdates()) {
        if (update.sizeBytes) total += *update.sizeBytes;
        else allSized = false;
    }
    std::printf("pending updates   %zu, %s, title %s, read %s\n", overview.pendingUpdates().size(),
                allSized ? (std::to_string(total) + " bytes to download").c_str() : "sizes not all known",
                overview.macOSUpdateTitle().value_or("none").c_str(), when(overview.updatesReadAt()).c_str());
    for (std::size_t index = 0; index < overview.pendingUpdates().size() && index < 3; ++index) {
        const auto& update = overview.pendingUpdates()[index];
        std::printf("                  %s %s %lld\n", update.identifier.c_str(), update.version.value_or("").c_str(),
                    static_cast<long long>(update.sizeBytes.value_or(-1)));
    }
    std::printf("machine profile   %s\n", nlohmann::json(MachineProfile::current(false)).dump().c_str());
    auto dnd = DoNotDisturbReader::read(QDBusConnection::sessionBus(), *systemCommandRunner());
    std::printf("do not disturb    %s\n", dnd ? (*dnd ? "on" : "off") : "unknown");
    PreferenceDomain::named("com.dunmarrow.vantry.overview-probe")->removeAll();
    return 0;
}
