#include "overview/views/MetricSheet.h"

#include "base/services/LocalizedText.h"
#include "devices/services/DevicesState.h"
#include "disk/services/DiskState.h"
#include "helper/services/EnergyServicing.h"
#include "model/services/AppServices.h"
#include "model/services/MemoryState.h"
#include "model/services/PowerState.h"
#include "model/services/SettingsState.h"
#include "monitoring/services/ConsumerItems.h"
#include "network/services/NetworkTabState.h"
#include "overview/MetricSheetBuilders.h"
#include "overview/services/OverviewState.h"
#include "processes/services/ProcessServicing.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/DetailSheetReadouts.h"
#include "ui/views/DetailSheetSlots.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ModeStrip.h"

#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

namespace vantry {

namespace {

QString sheetText(const std::string& text) { return QString::fromStdString(text); }

std::optional<QString> sheetText(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return QString::fromStdString(*text);
}

// A heading the sheet resolves through the string table.
QString heading(const std::string& text) { return sheetText(localizedText(text.c_str())); }

}  // namespace

MetricSheet::MetricSheet(MetricTile tile, MetricSheetSources sources, MetricSheetReach reach, QWidget* parent)
    : QWidget(parent),
      tile_(std::move(tile)),
      sources_(sources),
      reach_(std::move(reach)),
      column_(new QVBoxLayout(this)),
      coalesce_(new QTimer(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    coalesce_->setSingleShot(true);
    coalesce_->setInterval(kCoalesceMs);
    connect(coalesce_, &QTimer::timeout, this, &MetricSheet::rebuild);
    watch();
    rebuild();
}

QString MetricSheet::eyebrow() const { return sheetText(localizedText(std::string(title(tile_.domain)).c_str())); }

void MetricSheet::watch() {
    const MetricSheetSources& s = sources_;
    const auto follow = [this](const auto* state, auto signal) {
        if (state) connect(state, signal, this, &MetricSheet::scheduleRebuild);
    };
    // Only what the domain's content reads.
    switch (tile_.domain) {
        case MetricDomain::speed:
            follow(s.memory, &MemoryState::snapshotChanged);
            follow(s.vitals, &VitalsState::historyChanged);
            follow(s.process, &ProcessState::rankingsChanged);
            follow(s.process, &ProcessState::snapshotChanged);
            follow(s.process, &ProcessState::suspendedPidsChanged);
            break;
        case MetricDomain::network:
            follow(s.vitals, &VitalsState::nowChanged);
            follow(s.vitals, &VitalsState::historyChanged);
            follow(s.network, &NetworkTabState::usageChanged);
            break;
        case MetricDomain::storage:
            follow(s.vitals, &VitalsState::nowChanged);
            follow(s.disk, &DiskState::storageSegmentsChanged);
            follow(s.disk, &DiskState::categoriesChanged);
            break;
        case MetricDomain::temperature:
            follow(s.vitals, &VitalsState::nowChanged);
            break;
        case MetricDomain::battery:
            follow(s.vitals, &VitalsState::nowChanged);
            follow(s.devices, &DevicesState::devicesChanged);
            follow(s.power, &PowerState::energyChanged);
            break;
        case MetricDomain::sleep:
            follow(s.overview, &OverviewState::overviewChanged);
            follow(s.process, &ProcessState::snapshotChanged);
            break;
        case MetricDomain::backup:
            follow(s.overview, &OverviewState::overviewChanged);
            break;
        default: break;
    }
    // The temperature unit and the network page's switch.
    follow(s.settings, &SettingsState::fieldChanged);
}

void MetricSheet::scheduleRebuild() {
    if (!coalesce_->isActive()) coalesce_->start();
}

std::vector<EnergyMode> MetricSheet::energyModes() const {
    return sources_.power ? sources_.power->energyModes() : std::vector<EnergyMode>{};
}

MetricSheetContent MetricSheet::build() const {
    const MetricSheetSources& s = sources_;
    const VitalsSnapshot vitals = s.vitals ? s.vitals->now() : VitalsSnapshot::empty();
    switch (tile_.domain) {
        case MetricDomain::speed: {
            MemorySheetReadings in;
            if (s.memory) in.memory = s.memory->snapshot();
            if (s.vitals) in.memUsedSamples = static_cast<std::int64_t>(s.vitals->history().memUsed.size());
            if (s.process) in.ranking = consumerItems(*s.process);
            return memoryContent(tile_, in);
        }
        case MetricDomain::network: {
            NetworkSheetReadings in{.downBps = vitals.netDownBps, .upBps = vitals.netUpBps};
            if (s.vitals) in.netDownSamples = static_cast<std::int64_t>(s.vitals->history().netDown.size());
            if (s.network) in.usage = s.network->usage();
            return networkContent(tile_, in);
        }
        case MetricDomain::storage: {
            StorageSheetReadings in{
                .diskUsedGB = vitals.diskUsedGB, .diskFreeGB = vitals.diskFreeGB, .diskTotalGB = vitals.diskTotalGB};
            if (s.disk) {
                in.segments = s.disk->storageSegments();
                in.cleanableGB = s.disk->cleanableGB();
            }
            return storageContent(tile_, in);
        }
        case MetricDomain::temperature:
            return temperatureContent(tile_, {.chip = vitals.chip,
                                              .cpuTempC = vitals.cpuTempC,
                                              .limitC = vitals.cpuTempLimitC,
                                              .gpuTempC = vitals.gpuTempC,
                                              .fanCount = vitals.fanCount,
                                              .fanRPM = vitals.fanRPM});
        case MetricDomain::battery: {
            BatterySheetReadings in{.battery = vitals.battery};
            if (s.devices) in.devices = s.devices->bluetoothDevices();
            if (s.power) {
                in.energyModes = s.power->energyModes();
                in.energyMode = s.power->energyMode();
            }
            return batteryContent(tile_, in);
        }
        case MetricDomain::sleep: {
            AwakeSheetReadings in{.now = std::chrono::system_clock::now(),
                                  .ownUid = ::getuid(),
                                  .ownPid = static_cast<std::int32_t>(::getpid())};
            in.holders = s.overview ? s.overview->sleepHolders() : std::nullopt;
            if (s.process) in.processes = s.process->snapshot();
            return awakeContent(tile_, in);
        }
        case MetricDomain::backup: {
            BackupSheetReadings in{.now = std::chrono::system_clock::now()};
            if (s.overview) {
                in.backup = s.overview->backup();
                in.tool = s.overview->backupTool();
            }
            in.canOpenSettings = reach_.canOpenBackupSettings && reach_.openBackupSettings && reach_.canOpenBackupSettings();
            return backupContent(tile_, in);
        }
        default: return plainContent(tile_);
    }
}

void MetricSheet::rebuild() {
    MetricSheetContent fresh = build();
    const bool network = sources_.settings && sources_.settings->features().contains(FeatureFlag::network);
    auto extras = std::make_tuple(energyModes(), sources_.power ? sources_.power->energyMode() : EnergyMode::automatic,
                                  sources_.power && sources_.power->energyBusy(),
                                  metricSheetDestination(tile_.domain, network).has_value(),
                                  sources_.power ? sources_.power->energyUnavailable() : std::string());
    // A reading that changed nothing shown keeps the sheet as it is.
    if (built_ && fresh == content_ && extras == extras_) return;
    content_ = std::move(fresh);
    extras_ = std::move(extras);
    built_ = true;
    fill();
}

void MetricSheet::fill() {
    ChildSwap::clear(column_);
    const MetricSheetContent& c = content_;
    const Color hue = color(tile_.domain);

    column_->addWidget(new DetailSheetEyebrow(eyebrow()));
    column_->addSpacing(10);
    column_->addWidget(new DetailSheetHero(sheetText(c.cause), sheetText(c.consequence)));

    if (c.chart) {
        std::vector<QString> axis;
        for (const auto& label : c.chart->axis) axis.push_back(sheetText(label));
        column_->addWidget(new DetailSheetChart(sheetText(c.chart->label), c.chart->instrument, hue, sheetText(c.chart->value),
                                                sheetText(c.chart->ceiling), axis, c.chart->marked, sheetText(c.chart->legend)));
    }

    if (!c.breakdown.empty() && c.breakdownLabel) {
        auto* rows = new QWidget;
        auto* layout = new QVBoxLayout(rows);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (std::size_t i = 0; i < c.breakdown.size(); ++i) {
            const auto& row = c.breakdown[i];
            if (row.aside) layout->addSpacing(10);
            const bool rule = i + 1 < c.breakdown.size() && !row.aside;
            layout->addWidget(new DetailSheetRow(sheetText(row.label), sheetText(row.value), sheetText(row.detail), std::nullopt,
                                                 Color("violet"),
                                                 row.aside ? DetailSheetRow::Emphasis::wrong
                                                           : DetailSheetRow::Emphasis::plain,
                                                 rule));
        }
        column_->addWidget(new DetailSheetSection(heading(*c.breakdownLabel), rows));
    }

    const auto& [modes, mode, busy, link, unavailable] = extras_;
    if (c.energyModeLabel && modes.empty() && !unavailable.empty()) {
        auto* note = new KitText(QString::fromStdString(unavailable), styleFont(TextStyle::footnote), tokens::inkMuted);
        note->setWraps(true);
        column_->addWidget(new DetailSheetSection(heading(*c.energyModeLabel), note));
    } else if (c.energyModeLabel && modes.size() >= 2) {
        QPointer<MetricSheet> self(this);
        auto* strip = ModeStrip::of<EnergyMode>("Energy mode", modes, mode, busy, [self](const EnergyMode& chosen) {
            if (!self) return;
            AppServices* services = KitEnvironment::servicesOf(self);
            if (services && services->energy) services->energy->setMode(chosen);
        });
        column_->addWidget(new DetailSheetSection(heading(*c.energyModeLabel), strip));
    }

    if (c.subject && c.subjectLabel) {
        const auto& subject = *c.subject;
        std::function<void()> action;
        if (subject.action) {
            QPointer<MetricSheet> self(this);
            action = [self, chosen = *subject.action] {
                if (self) self->perform(chosen);
            };
        }
        column_->addWidget(new DetailSheetSection(
            heading(*c.subjectLabel), new DetailSheetSubject(sheetText(subject.title), sheetText(subject.detail), sheetText(subject.iconPath),
                                                             sheetText(subject.actionLabel), std::move(action))));
    }

    column_->addWidget(new DetailSheetNote(sheetText(localizedText("About %@", {std::string(title(tile_.domain))})), sheetText(c.about)));
    column_->addWidget(new DetailSheetProvenance(sheetText(c.provenance)));

    if (link && c.linkTitle) {
        const bool network = sources_.settings && sources_.settings->features().contains(FeatureFlag::network);
        const DesktopSection section = *metricSheetDestination(tile_.domain, network);
        column_->addWidget(new DetailSheetLink(sheetText(*c.linkTitle), [navigate = reach_.navigate, section] {
            if (navigate) navigate(section);
        }));
    }
}

void MetricSheet::perform(const MetricSheetAction& action) {
    AppServices* services = KitEnvironment::servicesOf(this);
    ProcessServicing* processes = services ? services->processes : nullptr;
    if (const auto* pause = std::get_if<MetricSheetActions::Pause>(&action)) {
        if (processes) processes->pause(pause->processes);
    } else if (const auto* resume = std::get_if<MetricSheetActions::Resume>(&action)) {
        if (processes) processes->resume(resume->processes);
    } else if (const auto* quit = std::get_if<MetricSheetActions::Quit>(&action)) {
        if (!processes) return;
        QPointer<MetricSheet> self(this);
        const QString name = sheetText(quit->name);
        new ConfirmationDialog(
            window(), tr("Quit %1?").arg(name),
            tr("It stops holding this computer awake. Anything it has not saved may be lost."), tr("Quit"),
            [self, target = *quit] {
                if (!self) return;
                AppServices* now = KitEnvironment::servicesOf(self);
                if (now && now->processes) now->processes->quitProcess(target.process, target.name);
            },
            [] {});
    } else if (const auto* navigate = std::get_if<MetricSheetActions::Navigate>(&action)) {
        if (reach_.navigate) reach_.navigate(navigate->section);
    } else if (std::holds_alternative<MetricSheetActions::OpenBackupSettings>(action)) {
        if (reach_.openBackupSettings) reach_.openBackupSettings();
    }
}

}  // namespace vantry
