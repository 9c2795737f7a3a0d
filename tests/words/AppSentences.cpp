#include "words/AppSentences.h"

#include "words/CatalogueCases.h"
#include "apps/AppRemoval.h"
#include "apps/FootprintSurfaceCategory.h"
#include "apps/InstallReceipts.h"
#include "apps/LeftoversOffers.h"
#include "apps/RemovalPlanWording.h"
#include "apps/UninstallReview.h"
#include "apps/UninstallReviewWording.h"
#include "apps/StartupSwitching.h"
#include "apps/DebianPackageState.h"
#include "apps/UpdateEntries.h"
#include "helper/MaintenanceTaskID.h"
#include "helper/PrivilegedMaintenance.h"
#include "quicktools/QuickToolOutcomes.h"
#include "apps/views/FootprintFileRow.h"
#include "leftovers/LeftoversAnswerFigures.h"
#include "leftovers/LeftoversLookReadouts.h"
#include "leftovers/LeftoversWording.h"
#include "model/AttributionEvidence.h"
#include "model/EnvCategory.h"
#include "processes/DevServerNames.h"
#include "processes/SpeedDiagnosis.h"
#include "processes/SystemProcessNames.h"
#include "running/AppBentoHeadline.h"
#include "running/AppBentoScope.h"
#include "running/AppDetailContent.h"
#include "running/AppTile.h"
#include "running/TilePhrases.h"

namespace vantry::words {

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
    // Through apt: what its plan took, and what dpkg still lists.
    for (std::size_t kept : {1, 2}) {
        AppDisposalOutcome outcome;
        outcome.leftThroughOwner = true;
        outcome.packagesGone = {"vim", "vim-runtime"};
        outcome.packagesKept = std::vector<std::string>(kept, "xxd");
        out.push_back(AppRemoval::doneText(app, outcome, false));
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
    for (Refusal who : {Refusal::dismissed, Refusal::noWayToAsk, Refusal::notPermitted}) {
        out.push_back(outcomeSentence(Outcome::refusedBy(who), OwnerRemoval::kRemoveAct));
    }
    out.emplace_back(OwnerRemoval::kSettingsKept);
    // What a row or a control says while a step of its act runs long.
    StartupItem unit;
    unit.label = "backup.service";
    unit.path = "/etc/systemd/system/backup.service";
    for (const ToolStep& step :
         {OwnerRemoval::planStep("Fixture"), OwnerRemoval::debianRemovalStep("Fixture"),
          OwnerRemoval::flatpakRemovalStep("org.example.Fixture"), OwnerRemoval::snapRemovalStep("fixture"),
          StartupSwitching::switchStep(unit, true, StartupSwitching::Route::userShell),
          StartupSwitching::switchStep(unit, false, StartupSwitching::Route::adminPrompt),
          QuickToolOutcomes::micStep(true), QuickToolOutcomes::micStep(false), PrivilegedMaintenance::promptStep(),
          maintenanceHelperStep("dns"), maintenanceHelperStep("launchservices")}) {
        out.push_back(waitingSentence(step));
    }
    for (auto& sentence : LeftoversOffers::sentences()) out.push_back(std::move(sentence));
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
    UninstallRun refused = failed;
    refused.stages["/A.app"] = UninstallStage::failed(Outcome::refusedBy(Refusal::noWayToAsk));
    UninstallRun partly = failed;
    partly.stages["/A.app"] = UninstallStage::partly("x");
    UninstallRun done = running;
    done.stages["/A.app"] = UninstallStage::done("x");
    done.isRunning = false;
    done.freedBytes = 5;
    done.dock.verifiedGone = 2;
    Sentences out{kDriveLabel, heroSentence(true, 0, 2, DisposalPreference::trash),
                  heroSentence(true, 0, 2, DisposalPreference::permanent), heroSentence(false, 2, 3, DisposalPreference::trash),
                  *heroWarning(2, 10), freeSpaceLine(1, 2), leftBehindText(0, 0, true, OwnerKeeps::nothing),
                  leftBehindText(0, 0, false, OwnerKeeps::nothing), leftBehindText(2, 5, false, OwnerKeeps::nothing),
                  leftBehindText(0, 0, false, OwnerKeeps::settings), leftBehindText(2, 5, false, OwnerKeeps::unread),
                  leftBehindReviewLabel(2), listTitle(plan), listTitle(departed),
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
    out.push_back(resultCaption(refused));
    out.push_back(resultCaption(partly));
    out.push_back(resultSubtitle(partly));
    for (const UninstallRun* run : {&running, &failed, &refused, &partly, &done}) {
        for (const auto& note : runNotes(*run)) {
            out.push_back(note.text);
            if (note.trailing) out.push_back(*note.trailing);
        }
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
    for (auto& sentence : RemovalPlanWording::sentences()) out.push_back(std::move(sentence));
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
          LeftoverPageState{LeftoverPageState::Looking{}}, LeftoverPageState{LeftoverPageState::NothingFound{}},
          LeftoverPageState{LeftoverPageState::Held{{"Foo", "Bar"}}}}) {
        const auto heading = LeftoversAnswerWording::emptyHeading(state);
        out.push_back(heading->first);
        out.push_back(heading->second);
    }
    out.push_back(*LeftoversAnswerWording::quietLine({"Foo"}));
    out.push_back(LeftoversWording::keptForNowHeading);
    out.push_back(LeftoversWording::keptForNowNote);
    for (const auto package : {std::optional<DebianPackageState>{}, std::optional(DebianPackageState::configFiles),
                               std::optional(DebianPackageState::notInstalled), std::optional(DebianPackageState::installed),
                               std::optional(DebianPackageState::unfinished)}) {
        LeftoverItem removed = item;
        removed.verdict = {LeftoverVerdict::Attributed{{"Foo", std::nullopt, std::nullopt, std::nullopt},
                                                       {LeftoverProof::Receipt{"foo", package}}}};
        out.push_back(*LeftoversWording::proofLine(removed));
    }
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

// What a removal, a unit switch and the Updates page say of the state they
// read back: a hold, a unit's fixed state, a source with no list.
Sentences readBackWords() {
    Sentences out;
    for (const char* act : {"remove", "update"}) out.push_back(heldPackageSentence("Tfive Fixture", "tfive", act));
    for (const char* state : {"masked", "static", "generated", "indirect", "linked"}) {
        for (bool enable : {false, true}) {
            for (auto route : {StartupSwitching::Route::userShell, StartupSwitching::Route::adminPrompt}) {
                StartupItem unit;
                unit.label = "tfive.service";
                unit.path = "/home/a/.config/systemd/user/tfive.service";
                unit.state = state;
                if (auto said = StartupSwitching::fixedStateSentence(unit, enable, route)) out.push_back(*said);
            }
        }
    }
    for (std::size_t count : {1u, 2u}) {
        std::vector<std::string> sources{"http://a.invalid stable", "http://b.invalid stable"};
        sources.resize(count);
        out.push_back(unfetchedSourcesNote(sources));
    }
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

}  // namespace vantry::words
