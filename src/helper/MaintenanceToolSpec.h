#pragma once

#include "model/MaintenanceTask.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// A program and its arguments, never a shell's command line.
using CommandLine = std::vector<std::string>;

// One step of a task, run as the user: the command and what it does, in the
// words its ending is said with (after "to": "erase the search index").
struct MaintenanceStep {
    CommandLine command;
    std::string doing;
    friend bool operator==(const MaintenanceStep&, const MaintenanceStep&) = default;
};

// What the tune-up's tasks are made of on this computer.
struct MaintenanceTools {
    // Where a program the app runs as the user is (its search path), or
    // nothing when it is not installed.
    std::function<std::optional<std::string>(const std::string& program)> find;
    // Where one the helper runs as root is: the system folders only.
    std::function<std::optional<std::string>(const std::string& program)> findSystem;
    std::string dataHome;  // $XDG_DATA_HOME, "~/.local/share" by default
    std::string desktop;   // $XDG_CURRENT_DESKTOP
    // Whether a folder exists; the user's folders are rebuilt only where they are.
    std::function<bool(const std::string& folder)> folderExists;

    // This process's: its search path, the system folders, its environment.
    static MaintenanceTools current();
};

// What a tool probe found.
enum class MaintenanceToolAnswer { installed, notInstalled };

// One catalogue row: the task as offered, with its probe's answer and what
// running it means here: the steps run as the user, in order, and then, for
// a task the helper knows, the helper's own steps as root.
struct MaintenanceToolSpec {
    MaintenanceTask task;
    MaintenanceToolAnswer tool = MaintenanceToolAnswer::notInstalled;
    std::vector<MaintenanceStep> steps;
    bool viaHelper = false;

    friend bool operator==(const MaintenanceToolSpec&, const MaintenanceToolSpec&) = default;

    // What a dry run shows: the steps as a person would type them, the
    // helper's steps named as run by an administrator.
    std::string commandText() const;

    // The three tasks this computer can have, in catalogue order, each
    // installed only where its tool is: rebuild "Open With"
    // (update-desktop-database, with update-mime-database where it is),
    // flush DNS (resolvectl, else nscd) and reindex desktop search (the
    // indexer of this desktop: localsearch or tracker3, balooctl on KDE).
    // Quick Look's reset has no counterpart here (the thumbnail cache is
    // Clean's) and is never offered.
    static std::vector<MaintenanceToolSpec> catalogue(const MaintenanceTools& tools);
};

}  // namespace vantry
