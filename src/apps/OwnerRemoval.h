#pragma once

#include "model/InstalledApp.h"
#include "platform/CommandRunner.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Taking away a desktop application the way its owner put it there
// (decision 22): a Debian package through the administrator prompt after a
// simulation shows nothing else going, a flatpak from its installation, a
// snap through snapd. Every tool runs as a program and its arguments, with
// an identifier that has its owner's form; an app counts as removed only
// when its owner says it is gone afterwards. Blocks; off the main thread.
namespace OwnerRemoval {

// Where the tools are; empty: not on this machine. pkexec and apt-get are
// looked for in the system's own folders only.
struct Tools {
    std::string dpkgQuery;
    std::string aptGet;
    std::string pkexec;
    std::string flatpak;
    std::string snap;
    std::string brew;

    static Tools locate(CommandRunner& runner);
};

struct Outcome {
    enum class Kind {
        removed,  // the owner says it is gone
        stopped,  // the administrator prompt was dismissed
        refused,  // nothing was asked: the reason says why
        failed,   // the owner was asked and it stayed (or the tool failed)
    };
    Kind kind = Kind::failed;
    std::string reason;  // a sentence for refused and failed; "" otherwise

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// "Remv <package> [...]" lines of `apt-get -s remove`; nothing when the
// output holds no "Remv" line at all (not a simulation that can be read).
std::optional<std::vector<std::string>> simulatedRemovals(std::string_view output);

// A snap name: 2 to 40 of lower-case letters, digits and "-", a letter among
// them, not starting or ending with "-".
bool isSnapName(std::string_view name);
// A Homebrew cask token: ^[a-z0-9][a-z0-9@._+-]*$
bool isCaskToken(std::string_view token);

// The last non-empty line of a tool's error output, trimmed.
std::string lastErrorLine(const ShellResult& result);

Outcome removeDebianPackage(CommandRunner& runner, const Tools& tools, const std::string& package,
                            const std::string& appName);
Outcome removeFlatpak(CommandRunner& runner, const Tools& tools, const std::string& id, bool userInstallation);
Outcome removeSnap(CommandRunner& runner, const Tools& tools, const std::string& name);
// `brew uninstall --cask <token>`; removed when nothing is left at the bundle path.
Outcome removeCask(CommandRunner& runner, const Tools& tools, const std::string& token, const InstalledApp& app);

// The owner's removal of a desktop application owned by dpkg, flatpak or snap.
Outcome removeByOwner(CommandRunner& runner, const Tools& tools, const InstalledApp& app);

// Whether an app is taken away by a package system rather than by moving files.
bool isPackaged(const InstalledApp& app);
// Whether removing the app asks its owner (its package system, or Homebrew
// for a cask) rather than moving its files: an "Uninstall", never a move to
// the Trash.
bool leavesThroughOwner(const InstalledApp& app);

inline constexpr const char* kStoppedSentence = "The administrator prompt was dismissed, so nothing was removed.";

}  // namespace OwnerRemoval

}  // namespace vantry
