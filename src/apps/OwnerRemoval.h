#pragma once

#include "apps/DebianPackageState.h"
#include "apps/DebianRemovalPlanning.h"
#include "base/Outcome.h"
#include "model/InstalledApp.h"
#include "platform/CommandRunner.h"
#include "platform/ToolEnding.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Taking away a desktop application the way its owner put it there
// (decision 22): a Debian package through the administrator prompt, with
// what its removal plan (DebianRemovalPlan) says goes with it, after a
// simulation of exactly that shows nothing else going; a flatpak from its installation, a
// snap through snapd. Every tool runs as a program and its arguments, with
// an identifier that has its owner's form; an app counts as removed only
// when its owner says it is gone afterwards. Blocks; off the main thread.
namespace OwnerRemoval {

// Where the tools are; empty: not on this machine. pkexec and apt-get are
// looked for in the system's own folders only.
struct Tools {
    std::string dpkgQuery;
    std::string aptGet;
    std::string env;
    std::string pkexec;
    std::string flatpak;
    std::string snap;
    std::string brew;
    // Told as each step starts (on the calling thread), so a step that runs
    // long can say what it waits for; nothing when no one listens.
    std::function<void(const ToolStep&)> stepStarted;
    // How long apt-get may plan a removal before it is ended.
    double planSeconds = 120;

    static Tools locate(CommandRunner& runner);
    // The ones a removal plan asks.
    DebianRemovalPlanning::Tools planning() const { return {aptGet, dpkgQuery, env, planSeconds}; }
};

// How removing an app through its owner ended.
struct Outcome {
    enum class Kind {
        removed,  // the owner says it is gone, or it was not installed (`said` is nothing to do then)
        stopped,  // it was not removed, for the cause `said` words: how a tool's step ended
                  // (the prompt's answer, a signal, a lock, a time-out, a missing tool, a
                  // failed step), or an answer that could not be read
        refused,  // Vantry would not ask: the reason says why
        failed,   // every step ran, and the owner's database still lists it: the reason says so
        partlyRemoved,  // some of it went, and the package system still knows it: the reason
                        // says what it reports now, and why the removal ended
    };
    Kind kind = Kind::failed;
    std::string reason;  // Vantry's own sentence for refused, failed and partly removed; "" otherwise
    vantry::Outcome said = vantry::Outcome::succeeded();
    // Removed: the bytes of its files that left the disk, measured before
    // and read again after; never the size the package states.
    std::int64_t freedBytes = 0;
    // Removed: the package system keeps its settings (dpkg's "rc").
    bool settingsKept = false;
    // Removed through apt: the packages of its removal plan dpkg no longer
    // lists as installed afterwards, and those it still does, as read back.
    std::vector<std::string> packagesGone;
    std::vector<std::string> packagesKept;

    // The sentence of a removal that did not happen: `said`'s for stopped,
    // the reason otherwise; "" for removed.
    std::string sentence() const;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// The words removal lends the outcome sentences ("… so nothing was removed.").
inline constexpr OutcomeAct kRemoveAct{"remove", "removed"};

// Said of an app whose package system keeps its settings after removing it
// (dpkg's "rc"), wherever that is said.
inline constexpr const char* kSettingsKept = "settings kept by the package system";

// The steps of the chains, in the words the user reads.
ToolStep planStep(const std::string& appName, double limitSeconds = 120);
ToolStep debianRemovalStep(const std::string& appName);
ToolStep flatpakRemovalStep(const std::string& id);
ToolStep snapRemovalStep(const std::string& name);
ToolStep caskRemovalStep(const std::string& appName);

// A snap name: 2 to 40 of lower-case letters, digits and "-", a letter among
// them, not starting or ending with "-".
bool isSnapName(std::string_view name);
// A Homebrew cask token: ^[a-z0-9][a-z0-9@._+-]*$
bool isCaskToken(std::string_view token);

// `program`: the program the app's entry starts, links resolved ("" when
// unknown). `planned`: the removal plan the uninstall review showed (read at
// the look), run as it is; planned afresh when none is given or it is
// another package's. Either way apt-get's simulation of exactly that plan
// must show nothing else going.
Outcome removeDebianPackage(CommandRunner& runner, const Tools& tools, const std::string& package,
                            const std::string& appName, const std::string& program = {},
                            const std::optional<DebianRemovalPlan>& planned = std::nullopt);
// The removal plan of the app `appName` whose entry `package` owns and
// which starts `program`, the tools asked afresh (`ask` empty) or through `ask`.
std::expected<DebianRemovalPlan, vantry::Outcome> debianRemovalPlan(CommandRunner& runner, const Tools& tools,
                                                                    const std::string& package,
                                                                    const std::string& appName,
                                                                    const std::string& program,
                                                                    const DebianRemovalPlanning::Ask& ask = {});
// The plan as the uninstall review lists it: debianRemovalPlan's, asked
// afresh, with each package's size where its removal is not refused. Sizes
// dpkg-query could not give are logged and left out; the plan stands.
std::expected<DebianRemovalPlan, vantry::Outcome> reviewedRemovalPlan(CommandRunner& runner, const Tools& tools,
                                                                      const std::string& package,
                                                                      const std::string& appName,
                                                                      const std::string& program);
// A flatpak's removal is read back through its installation: `flatpak info`
// and the deploy folder (`deploy`, the app's `current/active` as the
// inventory found it). Still listed with its files/ or some of the deploy's
// bytes gone is partly removed, with what is left.
Outcome removeFlatpak(CommandRunner& runner, const Tools& tools, const std::string& id, bool userInstallation,
                      const std::optional<std::string>& deploy = std::nullopt);

// How a flatpak's deploy folder stands after a removal that left it listed,
// against before: `filesBefore`/`filesAfter` whether its files/ folder was
// there, `bytesBefore`/`bytesLeft` what the deploy took. Something of it
// went when files/ went, the deploy shrank or the deploy is gone.
struct DeployAfter {
    bool existedBefore = false;
    bool existsAfter = false;
    bool filesBefore = false;
    bool filesAfter = false;
    std::int64_t bytesBefore = 0;
    std::int64_t bytesLeft = 0;
    bool somethingWent() const;
};
Outcome removeSnap(CommandRunner& runner, const Tools& tools, const std::string& name);
// `brew uninstall --cask <token>`; removed when nothing is left at the bundle path.
Outcome removeCask(CommandRunner& runner, const Tools& tools, const std::string& token, const InstalledApp& app);

// How a package stands after its removal, read back from dpkg against what
// it read before: gone (not installed, or only its settings kept),
// unchanged (installed, or the status it had, and every file of it that
// was on disk still there), or partly removed (anything else).
enum class PackageAfter { gone, unchanged, partlyRemoved };
// The package's files (folders aside) that were on disk before, and how
// many of them are there now.
struct FilesLeft {
    int before = 0;
    int left = 0;
};
PackageAfter packageAfter(const DebianPackageReading& before, const DebianPackageReading& after, FilesLeft files);

// The owner's removal of a desktop application owned by dpkg, flatpak or
// snap; `planned` as removeDebianPackage's.
Outcome removeByOwner(CommandRunner& runner, const Tools& tools, const InstalledApp& app,
                      const std::optional<DebianRemovalPlan>& planned = std::nullopt);

// Whether an app is taken away by a package system rather than by moving files.
bool isPackaged(const InstalledApp& app);
// Whether removing the app asks its owner (its package system, or Homebrew
// for a cask) rather than moving its files: an "Uninstall", never a move to
// the Trash.
bool leavesThroughOwner(const InstalledApp& app);

}  // namespace OwnerRemoval

}  // namespace vantry
