#pragma once

#include "apps/OwnerRemoval.h"
#include "apps/UninstallReview.h"
#include "base/Outcome.h"
#include "model/DockTiles.h"
#include "model/InstalledApp.h"
#include "removal/DepartureSums.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The stage of one app of an uninstall run.
struct UninstallStage {
    enum class Kind { working, done, failed, waiting };
    Kind kind = Kind::waiting;
    std::string text;  // empty while waiting
    // How the app's removal ended, said as itself: done, or the cause of a
    // failure the outcome's words say (a dismissed prompt, no way to ask, a
    // missing tool). Nothing while waiting or working, and for a failure
    // said in its own words alone.
    std::optional<Outcome> outcome;
    // Failed part way: its package system took some of it and still knows
    // it; the text says what it reports now.
    bool partlyRemoved = false;

    static UninstallStage working(std::string text) { return {Kind::working, std::move(text), std::nullopt}; }
    static UninstallStage done(std::string text) { return {Kind::done, std::move(text), Outcome::succeeded()}; }
    static UninstallStage failed(std::string text) { return {Kind::failed, std::move(text), std::nullopt}; }
    // Worded by the outcome: "The administrator prompt was dismissed, so nothing was removed."
    static UninstallStage failed(const Outcome& outcome) {
        return {Kind::failed, outcomeSentence(outcome, OwnerRemoval::kRemoveAct), outcome};
    }
    static UninstallStage partly(std::string text) { return {Kind::failed, std::move(text), std::nullopt, true}; }
    static UninstallStage waiting() { return {}; }

    friend bool operator==(const UninstallStage&, const UninstallStage&) = default;
};

// Everything the user sees of one uninstall batch while it runs and after:
// the apps in order and each app's stage, what was planned and freed, the
// startup drive before and after, the dock tiles, whether the helper freed
// anything or App Management refused a removal, and a stop request.
struct UninstallRun {
    std::map<std::string, UninstallStage> stages;
    std::vector<std::string> order;
    std::vector<UninstallApp> processed;
    std::map<std::string, std::int64_t> plannedByApp;
    std::int64_t freedBytes = 0;
    int goneFiles = 0;
    int refusedFiles = 0;
    std::int64_t plannedBytes = 0;
    std::int64_t startedFreeBytes = 0;
    std::int64_t driveTotalBytes = 0;
    DisposalPreference disposal = DisposalPreference::trash;
    std::optional<std::int64_t> measuredFreeBytes;
    DockTileRemoval dock;
    bool usedTheHelper = false;
    bool isRunning = false;
    bool stopRequested = false;
    bool blockedByAppManagement = false;
    // How what went left, as each item was read back, and how each finished
    // app left: through its owner, to the Trash, or deleted for good. The
    // run's sentences come from these once anything went.
    DepartureSums departed;
    int appsThroughOwner = 0;
    int appsToTrash = 0;
    int appsDeleted = 0;

    friend bool operator==(const UninstallRun&, const UninstallRun&) = default;

    // One finished app: what its removal came to and whether its owner
    // removed it (a bundle of its own counts where the bundle went).
    void recordApp(const DepartureSums& appDeparted, bool leftThroughOwner, bool bundleInTrash);

    static constexpr const char* kStoppedBeforeThisOne = "Stopped before this one";

    // Resets the run for a new batch over the apps: every app waiting, the
    // totals and flags cleared (App Management's mark too, so an earlier
    // refusal never speaks for this run), running.
    void begin(const std::vector<InstalledApp>& apps, std::int64_t plannedBytes, std::int64_t driveTotalBytes,
               std::int64_t startedFreeBytes, DisposalPreference disposal);
    // Not running; a measured free space of 1 or more kept; apps never
    // started fail with "Stopped before this one".
    void finish(std::optional<std::int64_t> measuredFreeBytes);

    int failedCount() const;
    int finishedCount() const;
    bool isComplete() const;
    std::optional<std::string> workingAppID() const;
    std::vector<std::string> failedNames() const;
    // The failed apps' names grouped by how each failed, groups in the order
    // of their first app: one group per cause the outcome words (a dismissed
    // prompt, no way to ask, ...), one for failures said in their own words.
    struct FailureGroup {
        std::optional<Outcome> cause;
        std::vector<std::string> names;
        bool partlyRemoved = false;  // apps their package system took only part of
        friend bool operator==(const FailureGroup&, const FailureGroup&) = default;
    };
    std::vector<FailureGroup> failureGroups() const;

    // The capacity bar: capacity, the free space to draw, and the segment
    // beside it (still to free while running, what was freed once complete).
    struct DrivePicture {
        std::int64_t capacity = 0;
        std::int64_t free = 0;
        std::int64_t segment = 0;
        friend bool operator==(const DrivePicture&, const DrivePicture&) = default;
    };
    DrivePicture drivePicture() const;
};

// The paths chosen for the app, without its bundle path.
std::vector<std::string> chosenLeftoverPaths(const InstalledApp& app,
                                             const std::map<std::string, std::vector<std::string>>& chosen);

// Whether `name` is the bundle's name, or a numbered or suffixed copy of it
// ("Foo 2.app", "Foo copy.app" for /Applications/Foo.app).
bool nameMatchesBundle(const std::string& name, const std::string& bundlePath);

}  // namespace vantry
