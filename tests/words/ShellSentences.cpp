#include "words/ShellSentences.h"

#include "words/CatalogueCases.h"
#include "app/AppIntentCatalog.h"
#include "app/MenuCommands.h"
#include "ask/AskAnswer.h"
#include "ask/AskAvailability.h"
#include "ask/AskEngineFailure.h"
#include "ask/AskReadings.h"
#include "ask/services/AskService.h"
#include "ask/services/AskState.h"
#include "browsers/BrowserWording.h"
#include "clean/CleanRecord.h"
#include "clean/DetectorFS.h"
#include "helper/HelperEndpoint.h"
#include "helper/MaintenanceTaskID.h"
#include "helper/services/FanService.h"
#include "model/DesktopSection.h"
#include "model/DesktopSectionGroup.h"
#include "platform/AtomicFile.h"
#include "platform/AutostartSwitch.h"
#include "platform/ProcessControl.h"
#include "platform/PropertyList.h"
#include "quicktools/QuickToolCatalogue.h"
#include "quicktools/QuickToolOptions.h"
#include "quicktools/QuickToolWords.h"
#include "quicktools/services/QuickToolActs.h"
#include "app/OnboardingModel.h"
#include "app/PermissionCatalog.h"
#include "app/WatchedFolderCheck.h"
#include "tweaks/ScreenshotWording.h"
#include "tweaks/SystemTweakWording.h"
#include "ui/ArchivePeek.h"

namespace vantry::words {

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
    out.push_back(maintenanceOutcomeMessage(maintenanceHelperOutcome({"dns", false, 3, "refused"})));
    out.push_back(maintenanceOutcomeMessage(maintenanceHelperOutcome({"launchservices", false, -1, "not installed"})));
    out.push_back(FanService::failureText("no answer", true));
    out.push_back(FanService::failureText("no answer", false));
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

}  // namespace vantry::words
