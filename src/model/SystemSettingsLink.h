#pragma once

#include "platform/SettingsPane.h"

namespace vantry {

// The two settings panes the shell opens for the overview, the docket and
// the checkup: software updates and backups.
enum class SystemSettingsLink { softwareUpdate, timeMachine };

constexpr SettingsPane settingsPane(SystemSettingsLink link) {
    return link == SystemSettingsLink::softwareUpdate ? SettingsPane::softwareUpdate : SettingsPane::timeMachine;
}

}  // namespace vantry
