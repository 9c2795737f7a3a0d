#pragma once

#include "apps/OwnerRemoval.h"
#include "base/Outcome.h"
#include "files/DeletionGuard.h"
#include "model/AppFootprint.h"
#include "model/InstalledApp.h"
#include "platform/CommandRunner.h"
#include "platform/FileWriteError.h"
#include "removal/DepartureSums.h"
#include "removal/DisposalFunnel.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What the removal of one app in a batch yields.
struct AppDisposalOutcome {
    bool removedBundle = false;
    int removedFiles = 0;
    std::int64_t freedBytes = 0;
    std::int64_t bundleBytes = 0;
    std::optional<std::string> problem;
    std::vector<std::string> refused;  // paths the deletion guard or the removal refused
    bool needsAppManagement = false;
    // How what went left: the app through its owner or the funnel, and
    // every related file as the funnel read it back.
    DepartureSums departed;
    // The related files alone, as the funnel read them back.
    DepartureSums filesDeparted;
    // The app left through the package system that owned it (its database
    // confirms it gone), or its bundle lies in the Trash.
    bool leftThroughOwner = false;
    bool bundleInTrash = false;
    // How a removal that did not happen ended, where the outcome's words say
    // it (the administrator prompt's answer, a missing tool, an unread
    // answer); nothing when `problem` alone says why.
    std::optional<Outcome> stoppedBy;
    // The package system that removed the app keeps its settings ("rc").
    bool settingsKept = false;
    // Through apt: the packages of its removal plan gone and still
    // installed, as dpkg lists them afterwards.
    std::vector<std::string> packagesGone;
    std::vector<std::string> packagesKept;
    // Its package system took some of it and still knows it (`problem` says
    // what it reports now); `entryGone`: its desktop entry went with it.
    bool partlyRemoved = false;
    bool entryGone = false;

    friend bool operator==(const AppDisposalOutcome&, const AppDisposalOutcome&) = default;

    // "<n> related file(s)", "<n> path(s) refused by the safety guard: <paths>"
    // and the problem, those that apply, joined with " · ".
    std::string auditDetail() const;
};

// What the removals of an app work with. Every member has the machine's own
// when left empty (see `standard`); tests give their own.
struct AppRemovalTools {
    std::function<DisposalFunnel::Disposal(const DisposalFunnel::Request&)> dispose;
    // Asks every running copy of the app to quit and answers whether none runs
    // any more within the time-out.
    std::function<bool(const std::string& bundlePath, double timeoutSeconds)> quitAndWait;
    std::function<std::map<std::string, std::int64_t>(const std::vector<std::string>&)> measure;
    // Where removals may reach; when empty, `reach` reads it at each removal.
    std::vector<std::string> scope;
    std::string home;
    std::shared_ptr<CommandRunner> runner;
    // The package tools; looked for on first need when empty (off the main thread).
    std::optional<OwnerRemoval::Tools> owners;
    // Told as each step of an owner's removal starts, on the worker's thread.
    std::function<void(const ToolStep&)> stepStarted;
    // Which object each chosen path named at the look (the footprint's
    // reading): the removal takes that object or nothing.
    std::map<std::string, FileIdentity> seenAtLook;
    // The removal plan the review listed (the footprint's reading): the
    // package system's removal runs that plan; planned afresh when none.
    std::optional<DebianRemovalPlan> planAtLook;

    // The application folders and the footprint places of the home with
    // their Linux counterparts (the home's folders as they are now), or `scope`.
    std::vector<std::string> reach() const;

    // This machine's funnel, sizes and home; `runner` and the quit are the caller's.
    static AppRemovalTools standard(std::shared_ptr<CommandRunner> runner,
                                    std::function<bool(const std::string&, double)> quitAndWait);
};

namespace AppRemoval {

// A permission error of the system (EACCES, EPERM).
bool isPermissionDenied(const FileWriteError& error);

// The sentence for a refusal of the removal funnel.
std::string refusalSentence(DisposalFunnel::Refusal refusal);

// The verdict of one attempt at an app bundle (a desktop application: at
// the app, the way its owner put it there).
struct BundleAttempt {
    // partlyRemoved: its package system took some of it; `reason` says what it reports now.
    enum class Kind { gone, blocked, stillOpen, denied, stopped, partlyRemoved };
    Kind kind = Kind::blocked;
    std::int64_t bytes = 0;  // gone: what it took just before
    std::string reason;      // blocked: why it stays
    std::vector<DeletionGuard::Refusal> refused;
    DepartureSums departed;         // gone: how it left
    bool leftThroughOwner = false;  // gone: its package system removed it
    bool settingsKept = false;      // gone: its package system keeps its settings
    Outcome said;                   // stopped: how, in the outcome's words
};
BundleAttempt attemptBundle(const InstalledApp& app, const AppRemovalTools& tools);

// What the package system that owns the app keeps when it removes it: a
// Debian package's configuration files as dpkg lists them; nothing for an
// app no package system owns, or whose owner keeps nothing. Blocks.
std::expected<std::vector<std::string>, Outcome> keptByOwner(const InstalledApp& app, const AppRemovalTools& tools);

// What the package system's removal of the app takes with it (a Debian
// package's removal plan, as apt-get simulates it); nothing for an app no
// package system removes that way. Blocks.
std::expected<std::optional<DebianRemovalPlan>, Outcome> ownerRemovalPlan(const InstalledApp& app,
                                                                          const AppRemovalTools& tools);

// One pass over the files the user ticked of an app (its leftovers) to the
// Trash through the funnel.
struct FilePass {
    std::vector<std::string> removed;
    std::int64_t freedBytes = 0;
    DepartureSums departed;
    std::vector<std::string> denied;
    std::vector<std::string> stuck;
    std::vector<DeletionGuard::Refusal> refused;
};
FilePass runFilePass(const std::vector<std::string>& paths, const AppRemovalTools& tools);

// The bundle step of a batch: a cask through Homebrew, a packaged desktop
// application through its owner, an AppImage or an unowned entry in the
// home through the funnel, an app bundle to the Trash (or deleted for good).
struct BundleStep {
    bool removed = false;
    bool leftThroughOwner = false;
    // How the bundle (or AppImage) left through the funnel, as read back,
    // and how its entries did; nothing for a bundle that was already gone.
    std::optional<DisposalFunnel::Departure> bundleLeft;
    // What the funnel read the bundle to free at the act, when it measured it.
    std::optional<std::int64_t> bundleMeasured;
    DepartureSums entries;
    // Through a package system: the bytes of its files that left the disk,
    // whether it keeps the app's settings, and the packages gone and kept.
    std::int64_t ownerFreedBytes = 0;
    bool settingsKept = false;
    std::vector<std::string> packagesGone;
    std::vector<std::string> packagesKept;
    // Its package system no longer had it installed: nothing went.
    bool alreadyGone = false;
    std::optional<std::string> problem;
    std::optional<Outcome> stoppedBy;  // as AppDisposalOutcome's
    bool partlyRemoved = false;        // as AppDisposalOutcome's
    bool needsAppManagement = false;
};
BundleStep removeBundle(const InstalledApp& app, bool permanent, const AppRemovalTools& tools);

// The tools with what the app's footprint read of each of its paths at the
// look (see AppRemovalTools::seenAtLook); as given when no footprint is known.
AppRemovalTools seeingTheLook(AppRemovalTools tools, const std::map<std::string, AppFootprint>& footprints,
                              const std::string& appID);

// The bodies of the batch's two workers (off the main thread).
AppDisposalOutcome disposeAppFiles(const InstalledApp& app, const std::vector<std::string>& related, bool permanent,
                                   const AppRemovalTools& tools);
AppDisposalOutcome disposeLeftoverFiles(const std::vector<std::string>& paths, bool permanent,
                                        const AppRemovalTools& tools);

// What a batch says of one app while and after it works.
std::string workingText(const InstalledApp& app, int chosenCount, bool departed);
std::string doneText(const InstalledApp& app, int removedFiles, bool permanent, bool departed);
// The same said from how the app and its files were read back: the app
// "Uninstalled" through its owner, "Moved to the Trash" or "Deleted"; the
// files named where they went when that differs.
std::string doneText(const InstalledApp& app, const AppDisposalOutcome& outcome, bool departed);

}  // namespace AppRemoval

}  // namespace vantry
