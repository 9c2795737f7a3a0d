#pragma once

#include "platform/SettingsPane.h"

namespace vantry {

// The settings panes the shell opens for the overview, the docket, the
// checkup and the settings window: software updates, backups and power.
enum class SystemSettingsLink { softwareUpdate, timeMachine, battery };

constexpr SettingsPane settingsPane(SystemSettingsLink link) {
    switch (link) {
        case SystemSettingsLink::softwareUpdate: return SettingsPane::softwareUpdate;
        case SystemSettingsLink::timeMachine: return SettingsPane::timeMachine;
        case SystemSettingsLink::battery: return SettingsPane::battery;
    }
    return SettingsPane::softwareUpdate;
}

}  // namespace vantry
