#include "words/OverviewSentences.h"

#include "words/CatalogueCases.h"
#include "checkup/CheckupPageWording.h"
#include "checkup/CheckupTuneUp.h"
#include "docket/DocketDwell.h"
#include "docket/DocketRailCard.h"
#include "docket/DocketReadings.h"
#include "model/HealthTerm.h"
#include "overview/BenchReading.h"
#include "overview/BentoBoard.h"
#include "model/MacModelName.h"
#include "overview/MachineProfileContent.h"
#include "overview/MetricSheetBuilders.h"
#include "overview/OverviewRowReadings.h"
#include "overview/OverviewTiles.h"
#include "overview/OverviewVerdict.h"
#include "overview/RestartMonth.h"
#include "overview/services/OverviewState.h"
#include "processes/SpeedDiagnosis.h"
#include "tweaks/SystemFinding.h"

namespace vantry::words {

namespace {

// Every text a metric sheet can show, each domain over readings that take
// each of its branches.
void addContent(Sentences& out, const MetricSheetContent& content) {
    for (const auto* text : {&content.cause, &content.consequence, &content.about, &content.provenance})
        out.push_back(*text);
    for (const auto& text : {content.breakdownLabel, content.energyModeLabel, content.subjectLabel, content.linkTitle})
        if (text) out.push_back(*text);
    if (content.chart) {
        out.push_back(content.chart->label);
        for (const auto& text : {content.chart->value, content.chart->ceiling, content.chart->legend})
            if (text) out.push_back(*text);
    }
    for (const auto& row : content.breakdown) {
        out.push_back(row.label);
        if (row.value) out.push_back(*row.value);
        if (row.detail) out.push_back(*row.detail);
    }
    if (content.subject) {
        out.push_back(content.subject->title);
        for (const auto& text : {content.subject->detail, content.subject->actionLabel})
            if (text) out.push_back(*text);
    }
}

}  // namespace

Sentences overviewWords() {
    Sentences out;
    eachCase<HealthPenalty>(out, [](HealthPenalty p) { return std::string(healthPenaltyTitle(p)); });
    out.push_back(MacModelName::fromProductName(std::nullopt).family);
    for (int days : {0, 1, 5, 14, 30}) {
        out.push_back(restartHeadline(days));
        if (auto advice = restartAdvice(days)) out.push_back(*advice);
    }
    out.push_back(restartCaveat());
    OverviewState state;
    SoftwareUpdateReading reading;
    reading.updates.push_back({"apt", "2.6.2", "apt:apt", true, std::nullopt});
    state.publishUpdates(reading, Date{});
    out.push_back(state.macOSUpdateTitle().value_or(""));
    return out;
}

// The overview's rows, headline, metric cards and board cards over a
// recorded model in each of its states.
Sentences overviewBoardWords() {
    Sentences out;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    const Date now = std::chrono::system_clock::now();
    eachCase<BentoWidget>(out, [](BentoWidget w) { return std::string(title(w)); });
    eachCase<BentoWidget>(out, [](BentoWidget w) { return BentoReadings::unavailableLine(w); });
    out.push_back(BentoReadings::retryNote());
    out.push_back(BentoReadings::fanNote(std::nullopt, false, false, false).value_or(""));
    out.push_back(BentoReadings::fanNote(std::nullopt, false, true, false).value_or(""));
    out.push_back(BentoReadings::fanNote(std::nullopt, true, false, false).value_or(""));
    out.push_back(BenchReading::photosHeadline(0.3));
    if (auto photos = BenchReading::photos(300'000'000'000, 1'000'000'000'000, 0)) out.push_back(photos->detail);
    out.push_back(overviewGreeting("Ada", now, *calendar));
    out.push_back(overviewDateLine(now, *calendar));
    for (const auto& concerns : std::vector<std::vector<RowConcern>>{
             {}, {RowConcern::watch("a")}, {RowConcern::trouble("space is running out")}}) {
        out.push_back(OverviewVerdict::make(concerns, {}).sentence);
        out.push_back(OverviewVerdict::make(concerns, {{false, std::nullopt}, {false, std::nullopt}}).sentence);
    }
    // A model with every reading in.
    OverviewRowReadings::Inputs rows;
    rows.vitals.ramGB = 16;
    rows.vitals.diskTotalGB = 500;
    rows.vitals.diskFreeGB = 20;
    rows.vitals.battery = BatteryInfo{15, false, false, 40};
    rows.memory.totalGB = 16;
    rows.memory.pressureLevel = MemoryPressureLevel::critical;
    rows.awakeReadAt = now;
    std::vector<AwakeHour> hours;
    for (int h = 0; h < 8; ++h) hours.push_back({h, 1, {{"/a/Player.app", "Player", 1}}, true});
    rows.awake = hours;
    rows.devicesScanned = true;
    rows.bluetooth = {{"k", "Keys", "", true, "keyboard", 10}};
    for (const auto& slot : OverviewRowReadings::rowSlots(rows, now, *calendar)) {
        if (const auto* row = slot.ready()) {
            out.push_back(row->sentence);
            if (row->link) out.push_back(*row->link);
            if (row->concern) out.push_back(row->concern->text);
        }
    }
    OverviewTiles::Inputs tiles;
    tiles.vitals = rows.vitals;
    tiles.vitals.cpuTempC = 95;
    tiles.vitals.bootTime = now - std::chrono::hours(24 * 30);
    tiles.memory = rows.memory;
    tiles.devicesScanned = true;
    tiles.bluetooth = rows.bluetooth;
    tiles.updatesReadAt = tiles.readAt = tiles.benchReadAt = tiles.binReadAt = now;
    tiles.pendingUpdates = {{"linux-image", std::nullopt, "k", true, 90'000'000}};
    tiles.sleepHolders = std::vector<SleepAssertions::Holder>{{42, "player", "PreventUserIdleSystemSleep", 5000}};
    tiles.backup = BackupStates::NotConfigured{};
    tiles.trash = BenchFolder{3'000'000'000, 4};
    tiles.downloads = BenchFolder{3'000'000'000, 4, 2'000'000'000, 2, {}};
    for (const auto& slot : OverviewTiles::tileSlots(tiles, now, *calendar, {})) {
        if (const auto* tile = slot.ready()) {
            out.push_back(tile->verdict);
            if (tile->subject) out.push_back(tile->subject->name);
        }
    }
    BentoInputs board;
    board.sampled = true;
    board.snapshot = tiles.vitals;
    board.speed.memory = rows.memory;
    board.readAt = board.benchReadAt = board.awakeReadAt = board.updatesReadAt = board.binReadAt = now;
    board.awake = hours;
    board.downloads = tiles.downloads;
    board.trash = tiles.trash;
    board.pendingUpdates = tiles.pendingUpdates;
    board.canOpenUpdater = true;
    board.bluetooth = rows.bluetooth;
    board.devicesScanned = true;
    board.storageBaseline = {};
    board.candidates = {{false, std::nullopt}};
    for (const BentoSlot& slot : BentoAssembly::widgetSlots(board, now, *calendar, {})) {
        if (!slot.card || !slot.card->content) continue;
        const WidgetContent& content = *slot.card->content;
        out.push_back(content.title().value_or(""));
        out.push_back(content.summary().value_or(""));
        if (const auto* sentence = content.as<SentenceContent>()) out.push_back(sentence->sentence);
        if (const auto* portrait = content.as<PortraitContent>()) out.push_back(portrait->verdict);
        if (const auto* ledger = content.as<LedgerContent>()) out.push_back(ledger->learning.value_or(""));
    }
    return out;
}

Sentences metricSheetWords() {
    Sentences out;
    const Date now = std::chrono::system_clock::now();
    for (MetricDomain domain : allCases<MetricDomain>()) {
        MetricTile tile;
        tile.domain = domain;
        tile.verdict = "Verdict";
        tile.instrument = {MetricInstrument::Progress{0.5}};
        out.emplace_back(title(domain));
        addContent(out, plainContent(tile));
    }
    const MetricTile tile{.instrument = {MetricInstrument::Progress{0.5}}};
    ConsumerRanking::Item editor;
    editor.app = AppUsage{"", "Editor", 40, {40}, 400, {400}};
    editor.residentGB = 2;
    editor.pausablePids = {40};
    for (double swap : {0.0, 1.0})
        for (auto level : {MemoryPressureLevel::normal, MemoryPressureLevel::warn, MemoryPressureLevel::critical})
            addContent(out, memoryContent(tile, {.memory = {.totalGB = 16, .freeGB = 2, .appGB = 4, .swapUsedGB = swap,
                                                            .pressureLevel = level},
                                                 .ranking = {editor}}));
    for (double rate : {0.0, 4000.0})
        addContent(out, networkContent(tile, {.usage = {AppBandwidth{.id = "a", .name = "Browser", .pids = {1, 2},
                                                                     .downBps = rate}}}));
    for (double free : {5.0, 400.0})
        addContent(out, storageContent(tile, {.diskFreeGB = free, .diskTotalGB = 500, .cleanableGB = 3}));
    for (double celsius : {60.0, 101.0})
        addContent(out, temperatureContent(tile, {.chip = "AMD", .cpuTempC = celsius, .gpuTempC = 50, .fanCount = 1,
                                                  .fanRPM = 2000}));
    for (double percent : {10.0, 80.0})
        addContent(out, batteryContent(tile, {.battery = BatteryInfo{.percent = percent, .healthPct = 70, .cycleCount = 3},
                                              .devices = {{.id = "m", .name = "Mouse", .connected = true, .battery = 5},
                                                          {.id = "k", .name = "Keys", .connected = true}},
                                              .energyModes = {EnergyMode::automatic, EnergyMode::lowPower},
                                              .energyMode = EnergyMode::lowPower}));
    const std::vector<SleepAssertions::Holder> holders{{40, "player", "PreventSystemSleep", 600},
                                                       {41, "viewer", "BackgroundTask", 60}};
    const ProcessSnapshot processes(now, {[] {
                                        TrackedProcess p;
                                        p.pid = 40;
                                        p.uid = 1000;
                                        p.startTime = 7;
                                        return p;
                                    }()});
    for (const auto& read : {std::optional<std::vector<SleepAssertions::Holder>>{}, std::optional(holders)})
        addContent(out, awakeContent(tile, {.holders = read, .now = now, .processes = processes, .ownUid = 1000}));
    const std::optional<BackupStatus> backups[] = {
        std::nullopt, BackupStates::Running{0.5}, BackupStates::Idle{now - std::chrono::hours(2)},
        BackupStates::Idle{now - std::chrono::hours(24 * 30)}, BackupStates::NotConfigured{}, BackupStates::Unknown{}};
    for (const auto& status : backups)
        addContent(out, backupContent(tile, {.backup = status, .now = now, .canOpenSettings = true}));
    VitalsSnapshot vitals = VitalsSnapshot::empty(now);
    for (int pass = 0; pass < 2; ++pass) {
        const MachineProfileContent profile =
            MachineProfileContent::of(vitals, {"Laptop", "SERIAL", "Laptop"});
        for (const auto* text : {&profile.eyebrow, &profile.title, &profile.summary, &profile.insideLabel,
                                 &profile.identityLabel, &profile.provenance})
            out.push_back(*text);
        // A serial number is given: the note on it is there.
        out.push_back(profile.noteLabel.value_or(""));
        out.push_back(profile.note.value_or(""));
        for (const auto* rows : {&profile.inside, &profile.identity})
            for (const auto& row : *rows) {
                out.push_back(row.label);
                if (row.detail) out.push_back(*row.detail);
            }
        vitals.chip = "AMD";
        vitals.ramGB = 16;
        vitals.coresLogical = 8;
        vitals.coresPerformance = 4;
        vitals.coresEfficiency = 4;
        vitals.diskTotalGB = 500;
        vitals.diskFreeGB = 100;
        vitals.macOS = "Debian";
    }
    return out;
}

Sentences checkupPageWords() {
    using namespace CheckupPageWording;
    Sentences out;
    eachCase<Severity>(out, [](Severity s) { return whyItMatters(s); });
    eachCase<Severity>(out, [](Severity s) { return nothingToDo(s); });
    eachCase<EvidenceClass>(out, [](EvidenceClass e) { return howWeKnow(e); });
    const CheckupVerbContext everything{true, [](SettingsPane) { return true; }, true};
    std::vector<ActionVerb> verbs{ActionVerb::act("Restart", CheckupAct::restartMac)};
    for (CheckupDestination destination : allCases<CheckupDestination>())
        verbs.push_back(ActionVerb::navigate("Go", destination));
    // Only the panes a desktop has a panel for are ever offered.
    for (SettingsPane pane : {SettingsPane::privacyAndSecurity, SettingsPane::notifications, SettingsPane::network,
                              SettingsPane::sharing, SettingsPane::dateAndTime, SettingsPane::battery})
        verbs.push_back(ActionVerb::settings(pane, "Open"));
    for (const ActionVerb& verb : verbs) out.push_back(verbOutcome(verb, everything).value_or(""));
    CheckupReport report;
    for (OmissionReason reason : {OmissionReason::tierNotGranted(AccessTier::privilegedHelper),
                                  OmissionReason::tierNotGranted(AccessTier::fullDiskAccess),
                                  OmissionReason::needsHistory(), OmissionReason::inapplicable(),
                                  OmissionReason::probeFailed()})
        report.omitted.push_back(OmittedCheck{CheckID{"x"}, CheckCategory::storage, "x", reason});
    out.push_back(footerSentence(report));
    out.push_back(summary(report, "just now"));
    out.push_back(startHeading("studio"));
    out.push_back(startSubheading(26));
    out.push_back(startActionLabel(false));
    out.push_back(startReassurance(std::nullopt, Date{}));
    for (MaintenanceStatus status : {MaintenanceStatus::idle, MaintenanceStatus::running, MaintenanceStatus::done,
                                     MaintenanceStatus::failed, MaintenanceStatus::previewed})
        out.push_back(CheckupTuneUp::statusWord(MaintenanceTask{.requiresAdmin = true, .status = status}));
    eachCase<SystemGroup>(out, [](SystemGroup g) { return std::string(systemGroupLabel(g)); });
    return out;
}

// Every text of every kind of digest task, in each of its variants.
Sentences docketWords() {
    using namespace DocketReadings;
    Sentences out;
    auto add = [&out](const std::optional<DocketTask>& task) {
        if (!task) {
            out.emplace_back("<a digest task was not made>");
            return;
        }
        for (const auto* text : {&task->claim, &task->lede, &task->note, &task->cost, &task->verb, &task->row,
                                 &task->about, &task->muteLabel})
            out.push_back(*text);
        for (const auto* text : {&task->running, &task->verdict, &task->holdingVerb, &task->value, &task->hero.word,
                                 &task->hero.note})
            if (*text) out.push_back(**text);
        if (task->settled) out.push_back(task->settled->outcome + " " + task->settled->detail);
        for (const auto& item : task->evidence) out.push_back(item.name + " " + item.detail.value_or(""));
    };
    const Date now = std::chrono::system_clock::now();
    const Date longAgo = now - std::chrono::hours(24 * 400);
    add(almostOutOfSpaceTask(20, 500));
    add(microphoneMutedTask(true));
    for (DiagnosisAction action : std::vector<DiagnosisAction>{DiagnosisActions::CloseProject{"Editor", {1}, {}},
                                                               DiagnosisActions::QuitPid{2, "Renderer", 3},
                                                               DiagnosisActions::FreeMemory{}}) {
        add(runningSlowTask(DiagnosisFinding{"f", "", "", DiagnosisSeverity::warn, action}, {}, 1));
    }
    add(backupTask(BackupStatus{BackupStates::NotConfigured{}}, now, true));
    add(backupTask(BackupStatus{BackupStates::Idle{now - std::chrono::hours(24 * 20)}}, now, true));
    for (bool system : {false, true}) {
        add(updatesTask({PendingUpdate{"apt", "2", "apt", system, 10}, PendingUpdate{"vim", {}, "vim", false, {}}},
                        now, std::string("GNOME Software")));
        add(updatesTask({PendingUpdate{"apt", "2", "apt", system, 10}}, now, std::string("GNOME Software")));
    }
    add(temporaryFilesTask(5'000'000, 100));
    FootprintIdentity identity;
    identity.displayName = "Gone";
    AppFootprint footprint;
    footprint.paths = {AttributedPath{"/x", 900, AttributionEvidence::bundleIDAnchored}};
    for (bool access : {false, true})
        for (bool permanent : {false, true})
            for (std::size_t n : {1u, 2u}) {
                std::vector<DepartedApp> departed;
                for (std::size_t i = 0; i < n; ++i) departed.push_back({"/gone" + std::to_string(i), identity});
                std::map<std::string, AppFootprint> footprints{{"/gone0", footprint}};
                add(leftoversTask(departed, footprints, {}, false, permanent, access));
            }
    BTMItem item;
    item.name = "Chat";
    item.section = BTMItem::Section::openAtLogin;
    item.enabled = true;
    item.appPath = "/chat";
    add(loginItemsTask({item}, true, true, {{"/chat", longAgo}}, now));
    add(loginItemsTask({item, item}, true, true, {}, now));
    const InstalledApp old("old", "Old", "/old", {}, "1", 5, 0, {}, longAgo, {}, false, false, "", false, {});
    for (bool permanent : {false, true}) {
        add(unusedAppsTask({old}, permanent));
        add(unusedAppsTask({old, old, old, old}, permanent));
    }
    DocketInputs unreadable;
    unreadable.startupScanned = true;
    for (const auto& withheld : DocketReadings::withheld(unreadable)) out.push_back(withheld.sentence);
    out.push_back(bringBackLabel(1, 0).value_or(""));
    out.push_back(bringBackLabel(2, 3).value_or(""));
    eachCase<DocketAnytime>(out, [](DocketAnytime a) { return anytimeTitle(a) + " " + anytimeDetail(a); });
    for (const auto& record : {nothingWaitingRecord(std::nullopt), nothingWaitingRecord(std::string("Last cleaned"))})
        out.push_back(record.outcome + " " + record.detail + " " + record.inspect.value_or(""));
    return out;
}

}  // namespace vantry::words
