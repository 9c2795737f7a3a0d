#pragma once

#include <string>
#include <vector>

namespace vantry {

class CommandRunner;

// What a tool probe found.
enum class MaintenanceToolAnswer { installed, notInstalled, unanswered };

// One catalogue row as offered, with its probe's answer.
struct MaintenanceToolSpec {
    std::string id;
    std::string title;
    std::string detail;
    std::string icon;
    bool requiresAdmin = false;
    bool reversible = false;
    bool defaultOn = false;
    MaintenanceToolAnswer tool = MaintenanceToolAnswer::unanswered;

    friend bool operator==(const MaintenanceToolSpec&, const MaintenanceToolSpec&) = default;

    // "command -v <tool>" in a shell, at most 5 s: 0 installed, a positive
    // status not installed, no status (not started, stopped) unanswered.
    static MaintenanceToolAnswer probe(CommandRunner& commands, const std::string& tool);
    // The four rows in catalogue order, probed one after another. Blocks.
    static std::vector<MaintenanceToolSpec> catalogue(CommandRunner& commands);
};

}  // namespace vantry
