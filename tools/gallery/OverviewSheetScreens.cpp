/*
 * Builds the overview's detail sheets as still screens, with the gallery computer's readings in
 * place of live monitoring. A screen's maker runs only when that screen is asked for; it fills a
 * fresh model, derives the tile the sheet opens from, and wraps both in a card that owns the
 * model. The readings are taken on first use and shared by all the sheets of a run, so their
 * figures agree with each other. The model has to be filled before a tile is derived, since tiles
 * are computed from the model and not from the readings.
 */
#include "gallery/OverviewSheetScreens.h"

#include "app/services/VantryModel.h"
#include "gallery/GalleryMachine.h"
#include "network/AppBandwidth.h"
#include "overview/BackupReading.h"
#include "system/SleepAssertions.h"
#include "model/services/PowerState.h"
#include "model/services/SettingsState.h"
#include "monitoring/MonitoringTicks.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"
#include "network/services/NetworkTabState.h"
#include "monitoring/HealthScore.h"
#include "overview/services/OverviewState.h"
#include "app/views/OverviewSheets.h"
#include "model/MachineProfile.h"
#include "ui/views/KitEnvironment.h"

#include <QWidget>

#include <chrono>
#include <ctime>

#include <unistd.h>

namespace vantry {

namespace {

using namespace std::chrono_literals;

// Must stay at least 1, because the newest sample is taken with back().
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
        const GalleryMachine& machine = GalleryMachine::shared();
        SheetReadings readings;
        const VitalsSnapshot vitals = machine.vitals();
        for (int i = 0; i < kSamples; ++i) {
            // Every sample starts from the same vitals and differs only in its network rates, so
            // only the network history moves.
            VitalsSnapshot sample = vitals;
            // Each pass replaces the list, so the apps kept are those of the last pass, the same
            // ones the newest sample's rates are summed from.
            readings.usage = machine.traffic(i);
            // The machine's own rates are dropped for the sum over its apps: two apps at 300 and
            // 200 down give 500, so total and list match.
            sample.netDownBps = 0;
            sample.netUpBps = 0;
            for (const AppBandwidth& app : readings.usage) {
                sample.netDownBps += app.downBps;
                sample.netUpBps += app.upBps;
            }
            readings.vitals.push_back(sample);
        }
        readings.processes = machine.running();
        readings.memory = machine.memory();
        // The browser keeps the screen awake while a video plays.
        readings.holders =
            std::vector<SleepAssertions::Holder>{{1510, "firefox-esr", "PreventUserIdleDisplaySleep", 1260}};
        return readings;
    }();
    return taken;
}

// The model as the monitoring jobs would have left it after those readings.
void fill(VantryModel& model) {
    const SheetReadings& taken = readings();
    VitalsHistory history;
    // Recorded oldest first, so the history ends with the same sample that becomes the current one
    // below.
    for (const auto& sample : taken.vitals) history.record(sample, HealthScore::compute(sample).value);
    VitalsSnapshot now = taken.vitals.back();
    model.vitals().setNow(now);
    model.vitals().setHistory(history);
    model.memory().setSnapshot(taken.memory);
    model.process().setSnapshot(taken.processes);
    // Rankings are built only from a process snapshot; without one the model keeps its initial
    // rankings.
    if (taken.processes) model.process().setRankings(buildRankings(*taken.processes, static_cast<std::int32_t>(::getpid())));
    model.network().setUsage(taken.usage);
    model.overview().setSleepHolders(taken.holders);
    model.overview().setBackup(taken.backup);
    model.settings().setFeatures({FeatureFlag::network});
    model.power().setEnergyModes({EnergyMode::automatic, EnergyMode::lowPower, EnergyMode::highPower});
}

// Copies the history into the vector a tile takes; the braces pick the iterator range constructor,
// as iterators cannot become doubles.
std::vector<double> series(const std::deque<double>& values) { return {values.begin(), values.end()}; }

// The tile the overview would open, drawn from the same readings.
MetricTile tileFor(MetricDomain domain, const VantryModel& model) {
    const VitalsSnapshot& now = model.vitals().now();
    const VitalsHistory& history = model.vitals().history();
    MetricTile tile;
    tile.domain = domain;
    switch (domain) {
        case MetricDomain::speed:
            // The speed domain draws the memory history, which is why its screen is named for
            // memory.
            tile.instrument = {MetricInstrument::Level{series(history.memUsed), 100, std::nullopt, std::nullopt}};
            break;
        case MetricDomain::network:
            tile.instrument = {MetricInstrument::Duplex{series(history.netUp), series(history.netDown), 0}};
            break;
        case MetricDomain::storage: {
            // With 500 GB in total and 125 free this is 0.75, leaving 0.25 for the rest; a total
            // of zero counts as nothing used instead of dividing by it.
            const double used = now.diskTotalGB > 0 ? (now.diskTotalGB - now.diskFreeGB) / now.diskTotalGB : 0;
            tile.instrument = {MetricInstrument::Composition{{used, 1 - used}}};
            break;
        }
        case MetricDomain::temperature:
            // A missing temperature reads as 0, the bottom of the range.
            tile.instrument = {MetricInstrument::Range{now.cpuTempC.value_or(0) / throttlePointC(now.chip), 12}};
            break;
        case MetricDomain::battery:
            tile.instrument = {MetricInstrument::Rings{{MetricRing{"mac", now.battery->percent / 100}}}};
            break;
        case MetricDomain::sleep: {
            // Slots are local hours. At 14:30 with a holder present, 0 to 13 are off, 14 is on and
            // 15 to 23 stay ahead, so this picture depends on the time of day.
            std::vector<MetricSlot> hours(24, MetricSlot::ahead);
            const std::time_t clock = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
            std::tm local{};
            localtime_r(&clock, &local);
            const long hour = local.tm_hour;
            for (long i = 0; i <= hour && i < 24; ++i) hours[static_cast<std::size_t>(i)] = MetricSlot::off;
            // Runs after the loop, which has already marked the current hour off.
            if (model.overview().sleepHolders() && !model.overview().sleepHolders()->empty())
                hours[static_cast<std::size_t>(std::min<long>(hour, 23))] = MetricSlot::on;
            tile.instrument = {MetricInstrument::Timeline{hours}};
            break;
        }
        // A fixed share, not taken from the model's backup status.
        case MetricDomain::backup: tile.instrument = {MetricInstrument::Progress{0.6}}; break;
        default: break;
    }
    return tile;
}

// No domain means the machine profile sheet. The model is made without a parent because the card
// needs it first; the card then adopts it, and deleting the card deletes both.
QWidget* sheetScreen(std::optional<MetricDomain> domain) {
    auto* model = new VantryModel;
    fill(*model);
    const OverviewSheet sheet = domain ? OverviewSheet::metric(tileFor(*domain, *model)) : OverviewSheet::machineProfile();
    // The machine sheet names the gallery's computer.
    static const MachineIdentity identity = MachineIdentity::read(GalleryMachine::shared().root());
    // The identity is passed by address, so it is static and outlives the card. Closing does
    // nothing here.
    QWidget* card = makeOverviewSheetCard(*model, sheet, [] {}, &identity);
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
    // The domain is captured by value, since the table it comes from is gone once this function
    // returns.
    for (const auto& [name, domain] : sheets) screens.push_back({name, [domain] { return sheetScreen(domain); }, {}});
    return screens;
}

}  // namespace vantry
