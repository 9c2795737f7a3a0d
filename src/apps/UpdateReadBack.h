#pragma once

#include "base/Outcome.h"
#include "model/AppUpdate.h"
#include "platform/CommandRunner.h"
#include "platform/ToolEnding.h"

#include <functional>

#include <optional>
#include <string>
#include <vector>

// What an app's update came to, told by the package system's own reading of
// the app after it: the version dpkg-query, flatpak info or brew lists then,
// against the one it listed before. The updater's exit and words only say
// why a version did not move; an exit 0 that left the old version is not an
// update, and a run that was stopped after the new version landed is one.
namespace vantry::UpdateReadBack {

// The command that reads an update's app again, from the command that
// updates it: `dpkg-query -W -f '${db:Status-Abbrev}${Version}\n' <package>`
// (dpkg-query beside apt-get), `flatpak info --user|--system <id>`, `brew
// list --cask --versions <token>`. Nothing for an update it cannot tell.
struct VersionQuery {
    enum class Owner { dpkg, flatpak, brew };
    Owner owner = Owner::dpkg;
    std::string reader;  // the reading program, by path
    std::vector<std::string> arguments;
};
std::optional<VersionQuery> versionQuery(const AppUpdate& update);

// One reading of the app's version.
struct VersionReading {
    // halfInstalled, halfConfigured, unpacked: dpkg did not finish with it.
    enum class State { installed, halfInstalled, halfConfigured, unpacked, gone, unread };
    State state = State::unread;
    // What identifies what is installed: the version, and flatpak's commit.
    std::string version;
    std::string commit;
    // dpkg holds the package at its version (`apt-mark hold`).
    bool held = false;
    friend bool operator==(const VersionReading&, const VersionReading&) = default;
};
VersionReading parseVersionReading(VersionQuery::Owner owner, const ShellResult& answer);
VersionReading readVersion(CommandRunner& runner, const std::optional<VersionQuery>& query);

// How the update ended and what the user reads of it.
struct UpdateEnding {
    // updated: a new version read back. unchanged: the version it had.
    // partly: dpkg left it half-done. gone: no longer installed. unread: no
    // reading after it, so only what was asked is said.
    enum class Kind { updated, unchanged, partly, gone, unread };
    Kind kind = Kind::unread;
    std::string sentence;
    // The updater's own ending, which explains a version that did not move.
    Outcome tool;
    bool succeeded() const { return kind == Kind::updated; }
};
// `tool` is the updater's ending as classifyEnding tells it, `toolName` the
// program it ran ("apt-get"); `before` and `after` the readings around it.
UpdateEnding updateEnding(const AppUpdate& update, const std::string& toolName, const Outcome& tool,
                          const VersionReading& before, const VersionReading& after);

// Reads the app's version, runs `upgrade` (the update as `step` names it),
// reads the version again, and tells the ending from the two readings.
UpdateEnding updateAndReadBack(CommandRunner& runner, const AppUpdate& update, const ToolStep& step,
                               const std::function<ShellResult()>& upgrade);

}  // namespace vantry::UpdateReadBack
