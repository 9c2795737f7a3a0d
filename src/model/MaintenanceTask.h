#pragma once

#include <string>

namespace vantry {

// Where a maintenance job stands.
enum class MaintenanceStatus {
    idle,       // not run yet
    running,
    done,       // finished successfully
    failed,
    previewed,  // a dry run listed it without executing it
};

// One maintenance job the app offers: the helper's catalogue offers it not
// run yet, on where it is on by default. enabled, status and message change
// in place.
struct MaintenanceTask {
    std::string id;
    std::string title;
    std::string detail;
    std::string icon;
    bool requiresAdmin = false;
    bool reversible = false;
    bool enabled = false;
    MaintenanceStatus status = MaintenanceStatus::idle;
    std::string message;

    friend bool operator==(const MaintenanceTask&, const MaintenanceTask&) = default;
};

}  // namespace vantry
