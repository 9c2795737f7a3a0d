#include "words/SentenceCatalogues.h"

#include "ask/AskAnswer.h"
#include "ask/AskAvailability.h"
#include "ask/AskEngineFailure.h"
#include "ask/AskReadings.h"
#include "ask/services/AskService.h"
#include "ask/services/AskState.h"
#include "app/AppIntentCatalog.h"
#include "quicktools/QuickToolCatalogue.h"
#include "quicktools/QuickToolOptions.h"
#include "quicktools/QuickToolWords.h"
#include "quicktools/services/QuickToolActs.h"
#include "app/MenuCommands.h"
#include "model/AttributionEvidence.h"
#include "apps/FootprintSurfaceCategory.h"
#include "apps/AppRemoval.h"
#include "apps/InstallReceipts.h"
#include "apps/LeftoversOffers.h"
#include "apps/UninstallReview.h"
#include "browsers/BrowserWording.h"
#include "apps/UninstallReviewWording.h"
#include "apps/views/FootprintFileRow.h"
#include "checkup/CheckupPageWording.h"
#include "checkup/CheckupTuneUp.h"
#include "clean/CleanDetecting.h"
#include "clean/CleanFailureReason.h"
#include "clean/CleanWording.h"
#include "disk/CleanRecord.h"
#include "docket/DocketDwell.h"
#include "docket/DocketRailCard.h"
#include "docket/DocketReadings.h"
#include "model/DiskCategoryID.h"
#include "disk/DiskFileRowText.h"
#include "disk/AllFilesBands.h"
#include "disk/ScanRail.h"
#include "disk/views/DiskAllFilesView.h"
#include "disk/views/DiskScanRail.h"
#include "disk/views/DiskSearchTokens.h"
#include "disk/VersionComparison.h"
#include "disk/DiskRule.h"
#include "disk/DiskUrgency.h"
#include "disk/DiskWording.h"
#include "disk/QuickLookWording.h"
#include "disk/ScanNaming.h"
#include "leftovers/LeftoversAnswerFigures.h"
#include "leftovers/LeftoversLookReadouts.h"
#include "leftovers/LeftoversWording.h"
#include "disk/SystemDataItem.h"
#include "disk/TrashEmptyReport.h"
#include "words/LinuxFactSentences.h"
#include "disk/VolumePickerWording.h"
#include "files/DeletionGuard.h"
#include "clean/DetectorFS.h"
#include "helper/HelperEndpoint.h"
#include "helper/MaintenanceTaskID.h"
#include "helper/PrivilegedRemovalReport.h"
#include "helper/services/FanService.h"
#include "model/DesktopSection.h"
#include "model/DesktopSectionGroup.h"
#include "model/EnvCategory.h"
#include "model/HealthTerm.h"
#include "overview/BenchReading.h"
#include "overview/BentoBoard.h"
#include "overview/MacModelName.h"
#include "overview/MachineProfileContent.h"
#include "overview/MetricSheetBuilders.h"
#include "overview/OverviewRowReadings.h"
#include "overview/OverviewTiles.h"
#include "overview/OverviewVerdict.h"
#include "overview/RestartMonth.h"
#include "overview/services/OverviewState.h"
#include "platform/AtomicFile.h"
#include "platform/AutostartSwitch.h"
#include "platform/ProcessControl.h"
#include "platform/PropertyList.h"
#include "processes/DevServerNames.h"
#include "processes/SpeedDiagnosis.h"
#include "processes/SystemProcessNames.h"
#include "shell/OnboardingModel.h"
#include "running/AppBentoHeadline.h"
#include "running/AppBentoScope.h"
#include "running/AppDetailContent.h"
#include "running/AppTile.h"
#include "running/TilePhrases.h"
#include "shell/PermissionCatalog.h"
#include "shell/WatchedFolderCheck.h"
#include "tweaks/SystemFinding.h"
#include "tweaks/ScreenshotWording.h"
#include "tweaks/SystemTweakWording.h"
#include "ui/ArchivePeek.h"

namespace vantry::words {

namespace {

using Sentences = std::vector<std::string>;

template <class Enum, class Text>
void eachCase(Sentences& out, Text text) {
    for (Enum value : allCases<Enum>()) out.emplace_back(text(value));
}

Sentences cleanWords() {
    Sentences out;
    eachCase<CleanTarget>(out, [](CleanTarget t) { return plainTitle(t); });
    eachCase<CleanTarget>(out, [](CleanTarget t) { return plainExplanation(t); });
    eachCase<CleanTarget>(out, [](CleanTarget t) { return plainConsequence(t); });
    eachCase<CleanGroup>(out, [](CleanGroup g) { return title(g); });
    eachCase<CleanGroup>(out, [](CleanGroup g) { return detail(g); });
    eachCase<CleanDisposal>(out, [](CleanDisposal d) { return title(d); });
    eachCase<CleanDisposal>(out, [](CleanDisposal d) { return explanation(d); });
    eachCase<CleanDisposal>(out, [](CleanDisposal d) { return putBackNote(d); });
    eachCase<CleanEvidence::Case>(out, [](CleanEvidence::Case c) {
        CleanEvidence evidence = CleanEvidence::of(c);
        evidence.appName = "Reader";
        evidence.days = 40;
        return plainReason(evidence);
    });
    eachCase<CleanFileKind>(out, [](CleanFileKind k) { return plainTitle(k); });
    eachCase<CleanFileKind>(out, [](CleanFileKind k) { return plainExplanation(k); });
    out.push_back(CleanPhrases::partlyRead());
    out.push_back(CleanPhrases::userReviewTitle());
    out.push_back(CleanPhrases::userReviewDetail());
    return out;
}

Sentences cleanFailures() {
    Sentences out;
    eachCase<CleanFailureReason>(out, [](CleanFailureReason r) { return explanation(r); });
    return out;
}

Sentences diskDocumentWords() {
    Sentences out;
    for (VersionVerdict verdict : {VersionVerdict::identical, VersionVerdict::differentSize,
                                   VersionVerdict::differentContent, VersionVerdict::unmeasured}) {
        out.push_back(headline(verdict));
        out.push_back(difference(verdict));
    }
    const FileCandidate a{.path = "/d/a v1.txt", .name = "a v1.txt", .bytes = 1};
    const FileCandidate b{.path = "/d/a v2.txt", .name = "a v2.txt", .bytes = 1};
    const FileCandidate c{.path = "/d/a v3.txt", .name = "a v3.txt", .bytes = 2};
    for (const DocumentDigests& digests : {DocumentDigests{}, DocumentDigests{{a.path, "x"}, {b.path, "x"}}}) {
        out.push_back(copiesSummary({a, b, c}, digests));
        out.push_back(copiesAdvice({a, b, c}, digests));
        out.push_back(copiesAdvice({a, b}, digests));
        out.push_back(readStatusLine(a.path, digests));
    }
    eachCase<DiskRecovery>(out, [](DiskRecovery r) { return recoveryTitle(r); });
    for (DiskAllLens lens : allCases<DiskAllLens>()) {
        const DiskFileRow row = allFilesRow(CategoryFile{a, std::nullopt, std::nullopt}, lens, "/h");
        if (row.reason()) out.push_back(*row.reason());
        if (row.explanation()) out.push_back(*row.explanation());
    }
    // The all-files page and its rail.
    for (bool poolIsEmpty : {true, false}) {
        for (DiskAllLens lens : allCases<DiskAllLens>()) {
            const auto wording = DiskAllFilesView::emptyWording(poolIsEmpty, lens);
            out.push_back(wording.title.toStdString());
            out.push_back(wording.description.toStdString());
        }
    }
    eachCase<DiskAllGrouping>(out, [](DiskAllGrouping g) { return DiskAllFilesView::groupingTitle(g).toStdString(); });
    eachCase<ScanRailSectionID>(out, [](ScanRailSectionID id) { return title(id); });
    for (const auto& scan : ScanRailSection::everyScan(ScanRailSection::rail({}, {}, {}, kAllFilesYearSeconds))) {
        out.push_back(scan.name);
        out.push_back(DiskSearchTokens::tokenAccessibleName(scan.name).toStdString());
    }
    for (const auto& count : {std::optional<ScanCount>{}, std::optional<ScanCount>{{1, 0}},
                              std::optional<ScanCount>{{12, 4'000}}})
        if (auto wording = DiskScanRail::tallyWording(count)) out.push_back(*wording);
    const KindTitles kinds{{"application/pdf", "PDF document"}};
    for (ScanAttribute attribute : allCases<ScanAttribute>()) {
        for (ScanComparator comparator : comparators(attribute)) {
            const Criterion rule{UUID::random(), attribute, comparator, defaultValue(attribute)};
            if (auto label = adjustLabel(rule)) out.push_back(*label);
            if (auto name = ScanNaming::shortName(rule, kinds)) out.push_back(*name);
            out.push_back(ScanNaming::suggestedName({rule}, {DiskCategoryID::downloads}, kinds));
        }
    }
    out.push_back(ScanNaming::suggestedName({}, {}, kinds));
    return out;
}

// Every name the new-scan sheet may propose for one rule, with and without a place.
Sentences scanNamingWords() {
    Sentences out{ScanNaming::suggestedName({}, {}, {})};
    for (ScanAttribute attribute : allCases<ScanAttribute>()) {
        for (ScanComparator comparator : comparators(attribute)) {
            const Criterion rule{UUID::random(), attribute, comparator, defaultValue(attribute).fitted(attribute, comparator)};
            out.push_back(ScanNaming::suggestedName({rule}, {}, {}));
            out.push_back(ScanNaming::suggestedName({rule, rule}, {DiskCategoryID::downloads}, {}));
        }
    }
    return out;
}

Sentences diskWords() {
    Sentences out{DiskWording::quietCacheReason(),          DiskWording::rebuiltFoldersReason(),
                  DiskWording::rebuiltFoldersExplanation(), DiskWording::systemCachesTitle(),
                  DiskWording::quietCachesTitle(),          DiskWording::liveCachesTitle(),
                  DiskWording::cacheQuietDaysLabel(),       DiskWording::copyElsewhereTitle(),
                  DiskWording::copyElsewhereExplanation(),  DiskWording::neverOpenedReason(),
                  DiskWording::neverOpenedExplanation(),    DiskWording::noOpeningRecorded()};
    eachCase<DiskCategoryID>(out, [](DiskCategoryID c) { return title(c); });
    eachCase<EvidenceKind>(out, [](EvidenceKind e) { return evidenceReason(e); });
    eachCase<EvidenceKind>(out, [](EvidenceKind e) { return evidenceExplanation(e); });
    {
        CategoryFile onlyCopy;
        onlyCopy.candidate.path = "/x";
        onlyCopy.concern = NeedsYouReason::onlyCopyOnThisMac;
        const DiskFileRow row = categoryRow(onlyCopy);
        out.push_back(*row.reason());
        out.push_back(*row.explanation());
    }
    eachCase<SystemDataItem>(out, [](SystemDataItem i) { return title(i); });
    eachCase<SystemDataItem>(out, [](SystemDataItem i) { return explanation(i); });
    for (DiskUrgency urgency : {DiskUrgency::low, DiskUrgency::critical}) {
        out.push_back(title(urgency));
        out.push_back(explanation(urgency));
    }
    for (const DiskRule& rule : DiskRule::catalog()) {
        out.push_back(rule.label);
        out.push_back(rule.why);
    }
    for (std::int64_t freed : {std::int64_t{0}, std::int64_t{3'000'000'000}}) {
        for (int left : {1, 4}) {
            for (auto [refused, notApproved] : {std::pair{true, false}, {false, true}, {false, false}}) {
                out.push_back(TrashEmptyReport::partialWording(freed, left, refused, notApproved));
            }
        }
    }
    // The walk through files one by one.
    for (auto mark : {QuickLookElsewhere::anotherCopyExists, QuickLookElsewhere::noOtherCopyFound}) {
        out.push_back(QuickLookWording::elsewhereNote(mark));
    }
    for (auto verdict : {FileReviewWalk::Verdict::kept, FileReviewWalk::Verdict::added}) {
        out.push_back(QuickLookWording::verdictActionName(verdict));
        out.push_back(QuickLookWording::announcement(verdict, "a.pdf", 3, 1'200));
    }
    out.push_back(QuickLookWording::refusedAnnouncement("a.pdf"));
    out.push_back(QuickLookWording::traySummary({}));
    out.push_back(QuickLookWording::previewLabel(std::nullopt));
    out.push_back(QuickLookWording::reviewTitle(2));
    for (auto refusal : {ArchivePeek::Refusal::wouldHaveToMount, ArchivePeek::Refusal::unreadable}) {
        out.push_back(QuickLookWording::insideRefusalMessage(refusal).value_or(""));
    }
    return out;
}

Sentences removalWords() {
    Sentences out;
    for (auto reason : allCases<PrivilegedRemovalReport::HoldBack>()) {
        for (int count : {1, 3}) {
            PrivilegedRemovalReport report;
            for (int index = 0; index < count; ++index) report.heldBack["/held/" + std::to_string(index)] = reason;
            out.push_back(report.summary().value_or(""));
        }
    }
    using Kind = DeletionGuard::Refusal::Kind;
    for (const Kind& kind : {Kind::topLevelOfDisk(), Kind::topOfMountedDisk(), Kind::folderMacOSExpects(),
                             Kind::insideProtected("Documents"), Kind::outsideCleanupScope()}) {
        out.push_back(DeletionGuard::Refusal{"/somewhere", kind}.reason());
    }
    return out;
}

Sentences permissionWords() {
    Sentences out;
    for (PermissionID id : allCases<PermissionID>()) {
        const PermissionDescriptor& descriptor = PermissionDescriptor::forID(id);
        out.emplace_back(descriptor.title);
        out.emplace_back(descriptor.why);
        out.push_back(descriptor.stillOffHint());
        eachCase<PermissionStatus>(out, [&](PermissionStatus s) { return std::string(descriptor.actionTitle(s)); });
    }
    return out;
}

Sentences menuWords() {
    Sentences out{std::string(kActionsMenuTitle), std::string(kGoMenuTitle), std::string(kNothingToReclaimText)};
    for (const auto& command : kMenuCommands) out.emplace_back(command.title);
    const auto flags = allCases<FeatureFlag>();
    for (const auto& item : goMenuItems(std::set<FeatureFlag>(flags.begin(), flags.end()))) {
        out.emplace_back(item.title);
    }
    for (DesktopSection section : kAllDesktopSections) out.emplace_back(title(section));
    for (const auto& group : DesktopSectionGroup::all()) out.emplace_back(group.title.value_or(""));
    for (const auto& shortcut : kAppShortcuts) {
        out.emplace_back(shortcut.title);
        out.emplace_back(shortcut.shortTitle);
        for (auto phrase : shortcut.phrases) out.emplace_back(phrase);
    }
    return out;
}

Sentences helperWords() {
    Sentences out;
    for (auto task : allCases<MaintenanceTaskID>()) out.push_back(maintenanceDoneMessage(rawValue(task)));
    out.push_back(maintenanceFailureMessage(3, "refused"));
    out.push_back(FanService::failureText("no answer", true));
    out.push_back(FanService::failureText("no answer", false));
    return out;
}

Sentences appsWords() {
    Sentences out;
    eachCase<FootprintCategory>(out, [](FootprintCategory c) { return title(c); });
    for (bool departed : {false, true}) {
        eachCase<FootprintCategory>(out, [departed](FootprintCategory c) { return explanation(c, departed); });
    }
    eachCase<AttributionEvidence>(out, [](AttributionEvidence e) { return std::string(label(e)); });
    out.emplace_back(userMessage(InstallReceiptError::packageToolFailed));
    out.emplace_back(FootprintFileRow::kOutOfReachHelp);
    out.emplace_back(FootprintFileRow::kHelperOffHelp);
    for (ReviewReason reason : {ReviewReason::sharedWithKept, ReviewReason::weakMatch, ReviewReason::needsHelper,
                                ReviewReason::outOfReach, ReviewReason::keptByGuard}) {
        out.push_back(title(reason));
        for (int count : {1, 3}) out.push_back(explanation(reason, count));
    }
    for (auto refusal : {DisposalFunnel::Refusal::laneNeverDeletes, DisposalFunnel::Refusal::protectedStructure,
                         DisposalFunnel::Refusal::identityChanged, DisposalFunnel::Refusal::escapedItsRoot}) {
        out.push_back(AppRemoval::refusalSentence(refusal));
    }
    const InstalledApp app("/a.desktop", "Tiny", "/a.desktop", std::nullopt, "1", 0, 0, {}, std::nullopt, std::nullopt,
                           false, true, "", false, std::nullopt);
    for (int count : {0, 1, 2}) {
        for (bool departed : {false, true}) {
            out.push_back(AppRemoval::workingText(app, count, departed));
            out.push_back(AppRemoval::doneText(app, count, false, departed));
        }
    }
    // What removals came to, as they are worded from how each item left.
    for (bool owner : {false, true}) {
        for (bool bundleTrashed : {false, true}) {
            AppDisposalOutcome outcome;
            outcome.leftThroughOwner = owner;
            outcome.bundleInTrash = bundleTrashed;
            outcome.filesDeparted.addTrashed(24'000);
            outcome.filesDeparted.addGone(1'000);
            out.push_back(AppRemoval::doneText(app, outcome, false));
            outcome.filesDeparted = {};
            outcome.filesDeparted.addTrashed(24'000);
            out.push_back(AppRemoval::doneText(app, outcome, false));
        }
    }
    for (int gone : {0, 1}) {
        for (int trashed : {0, 1}) {
            DepartureSums sums;
            if (gone) sums.addGone(37'700'000);
            if (trashed) sums.addTrashed(15'700'000);
            out.push_back(DepartureWording::sentence(sums));
            out.push_back(DepartureWording::receipt(sums));
        }
    }
    out.emplace_back(OwnerRemoval::kStoppedSentence);
    for (auto& sentence : LeftoversOffers::sentences()) out.push_back(std::move(sentence));
    return out;
}

Sentences processWords() {
    Sentences out = allSystemFriendlyNames();
    for (const char* name : {"WindowServer", "kernel_task", "com.apple.Virtualization.VirtualMachine"}) {
        out.push_back(systemProcessAlias(name).value_or(""));
    }
    for (const char* label : {"vite", "tsserver", "gopls", "jest", "watchman", "anything"}) {
        for (bool isApp : {false, true}) out.push_back(restartHint(label, isApp));
    }
    eachCase<SystemJobKind>(out, [](SystemJobKind k) { return systemJobTitle(k) + " " + systemJobActivity(k); });
    eachCase<EnvCategory>(out, [](EnvCategory c) { return std::string(rawValue(c)); });
    return out;
}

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
    out.push_back(BentoReadings::fanNote(std::nullopt, false, false).value_or(""));
    out.push_back(BentoReadings::fanNote(std::nullopt, true, false).value_or(""));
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

Sentences checkupPageWords() {
    using namespace CheckupPageWording;
    Sentences out;
    eachCase<Severity>(out, [](Severity s) { return whyItMatters(s); });
    eachCase<Severity>(out, [](Severity s) { return nothingToDo(s); });
    eachCase<EvidenceClass>(out, [](EvidenceClass e) { return howWeKnow(e); });
    const CheckupVerbContext everything{true, [](SettingsPane) { return true; }};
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
                        now, true));
        add(updatesTask({PendingUpdate{"apt", "2", "apt", system, 10}}, now, true));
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

Sentences failureMessages() {
    Sentences out;
    using AE = AutostartSwitch::Error;
    for (AE error : {AE::notAnEntry, AE::unreadable, AE::notWritten, AE::linkRefused}) {
        out.emplace_back(AutostartSwitch::userMessage(error));
    }
    for (FileError error : {FileError::notRegularFile, FileError::tooLarge, FileError::keptOff}) {
        out.emplace_back(userMessage(error));
    }
    for (auto error : {PropertyListError::unreadable, PropertyListError::malformed, PropertyListError::notWritable}) {
        out.emplace_back(userMessage(error));
    }
    using SR = SignalRefusal;
    for (SR refusal : {SR::invalidPid, SR::unidentified, SR::ownProcess, SR::otherUser, SR::gone, SR::identityChanged,
                       SR::notPermitted, SR::failed}) {
        out.emplace_back(userMessage(refusal));
    }
    for (auto error : {DetectorFSError::cancelled, DetectorFSError::listingFailed}) out.emplace_back(userMessage(error));
    using HC = HelperConnectError;
    for (HC error : {HC::missing, HC::notASocket, HC::untrustedOwner, HC::untrustedFolder, HC::refused,
                     HC::untrustedPeer}) {
        out.emplace_back(userMessage(error));
    }
    for (auto error : {CleanRecordError::malformed, CleanRecordError::unknownRawValue}) out.push_back(userMessage(error));
    out.emplace_back(userMessage(VantryIntentError::appNotReady));
    using AR = ArchivePeek::Refusal;
    for (AR refusal : {AR::notAnArchive, AR::wouldHaveToMount, AR::unreadable}) out.emplace_back(userMessage(refusal));
    using WF = WatchedFolderError;
    for (WF error : {WF::notLocal, WF::missing, WF::notAFolder, WF::unreadable, WF::homeFolder, WF::protectedPlace}) {
        out.push_back(userMessage(error));
    }
    return out;
}

Sentences onboardingWords() {
    Sentences out = OnboardingTexts::all();
    OnboardingFacts facts;
    for (const OnboardingPage& page : OnboardingPage::sequence()) {
        for (PermissionStatus status : allCases<PermissionStatus>()) {
            facts.permissions[PermissionID::fullDiskAccess] = status;
            out.push_back(page.primaryButton(facts).label);
            if (auto secondary = page.secondaryButton(facts)) out.push_back(secondary->label);
        }
    }
    return out;
}

// Every condition's tile under every reading, the board's sentences and an
// app's detail in each of its states.
Sentences runningWords() {
    Sentences out;
    const Date now = std::chrono::system_clock::now();
    AppBentoEvidence evidence;
    evidence.installedGB = 16;
    auto app = [](std::string name, double gb, double cpu) {
        RunningApp a;
        a.bundlePath = "/A/" + name + ".app";
        a.name = std::move(name);
        a.pids = {1, 2};
        a.residentGB = gb;
        a.cpuPct = cpu;
        a.cpuSampled = a.energySampled = true;
        a.energyImpact = cpu;
        return a;
    };
    auto forgotten = app("F", 4, 0);
    forgotten.lastUsed = forgotten.lastInFront = now - std::chrono::hours(30);
    auto awake = app("K", 1, 0);
    evidence.awake[awake.bundlePath] = {now - std::chrono::hours(3), 10800};
    auto playing = app("P", 1, 0);
    evidence.playing.insert(playing.bundlePath);
    auto inUse = app("U", 1, 0);
    inUse.lastInFront = now;
    auto paused = app("Z", 1, 0);
    paused.pause.paused = {1};
    for (auto reading : allCases<RunningReading>()) {
        const auto tiles =
            composeAppTiles({forgotten, awake, playing, inUse, app("W", 1, 20), app("Q", 1, 0), paused}, evidence,
                            reading, now);
        for (const auto& tile : tiles) {
            for (const auto* text : {&tile.lead.value, &tile.lead.caption, &tile.value}) out.push_back(*text);
            if (tile.second) out.push_back(tile.second->caption);
            if (tile.payoff) out.push_back(tile.payoff->onFace + " " + tile.payoff->onBack);
            for (const auto* text : {&tile.note, &tile.sentence, &tile.shortSentence}) out.push_back(text->value_or(""));
        }
        const auto headline = AppBentoHeadline::compose(tiles, 16);
        out.push_back(headline.lead + " " + headline.tail.value_or("") + " " + headline.total.value_or(""));
        const auto ledger = AppBentoLedger::tally(tiles);
        out.push_back(ledger.pausedLine().value_or("") + " " + ledger.resumeTitle().value_or(""));
    }
    eachCase<AppBentoScope>(out, [](AppBentoScope scope) { return title(scope); });
    for (double share : {0.5, 0.3, 0.2, 0.01}) out.push_back(memorySharePhrase(memoryShare(share, 1)));
    AppReading reading;
    reading.name = "App";
    reading.helpers = 2;
    reading.idleSeconds = 4000;
    for (bool sampled : {true, false}) {
        for (bool isPaused : {true, false}) {
            reading.cpuSampled = sampled;
            reading.cpuPct = sampled ? 60 : 0;
            reading.isPaused = isPaused;
            reading.canPause = true;
            for (auto standing : {std::optional<AppStanding>{}, std::optional(AppStanding{1, 3})}) {
                const auto content = AppDetailContent::compose(reading, standing, standing);
                out.push_back(content.eyebrow + " " + content.headline + " " + content.about + " " + content.provenance);
                for (const auto& row : content.readings) out.push_back(row.label + " " + row.value + " " + row.detail);
                for (const auto& action : content.actions) out.push_back(action.label + " " + action.outcome);
            }
        }
    }
    return out;
}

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
                                 &profile.identityLabel, &profile.noteLabel, &profile.note, &profile.provenance})
            out.push_back(*text);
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

Sentences diskPickerWords() {
    using namespace VolumePickerWording;
    const Date now = std::chrono::system_clock::now();
    DiskVolume refused;
    refused.name = "Share";
    refused.stance = VolumeStance::refused("On the network. Vantry can't tell when these files were last opened.");
    DiskVolume stick;
    stick.name = "Stick";
    return {heading(1, std::nullopt),
            heading(3, std::string("Stick")),
            subheading(1),
            subheading(3),
            actionLabel(std::string("Stick"), true),
            actionLabel(std::string("Stick"), false),
            reassurance(now - std::chrono::hours(30), now),
            scanAgain(),
            availableLine(1'000'000),
            capacityLine(1'000'000),
            ejectTitle(),
            ejectLabel(stick),
            selectedLabel(),
            tileAccessibilityLabel(refused),
            tileAccessibilityLabel(stick),
            workingTitle(std::nullopt),
            filesMeasured(2)};
}

// Every sentence the quick tools' rail and menu can say, for every tool.
std::vector<std::string> quickToolWords() {
    std::vector<std::string> out;
    for (QuickToolID tool : allCases<QuickToolID>()) {
        out.push_back(QuickToolWords::title(tool));
        out.push_back(QuickToolWords::hint(tool));
        out.push_back(QuickToolWords::unavailableReason(tool));
        out.push_back(QuickToolWords::switchedOnSentence(tool, std::nullopt));
        out.push_back(QuickToolWords::switchedOnSentence(tool, std::string("Until 17:30")));
        out.push_back(QuickToolWords::switchedOffSentence(tool));
        out.push_back(QuickToolWords::didSentence(tool, {}));
        out.push_back(QuickToolWords::didSentence(tool, {"Stick", "Backup"}));
        out.push_back(QuickToolWords::failedSentence(tool, "something went wrong"));
        out.push_back(QuickToolWords::pointingCaption(tool, true, std::nullopt, std::nullopt));
        out.push_back(QuickToolWords::pointingCaption(tool, false, std::nullopt, std::nullopt));
        out.push_back(QuickToolWords::readingStateText(tool, std::nullopt));
        out.push_back(QuickToolWords::switchedOnSummary({{tool, true, std::nullopt}}));
        out.push_back(QuickToolCatalogue::longTitle(tool));
        out.push_back(QuickToolCatalogue::explanation(tool));
    }
    out.push_back(QuickToolWords::switchedOnSummary({}));
    // The option lists and the acts' reasons.
    const auto rows = [&out](const std::optional<QuickToolOptions>& options) {
        if (!options) return;
        out.push_back(options->title);
        if (options->footnote) out.push_back(*options->footnote);
        for (const auto& row : options->rows) {
            out.push_back(row.title);
            if (row.unavailable) out.push_back(*row.unavailable);
        }
    };
    rows(QuickToolOptions::ip({}));
    rows(QuickToolOptions::ports({{"3000", 3000, "node"}}));
    rows(QuickToolOptions::eject({{"d1", "Stick", std::nullopt, std::string("rsync")}}));
    out.push_back(ejectSweepOutcome({}, {}, true).reason);
    return out;
}

Sentences uninstallReviewWords() {
    using namespace UninstallWording;
    UninstallApp app{"/A.app", "A", 10, false, false, false, false};
    UninstallApp gone{"/G.app", "G", 0, false, false, false, true};
    UninstallItem item{"/A.app", "/x", 5, AttributionEvidence::normalizedName, false, false, "Caches", false};
    const UninstallReviewPlan plan{{app}, {item}, DisposalPreference::trash};
    const UninstallReviewPlan departed{{gone}, {}, DisposalPreference::trash};
    UninstallRun running;
    running.order = {"/A.app"};
    running.processed = {app};
    running.stages["/A.app"] = UninstallStage::working("x");
    running.isRunning = true;
    UninstallRun failed = running;
    failed.stages["/A.app"] = UninstallStage::failed("x");
    failed.isRunning = false;
    UninstallRun done = running;
    done.stages["/A.app"] = UninstallStage::done("x");
    done.isRunning = false;
    done.freedBytes = 5;
    done.dock.verifiedGone = 2;
    Sentences out{kDriveLabel, heroSentence(true, 0, 2, DisposalPreference::trash),
                  heroSentence(true, 0, 2, DisposalPreference::permanent), heroSentence(false, 2, 3, DisposalPreference::trash),
                  *heroWarning(2, 10), freeSpaceLine(1, 2), leftBehindText(0, 0, true), leftBehindText(0, 0, false),
                  leftBehindText(2, 5, false), leftBehindReviewLabel(2), listTitle(plan), listTitle(departed),
                  reviewItemsLabel(3), appRowDetail(1, 2, "Temporary files"), appRowDetail(0, 0, ""),
                  resultSubtitle(done), resultCaption(done), resultCaption(failed), stageText(UninstallStage::waiting()),
                  reviewDriveText(UninstallBarPhase::review, 10, 2, 5)};
    for (const UninstallReviewPlan* each : {&plan, &departed}) {
        for (int scanned : {0, 1}) {
            for (const UninstallRun* run : {&running, &failed, &done}) {
                const auto figures = UninstallModalFigures::of(*each, 1, scanned, {}, *run);
                out.push_back(modalTitle(*each, figures, *run));
                out.push_back(modalSubtitle(*each, figures, *run));
                out.push_back(barSummary(*each, {}, figures, *run));
                out.push_back(runCaption(*each, figures, *run, {"/A.app"}));
                out.push_back(runCaption(*each, figures, *run, {}));
            }
            const auto figures = UninstallModalFigures::of(*each, 1, scanned, {}, {});
            out.push_back(modalTitle(*each, figures, {}));
            out.push_back(modalSubtitle(*each, figures, {}));
            out.push_back(barSummary(*each, {}, figures, {}));
        }
    }
    for (const auto& note : reviewNotes(plan, {"/A.app"})) out.push_back(note.text);
    for (const UninstallRun* run : {&running, &failed, &done}) {
        for (const auto& note : runNotes(*run)) out.push_back(note.text);
        if (auto line = runTitleSubtitle(*run)) out.push_back(*line);
        out.push_back(runReclaimLabel(*run));
        out.push_back(runDriveText(*run));
    }
    for (const auto& bar : {LeftoversWording::removalBar(DisposalPreference::trash, 2, 3, 0, true),
                            LeftoversWording::removalBar(DisposalPreference::permanent, 2, 3, 0, false),
                            LeftoversWording::removalBar(DisposalPreference::trash, 2, 3, 5000, false)}) {
        out.push_back(bar.headline);
        out.push_back(bar.note);
        out.push_back(bar.action);
    }
    return out;
}

Sentences leftoversWords() {
    using namespace LeftoversWording;
    Sentences out{growsWithTime, watchedHeading, watchedNote, inferredHeading, inferredNote, showThem, showInFiles,
                  keepForever, notLookedYet, lookingExplained, lookAction, nothingLeft, incomplete, looking, empty,
                  emptyFoldersAction(DisposalPreference::trash, 3), removalAction(DisposalPreference::permanent, "1 GB"),
                  watchedSummary(2, 1), leftoversLookReassurance(true), leftoversLookReassurance(false)};
    for (const auto root : kAllLeftoverRoots) out.push_back(whatWasLeft(root));
    LeftoverItem item;
    item.paths = {"a"};
    item.sizeBytes = 1 << 20;
    item.verdict = {LeftoverVerdict::Attributed{{"Foo", std::nullopt, std::nullopt, std::nullopt}, {LeftoverProof::Ledger{}}}};
    const auto figures = LeftoversAnswerFigures::of({item});
    out.push_back(figures.headline()->first);
    out.push_back(*figures.provenanceSentence());
    out.push_back(figures.commitLabel(DisposalPreference::trash));
    LeftoverItem inferred = item;
    inferred.verdict = {LeftoverVerdict::Attributed{{"Foo", std::nullopt, std::nullopt, std::nullopt},
                                                    {LeftoverProof::BundleIDAbsent{"foo"}}}};
    out.push_back(*LeftoversAnswerFigures::of({inferred, inferred}).provenanceSentence());
    for (const LeftoverPageState& state :
         {LeftoverPageState{LeftoverPageState::Unavailable{{"Foo"}}}, LeftoverPageState{LeftoverPageState::NeverLooked{}},
          LeftoverPageState{LeftoverPageState::Looking{}}, LeftoverPageState{LeftoverPageState::NothingFound{}}}) {
        const auto heading = LeftoversAnswerWording::emptyHeading(state);
        out.push_back(heading->first);
        out.push_back(heading->second);
    }
    out.push_back(*LeftoversAnswerWording::quietLine({"Foo"}));
    out.push_back(*LeftoversAnswerWording::reportedLine(2));
    out.push_back(*LeftoversAnswerWording::headerSubtitle(2));
    for (const LeftoverVerdict& verdict : {LeftoverVerdict{LeftoverVerdict::System{LeftoverSystemEvidence::systemExecutable}},
                                           LeftoverVerdict{LeftoverVerdict::Unknown{}}, LeftoverVerdict{LeftoverVerdict::Kept{LeftoverVeto::gracePeriod}}})
        out.push_back(LeftoversAnswerWording::reportedReason(verdict));
    out.push_back(LeftoversAnswerWording::rowAccessibleLabel(item, "detail"));
    out.push_back(LeftoversAnswerWording::uninstalledHeadline(std::nullopt, 3));
    const auto readouts = leftoversLookReadouts(LeftoverScanProgress{1, 10, LeftoverRoot::caches, 2}, {});
    out.push_back(*readouts.title);
    out.push_back(*readouts.detail);
    out.push_back(*readouts.ticker);
    return out;
}

// What the assistant can say: every availability, fallback and failure, every
// action, and every reading of a machine that has something in each domain.
Sentences askWords() {
    Sentences out{kAskUnavailableSentence, AskService::kNothingSpeaks, AskService::kGuessedNumber,
                  AskService::kNotYours, AskService::kDeclined,
                  AskEngineError::of(AskEngineFailure::other).userMessage(),
                  AskEngineError::of(AskEngineFailure::unavailable).userMessage()};
    for (const char* raw : RawNames<AskAvailability>::names) {
        const AskAvailability availability = *enumFromRaw<AskAvailability>(raw);
        for (const std::optional<std::string>& name : {std::optional<std::string>(), std::optional<std::string>("Ada")})
            if (auto line = headline(availability, name)) out.push_back(*line);
        if (auto line = remedy(availability)) out.push_back(*line);
    }
    for (const AskDeed& deed : AskDeed::all()) out.push_back(AskAction::from(deed).title());
    out.push_back(AskAction::enableIntelligence().title());
    AskState state;
    state.setReading({kAllAskDomains.begin(), kAllAskDomains.end()});
    out.push_back(*state.readingLine());
    AskAnswer answer;
    for (AskDomain domain : kAllAskDomains) answer.sources.push_back(retrievalPhrase(domain));
    out.push_back(answer.provenance());
    AskReadingInputs in;
    in.memory.totalGB = 16;
    in.memory.swapUsedGB = 1;
    RankedApp app;
    app.name = "Editor";
    app.pids = {1, 2};
    in.rankings.topAppsByMemory = {app};
    in.rankings.topAppsByCPU = {app};
    in.vitals.cpuPct = 20;
    in.vitals.load1 = 1;
    in.vitals.coresLogical = 4;
    in.vitals.diskTotalGB = 100;
    in.vitals.netDownBps = 10;
    in.vitals.fanCount = 1;
    in.vitals.fanRPM = 1200;
    in.vitals.cpuTempC = 50;
    in.vitals.chip = "Chip";
    in.vitals.ramGB = 16;
    in.vitals.macOS = "Debian";
    in.vitals.battery = BatteryInfo{.percent = 50, .healthPct = 90, .powerW = 20};
    in.cleanableGB = 1;
    BTMItem orphan;
    orphan.isOrphan = true;
    in.startupItems = {orphan};
    in.backgroundServices = {StartupItem{}};
    in.usage = {AppBandwidth{.name = "Mail", .downBps = 5}};
    NetworkSocket listening;
    in.sockets = {listening};
    in.computerName = "atlas";
    for (const AskReading& reading : AskReadings::readings(in)) out.push_back(AskReadings::line(reading));
    return out;
}

Sentences systemTweakWords() { return SystemTweakWording::catalogue(); }
Sentences screenshotWords() { return ScreenshotWording::catalogue(); }

}  // namespace

// Every sentence the browser pages can say, in every phase.
Sentences browserWords() {
    using namespace BrowserWording;
    using Kind = BrowserScanPhase::Kind;
    Sentences out{accessBannerTitle(), accessBannerMessage(), unreadableNote(), unreadableAccessibleNote("Vivaldi"),
                  extensionsFootnote(), profilesHeadline({"Vivaldi"}, 0), profilesHeadline({"A", "B"}, 0),
                  profilesHeadline({}, 0), profilesHeadline({}, 1), profilesHeadline({}, 3),
                  profilesExplanation(1, 0), profilesExplanation(0, 2), profilesExplanation(0, 0)};
    for (Kind kind : {Kind::reading, Kind::notRead, Kind::refused, Kind::read}) {
        const BrowserScanPhase phase{kind, 2, 3, {"Vivaldi"}};
        out.push_back(extensionsTitle(phase));
        out.push_back(profilesTitle(phase));
        out.push_back(extensionsPageSubtitle(phase, {}));
        for (const auto& text : {extensionsDetail(phase), profilesDetail(phase), profilesSubtitle(phase, 4)})
            if (text) out.push_back(*text);
    }
    for (ExtensionInstallSource source : {ExtensionInstallSource::store, ExtensionInstallSource::sideloaded,
                                          ExtensionInstallSource::policy, ExtensionInstallSource::bundledDefault,
                                          ExtensionInstallSource::unknown}) {
        out.push_back(sourceText(source));
        if (auto chip = sourceChipText(source)) out.push_back(*chip);
    }
    for (std::optional<bool> state : {std::optional<bool>(true), std::optional<bool>(false), std::optional<bool>()}) {
        out.push_back(enabledStatusText(state));
        InstalledExtension extension;
        extension.isEnabled = state;
        if (auto chip = stateChipText(extension)) out.push_back(*chip);
    }
    for (bool listed : {true, false})
        for (bool known : {true, false})
            if (auto note = profileExtensionsNote(listed, known)) out.push_back(*note);
    return out;
}

const std::vector<SentenceCatalogue>& sentenceCatalogues() {
    static const std::vector<SentenceCatalogue> catalogues{
        {"clean wording", cleanWords},
        {"clean failure reasons", cleanFailures},
        {"disk wording", diskWords},
        {"new scan names", scanNamingWords},
        {"disk documents and all files", diskDocumentWords},
        {"disk picker", diskPickerWords},
        {"removal reports and refusals", removalWords},
        {"permission texts", permissionWords},
        {"menus, sections and shortcuts", menuWords},
        {"helper and maintenance", helperWords},
        {"app footprints", appsWords},
        {"process names", processWords},
        {"failure messages", failureMessages},
        {"overview readings", overviewWords},
        {"overview board and cards", overviewBoardWords},
        {"checkup page", checkupPageWords},
        {"attention digest", docketWords},
        {"metric sheets", metricSheetWords},
        {"first run", onboardingWords},
        {"running apps", runningWords},
        {"quick tools", quickToolWords},
        {"leftovers", leftoversWords},
        {"system tweaks", systemTweakWords},
        {"screenshots", screenshotWords},
        {"browsers", browserWords},
        {"uninstall review", uninstallReviewWords},
        {"assistant", askWords},
        {"read failures", readFailureWords},
        {"update sources", updateSourceWords},
        {"browser cards", browserCardWords},
    };
    return catalogues;
}

}  // namespace vantry::words
