#include "gallery/OverviewSheetScreens.h"

#include "app/services/VantryModel.h"
#include "checkup/services/CheckupBusReaders.h"
#include "model/services/PowerState.h"
#include "model/services/SettingsState.h"
#include "monitoring/MemorySampler.h"
#include "monitoring/MonitoringTicks.h"
#include "monitoring/services/MemoryState.h"
#include "monitoring/services/ProcessState.h"
#include "monitoring/services/VitalsState.h"
#include "network/NetworkUsageScanner.h"
#include "network/NstatNetworkSource.h"
#include "network/services/NetworkTabState.h"
#include "overview/BackupReading.h"
#include "overview/HealthScore.h"
#include "overview/services/OverviewState.h"
#include "processes/ProcessScanner.h"
#include "processes/ProjectResolver.h"
#include "running/services/RunningAppsReading.h"
#include "shell/views/OverviewSheets.h"
#include "system/SystemVitals.h"
#include "ui/views/KitEnvironment.h"

#include <QDBusConnection>
#include <QWidget>

#include <chrono>
#include <ctime>
#include <thread>

#include <unistd.h>

namespace vantry {

namespace {

using namespace std::chrono_literals;

constexpr int kSamples = 8;

struct SheetReadings {
    std::vector<VitalsSnapshot> vitals;  // oldest first, a second apart
    Snapshot memory;
    std::optional<ProcessSnapshot> processes;
    std::vector<AppBandwidth> usage;
    std::optional<std::vector<SleepAssertions::Holder>> holders;
    std::optional<BackupStatus> backup;
};

const SheetReadings& readings() {
    static const SheetReadings taken = [] {
        SheetReadings readings;
        ProcessScanner processes(std::make_shared<ProjectResolver>(10, 300.0));
        const ProcessScanResult first = processes.scan(ScanCursor::empty(), false);
        NetworkUsageScanner traffic(std::shared_ptr<NstatNetworkSource>(NstatNetworkSource::open()),
                                    systemCommandRunner());
        SystemVitals vitals;
        for (int i = 0; i < kSamples; ++i) {
            readings.vitals.push_back(vitals.sample());
            readings.usage = traffic.scan(&first.snapshot, std::chrono::system_clock::now(), sharedDesktopAppLookup());
            std::this_thread::sleep_for(1s);
        }
        readings.processes = processes.scan(first.cursor, false).snapshot;
        readings.memory = readMemorySnapshotCounters();
        auto holders = CheckupBusReaders::inhibitors(QDBusConnection::systemBus(), std::chrono::system_clock::now(),
                                                     CheckupBusReaders::sharedSightings());
        if (holders) readings.holders = *holders;
        if (auto facts = BackupReading::Shared::system().current()) readings.backup = facts->status;
        return readings;
    }();
    return taken;
}

// The model as the monitoring jobs would have left it after those readings.
void fill(VantryModel& model) {
    const SheetReadings& taken = readings();
    VitalsHistory history;
    for (const auto& sample : taken.vitals) history.record(sample, HealthScore::compute(sample).value);
    VitalsSnapshot now = taken.vitals.back();
    if (!now.battery)
        now.battery = BatteryInfo{.percent = 64, .charging = false, .timeRemainingMin = 212, .healthPct = 91,
                                  .cycleCount = 318, .powerW = 9.6};
    model.vitals().setNow(now);
    model.vitals().setHistory(history);
    model.memory().setSnapshot(taken.memory);
    model.process().setSnapshot(taken.processes);
    if (taken.processes) model.process().setRankings(buildRankings(*taken.processes, static_cast<std::int32_t>(::getpid())));
    model.network().setUsage(taken.usage);
    model.overview().setSleepHolders(taken.holders);
    model.overview().setBackup(taken.backup);
    model.settings().setFeatures({FeatureFlag::network});
    model.power().setEnergyModes({EnergyMode::automatic, EnergyMode::lowPower, EnergyMode::highPower});
}

std::vector<double> series(const std::deque<double>& values) { return {values.begin(), values.end()}; }

// The tile the overview would open, drawn from the same readings.
MetricTile tileFor(MetricDomain domain, const VantryModel& model) {
    const VitalsSnapshot& now = model.vitals().now();
    const VitalsHistory& history = model.vitals().history();
    MetricTile tile;
    tile.domain = domain;
    switch (domain) {
        case MetricDomain::speed:
            tile.instrument = {MetricInstrument::Level{series(history.memUsed), 100, std::nullopt, std::nullopt}};
            break;
        case MetricDomain::network:
            tile.instrument = {MetricInstrument::Duplex{series(history.netUp), series(history.netDown), 0}};
            break;
        case MetricDomain::storage: {
            const double used = now.diskTotalGB > 0 ? (now.diskTotalGB - now.diskFreeGB) / now.diskTotalGB : 0;
            tile.instrument = {MetricInstrument::Composition{{used, 1 - used}}};
            break;
        }
        case MetricDomain::temperature:
            tile.instrument = {MetricInstrument::Range{now.cpuTempC.value_or(0) / throttlePointC(now.chip), 12}};
            break;
        case MetricDomain::battery:
            tile.instrument = {MetricInstrument::Rings{{MetricRing{"mac", now.battery->percent / 100}}}};
            break;
        case MetricDomain::sleep: {
            std::vector<MetricSlot> hours(24, MetricSlot::ahead);
            const std::time_t clock = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
            std::tm local{};
            localtime_r(&clock, &local);
            const long hour = local.tm_hour;
            for (long i = 0; i <= hour && i < 24; ++i) hours[static_cast<std::size_t>(i)] = MetricSlot::off;
            if (model.overview().sleepHolders() && !model.overview().sleepHolders()->empty())
                hours[static_cast<std::size_t>(std::min<long>(hour, 23))] = MetricSlot::on;
            tile.instrument = {MetricInstrument::Timeline{hours}};
            break;
        }
        case MetricDomain::backup: tile.instrument = {MetricInstrument::Progress{0.6}}; break;
        default: break;
    }
    return tile;
}

QWidget* sheetScreen(std::optional<MetricDomain> domain) {
    auto* model = new VantryModel;
    fill(*model);
    const OverviewSheet sheet = domain ? OverviewSheet::metric(tileFor(*domain, *model)) : OverviewSheet::machineProfile();
    QWidget* card = makeOverviewSheetCard(*model, sheet, [] {});
    model->setParent(card);
    return card;
}

}  // namespace

std::vector<Screen> overviewSheetScreens() {
    const std::pair<const char*, std::optional<MetricDomain>> sheets[] = {
        {"overview-sheet-memory", MetricDomain::speed},         {"overview-sheet-network", MetricDomain::network},
        {"overview-sheet-storage", MetricDomain::storage},      {"overview-sheet-temperature", MetricDomain::temperature},
        {"overview-sheet-battery", MetricDomain::battery},      {"overview-sheet-awake", MetricDomain::sleep},
        {"overview-sheet-backup", MetricDomain::backup},        {"overview-sheet-profile", std::nullopt},
    };
    std::vector<Screen> screens;
    for (const auto& [name, domain] : sheets) screens.push_back({name, [domain] { return sheetScreen(domain); }, {}});
    return screens;
}

}  // namespace vantry
